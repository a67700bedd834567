/// @file SaveProblemNotice.cpp
#include "economy/SaveProblemNotice.h"

#include <string>

#include "platform/engine/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

// Update polls the store until Show has run; Show sets the run-wide flag that ends the polling,
// logs the line, then raises the panel and schedules its hiding.
void SaveProblemNotice::Awake() {
    if (panel) panel->SetActive(false);
}

void SaveProblemNotice::Update() {
    // Asked every frame: the answer is nearly always "nothing held".
    if (shownThisRun || !engine::PlayerPrefs::Store().HasUnsaved()) return;
    Show();
}

void SaveProblemNotice::Show() {
    const engine::UnsavedChanges unsaved = engine::PlayerPrefs::Store().Unsaved();
    // Set before the panel check, so a scene without a panel still logs only once per run.
    shownThisRun = true;
    const std::string_view line = unsaved.diskFull ? kDiskFullText : kOtherProblemText;
    engine::Log::Warning(std::string(line));
    if (text) text->text = std::string(line);
    if (!panel) return;
    panel->SetActive(true);
    Invoke(
        [this] {
            if (panel) panel->SetActive(false);
        },
        showSeconds);
}
