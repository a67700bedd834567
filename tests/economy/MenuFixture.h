/// @file MenuFixture.h
/// The real "MainMenu" scene on a clock the test moves: each Launch is a
/// new app run on the same store.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

#include "economy/Preferences.h"
#include "frontend/MainMenuController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "support/Services.h"

namespace fixture {

/// 2026-12-25 at `hour`:`minute` on the (UTC) local clock.
inline engine::Clock::TimePoint Dec25(int hour, int minute = 0) {
    return std::chrono::sys_days{std::chrono::year{2026} / 12 / 25} + std::chrono::hours(hour) +
           std::chrono::minutes(minute);
}

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Claim times are local: the tests read them in one fixed zone.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        FreshStore();
    }
    /// An empty store of a player past the tutorial (a new player's menu
    /// goes straight into the tutorial level).
    static void FreshStore() {
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 1);
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
    }

    /// A new app run that opens the main menu at the clock's time.
    void Launch(std::uint64_t seed = 1) {
        engine_.reset();
        engine::ProcessState::ResetAll();
        engine::EngineOptions options;
        options.seed = seed;
        engine_ = std::make_unique<engine::Engine>(options);
        RegisterGameScenes(engine_->scenes());
        ASSERT_TRUE(engine_->scenes().LoadSceneImmediate(MainMenuController::kMainMenuSceneName));
        opened_ = Now();
    }
    void Advance(double seconds) { engine_->Advance(seconds); }
    void Frames(int n) { engine_->StepFrames(n); }
    double Now() const { return engine_->time().unscaledTime; }
    void AdvanceTo(double t) {
        while (Now() < t) Frames(1);
    }
    double opened() const { return opened_; }

    static engine::ui::UiActionResult Click(std::string_view name) {
        return engine::ui::ClickButton(name);
    }
    static engine::GameObject* Widget(std::string_view name) {
        return engine::ui::FindWidget(name);
    }
    static bool Shown(std::string_view name) {
        engine::GameObject* w = Widget(name);
        return w && w->activeInHierarchy();
    }
    static int Stored(const IntPrefKey& key) { return Preferences::Get(key); }

    engine::ScopedMemoryPrefs prefs_;
    engine::LogCapture log_;
    engine::ManualClock clock_{Dec25(10)};

private:
    std::unique_ptr<engine::Engine> engine_;
    double opened_ = 0;
};

}  // namespace fixture
