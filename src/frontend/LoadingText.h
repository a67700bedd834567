/// @file LoadingText.h
/// Trailing dots on a loading label: the text, then one, two and three dots,
/// then the text again, one step every `dotInterval` seconds.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Text.h"

class LoadingText : public engine::Component {
public:
    engine::Ref<engine::Text> loadingText;
    float dotInterval = 0.5f;
    /// One frame: the shortest step between dots.
    static constexpr double kShortestStep = 1.0 / 60.0;
    std::string originalText;
    int dotCount = 0;
    bool isAddingDots = true;

    void Start() override;
    /// One step of the dots.
    void UpdateDots();
};
