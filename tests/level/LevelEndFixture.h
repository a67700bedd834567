/// @file LevelEndFixture.h
/// The real "Game" scene at the end of a level: a stored balance, scripted
/// rewarded videos, the panels' buttons by name, and the win and fail paths
/// run up to their panels.
#pragma once

#include <string>
#include <string_view>

#include "board/GameFixture.h"
#include "economy/CurrencyManager.h"
#include "level/GameManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/Services.h"

namespace fixture {

class LevelEndFixture : public GameFixture {
protected:
    using Answer = support::VideoAnswer;

    /// Loads `level` with `cash` stored as the balance.
    void StartWithCash(int level, int cash, std::uint64_t seed = 1) {
        engine::PlayerPrefs::SetInt(Preferences::kCash.name, cash);
        StartLevel(level, seed);
        Frames(1);  // the cash owner reads the stored balance
    }
    static int StoredCash() { return engine::PlayerPrefs::GetInt(Preferences::kCash.name); }
    static int StoredLevel() {
        return engine::PlayerPrefs::GetInt(Preferences::kCurrentLevel.name);
    }
    static CurrencyManager& cash() { return *CurrencyManager::Instance; }
    static std::string CounterText() { return cash().coinText->text; }

    static void ScriptVideos(Answer answer, double closeAfter = 0) {
        support::ScriptVideos(answer, closeAfter);
    }
    static int RequestsAt(std::string_view format, Corvanta::Placeholders at) {
        return support::AdRequestsAt(format, at);
    }

    /// Clicks a button by its object's name, as the bot does.
    static engine::ui::UiActionResult Click(std::string_view name) {
        return engine::ui::ClickButton(name);
    }
    static engine::GameObject* Widget(std::string_view name) {
        return engine::ui::FindWidget(name);
    }

    /// Wins the level and runs until the level-complete panel is on screen;
    /// returns the real time it opened.
    double WinToPanel() {
        gm().Win();
        const double end = Now() + 10;
        while (!gm().winPanel->activeSelf() && Now() < end) Frames(1);
        EXPECT_TRUE(gm().winPanel->activeSelf());
        return Now();
    }
    /// Fails the level by lack of space and runs until the fail panel shows.
    void FailToPanel() {
        gm().Retry(false);
        const double end = Now() + 5;
        while (!gm().retryPanel->activeSelf() && Now() < end) Frames(1);
        EXPECT_TRUE(gm().retryPanel->activeSelf());
    }
    /// Runs until the gameplay scene has been loaded again (or `limit` s).
    bool UntilReloaded(double limit = 3) {
        engine::Ref<GameManager> before = GameManager::instance;
        const double end = Now() + limit;
        while (before && Now() < end) Frames(1);
        Frames(1);
        return !before && GameManager::instance;
    }
    /// The scene loaded again at once, as after a quit and a new start.
    void ReloadNow() {
        ASSERT_TRUE(engine().scenes().LoadSceneImmediate(GameManager::kGameSceneName));
        Frames(1);
    }
};

}  // namespace fixture
