/// @file SaveProblemNotice.h
/// The notice a player gets when progress cannot be written to the disk.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/ui/Text.h"

/// Watches the preference store; the first time in a run that changes stay
/// unsaved (a full disk above all), shows `panel` with a one-line notice for
/// a few seconds. It never blocks play: the store keeps the changes and
/// retries them, so the game goes on as if nothing happened.
class SaveProblemNotice : public engine::Component {
public:
    static constexpr std::string_view kDiskFullText = "Progress can't be saved: the disk is full";
    static constexpr std::string_view kOtherProblemText = "Progress can't be saved right now";

    /// The notice strip (hidden until needed) and its label; scene data.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text;
    /// Real seconds the notice stays up.
    double showSeconds = 4;

    void Awake() override;
    void Update() override;

    /// Whether this run has shown the notice already: once a run, across
    /// level reloads, since telling the player every level helps nobody.
    static inline engine::ProcessWide<bool> shownThisRun{false};

private:
    void Show();
};
