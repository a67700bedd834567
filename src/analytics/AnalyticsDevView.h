/// @file AnalyticsDevView.h
/// Developer view (with --dev, key E): the last twenty lines of the
/// analytics log and the scheduled local notifications, over the game.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AnalyticsDevView : public engine::Component {
public:
    static constexpr size_t kLines = 20;

    void Update() override;
    bool shown() const;
    /// What the view shows now.
    static std::string Contents();

private:
    void Build();
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> text_;
};
