/// @file MenuSceneFixture.h
/// The real "MainMenu" scene on a headless engine, for the menu's monuments
/// and the island screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "economy/Preferences.h"
#include "frontend/MainMenuController.h"
#include "level/DevMode.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"

namespace fixture {

// Runs the main menu on an engine that tests step by hand. SetUp quiets the console log and clears
// the stored preferences, process state and text overrides but creates no engine, so OpenMenu must
// come before Frames, Advance and Now, which use engine_ unchecked. A value a test puts in
// PlayerPrefs before OpenMenu, such as a saved monument list, is there when the scene loads.
class MenuSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::PlayerPrefs::ResetMemoryStore();
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
    }
    /// Opens the menu with the player past the tutorial (with the
    /// developer switch on when `dev`).
    void OpenMenu(int level = 3, bool dev = false) {
        // The old engine goes before the process-wide state is reset, so nothing it does while
        // closing lands in the new run. The level is stored before the scene loads, so the menu
        // finds it on start-up.
        engine_.reset();
        engine::ProcessState::ResetAll();
        DevMode::SetEnabled(dev);
        log_.Clear();
        engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, level);
        engine::EngineOptions options;
        options.seed = 1;
        engine_ = std::make_unique<engine::Engine>(options);
        RegisterGameScenes(engine_->scenes());
        // A failed assertion here leaves OpenMenu but not the calling test.
        ASSERT_TRUE(engine_->scenes().LoadSceneImmediate(MainMenuController::kMainMenuSceneName));
        engine_->StepFrames(2);
    }
    void Frames(int n) { engine_->StepFrames(n); }
    void Advance(double seconds) { engine_->Advance(seconds); }
    double Now() const { return engine_->time().unscaledTime; }
    static bool Visible(std::string_view name) {
        engine::GameObject* w = engine::ui::FindWidget(name);
        return w && w->activeInHierarchy();
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::LogCapture log_;
};

}  // namespace fixture
