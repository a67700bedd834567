/// @file MonumentTest.cpp
/// The monument panel on the real gameplay scene: when it opens, what a
/// saved list shows, one upgrade per opening, the volley's timings, the
/// saved list and the way on to the next level; and the saved list as the
/// main menu reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/JournalStore.h"
#include "frontend/AudioSource.h"
#include "level/LevelEndFixture.h"
#include "meta/MenuSceneFixture.h"
#include "meta/MonumentManager.h"
#include "meta/MonumentProgress.h"

namespace {

using engine::GameObject;

// Plays a real level and drives the monument manager through its own singleton, buttons and panel,
// then reads back what is on show and what was stored. StartWith must come first, because the
// saved list has to be in PlayerPrefs before the level loads; Open then shows the panel directly,
// while tests of the way there win the level and call Next. Time is the engine's, moved on by
// Frames and Advance, so the timing checks allow a few frames. The last tests take the list's text
// format on its own and then the looks the main menu shows for it.
class MonumentTest : public fixture::LevelEndFixture {
protected:
    /// Loads `level` with `saved` as the stored list (none when empty).
    void StartWith(int level, const std::string& saved = {}) {
        if (!saved.empty()) engine::PlayerPrefs::SetString(MonumentManager::ProgressKey, saved);
        StartLevel(level);
        Frames(2);
    }
    static MonumentManager& mm() { return *MonumentManager::Instance; }
    // Reads the first monument group: index 0 is the statue, 1 the clock tower and 2 the golden
    // bridge, the same order as the numbers in the saved list.
    static Monument& monument(size_t k) { return mm().monuments.front().monument[k]; }
    static bool Interactable(size_t k) {
        return monument(k).upgradeMonumentButton->IsInteractable();
    }
    static bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeSelf(); }
    static std::vector<bool> Markers(size_t k) {
        std::vector<bool> on;
        for (const auto& m : monument(k).upgradeBtnFillStates) on.push_back(Shown(m));
        return on;
    }
    /// Index of the look on show (0 locked, k after k upgrades, -1 none).
    static int LookShown(size_t k) {
        // Starts from the locked look and lets each visible variation overwrite it, so variation
        // index 0 reports as 1. If several were on at once the highest would win; this helper does
        // not detect overlaps.
        int shown = Shown(monument(k).lockedStatute) ? 0 : -1;
        for (size_t v = 0; v < monument(k).upgradeVariations.size(); ++v)
            if (Shown(monument(k).upgradeVariations[v])) shown = static_cast<int>(v) + 1;
        return shown;
    }
    static GameObject* NextButton() { return mm().monumentDialogue.nextButton.get(); }
    void Open(int levelNo = 2) {
        mm().OpenMonumnet(levelNo);
        Frames(1);
    }
    /// Runs until the next button shows (or `limit` s); returns the time taken.
    double UntilNextButton(double limit = 6) {
        // Counts engine seconds, not wall time. When the button never shows, the result is about
        // `limit` rather than an error, so callers check what they expect afterwards.
        const double start = Now();
        while (!Shown(mm().monumentDialogue.nextButton) && Now() - start < limit) Frames(1);
        return Now() - start;
    }
};

TEST_F(MonumentTest, PanelFollowsEvenLevelsTwoToEighteenOrEveryLevelUpToEighteenInTestMode) {
    StartWith(2);
    // Runs past both ends of the range: 0 and 1 lie below the first even level, and 20 and 22 are
    // even but above 18, so neither bound can slip unnoticed.
    for (int level = 0; level <= 22; ++level) {
        gm().levelNo = level;
        gm().testingGame = false;
        EXPECT_EQ(gm().OffersMonument(), level >= 2 && level <= 18 && level % 2 == 0) << level;
        gm().testingGame = true;
        EXPECT_EQ(gm().OffersMonument(), level >= 1 && level <= 18) << level;
    }
}

TEST_F(MonumentTest, NextOpensThePanelAfterLevelTwoAndGoesStraightOnAfterLevelThree) {
    StartWith(2);
    WinToPanel();
    gm().Next();
    Frames(1);
    EXPECT_TRUE(mm().PanelShown());
    EXPECT_TRUE(log_.Contains("OpenMonumnet with levelNo : 2"));
    // While the panel is up the stored level is still 2; moving on waits for the panel's own next
    // button.
    EXPECT_EQ(StoredLevel(), 2);

    StartWith(3);
    WinToPanel();
    gm().Next();
    Frames(1);
    EXPECT_FALSE(mm().PanelShown());
    EXPECT_EQ(StoredLevel(), 4);
}

TEST_F(MonumentTest, FreshInstallShowsTheLockedStatueWithAPulsingButtonAndTheOthersDisabled) {
    StartWith(2);
    Open();
    EXPECT_EQ(LookShown(0), 0);
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(Interactable(1));
    EXPECT_FALSE(Interactable(2));
    // The popping button has to be the very object of the statue's button, not merely one that
    // looks the same.
    EXPECT_EQ(mm().upgradePopBtn.get(), &monument(0).upgradeMonumentButton->gameObject());
    Advance(0.25);
    EXPECT_GT(mm().upgradePopBtn->transform().localScale().x, 1.01f);  // pulsing
    EXPECT_EQ(Markers(0), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Shown(mm().monumentDialogue.nextButton));
    // The builder's line types at 0.05 s a character after the bubble's 0.5 s pop.
    const std::string line(MonumentManager::kTapToUpgradeLine);
    // Together with the 0.25 s above this makes 1.25 s. Less the 0.5 s pop, 0.75 s at 0.05 s a
    // character gives 15 characters, and the bounds of 13 and 17 leave two either way for frame
    // rounding.
    Advance(0.5 + 0.05 * 10);
    const size_t typed = mm().monumentDialogue.text->text.size();
    // 1.25 s after opening: 0.75 s of typing.
    EXPECT_GE(typed, 13u);
    EXPECT_LE(typed, 17u);
    // Allows time for the whole line although part of it is already typed, so the text is certain
    // to have finished.
    Advance(0.05 * static_cast<double>(line.size()));
    EXPECT_EQ(mm().monumentDialogue.text->text, line);
}

TEST_F(MonumentTest, StatueCompleteShowsItsLastLookAndMarkersAndOpensOnlyTheClockTower) {
    StartWith(2, "3,0,0");
    Open();
    EXPECT_EQ(LookShown(0), 3);
    EXPECT_EQ(Markers(0), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(LookShown(1), 0);
    EXPECT_EQ(LookShown(2), 0);
    EXPECT_FALSE(Interactable(0));
    EXPECT_TRUE(Interactable(1));
    EXPECT_FALSE(Interactable(2));
}

TEST_F(MonumentTest, EveryMonumentCompleteShowsLastLooksAndTheNextButtonAtOnce) {
    StartWith(2, "3,3,3");
    // Checked before Open: the looks come from the saved list as the level starts, not from
    // opening the panel.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(LookShown(k), 3) << k;
        EXPECT_FALSE(Interactable(k)) << k;
    }
    Open();
    EXPECT_TRUE(Shown(mm().monumentDialogue.nextButton));
    ASSERT_TRUE(Click("MonumentNextButton") == engine::ui::UiActionResult::Done);
    EXPECT_TRUE(UntilReloaded());
    EXPECT_EQ(StoredLevel(), 3);
}

TEST_F(MonumentTest, DoubleTapGivesOneUpgradeAndTheNextButtonLeadsOn) {
    StartWith(2);
    Open();
    monument(0).upgradeMonumentButton->Click();
    EXPECT_FALSE(Interactable(0));  // grey at once, before the volley
    // The second click meets a greyed button, and the direct call below goes round the button
    // altogether, so the manager itself must refuse a second upgrade in one opening.
    monument(0).upgradeMonumentButton->Click();
    mm().UpgradeMonument(monument(0));
    UntilNextButton();
    // Gives a wrongly started second volley time to land before the count is read.
    Advance(2);
    EXPECT_EQ(monument(0).numberOfUpgrades, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(MonumentManager::ProgressKey), "1,0,0");
    EXPECT_EQ(LookShown(0), 1);
    EXPECT_EQ(Markers(0), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Click("MonumentNextButton") == engine::ui::UiActionResult::Done);
    EXPECT_TRUE(UntilReloaded());
    EXPECT_EQ(StoredLevel(), 3);
}

TEST_F(MonumentTest, FlagsFlyOneTenthApartAndTheUpgradeLandsWithTheLast) {
    StartWith(2, "1,0,0");
    Open();
    auto& flags = mm().monuments.front().flagStacks;
    ASSERT_EQ(flags.size(), 6u);
    const double start = Now();
    monument(0).upgradeMonumentButton->Click();
    // One frame lets the volley switch the flags on. The loop below takes an inactive flag as
    // landed, so polling straight after the click could record flags that had not yet flown.
    Frames(1);
    std::vector<double> landed(flags.size(), -1);
    double upgraded = -1;
    // Ends once both the upgrade and the last flag have been seen, or after 3 s. Entries still at
    // -1 mean "never seen" and then fail the comparisons below.
    while (Now() - start < 3 && (upgraded < 0 || landed.back() < 0)) {
        Frames(1);
        for (size_t i = 0; i < flags.size(); ++i)
            if (landed[i] < 0 && !flags[i]->activeSelf()) landed[i] = Now() - start;
        // The list was saved as 1,0,0, so the volley's upgrade shows as a count of 2.
        if (upgraded < 0 && monument(0).numberOfUpgrades == 2) upgraded = Now() - start;
    }
    const double frame = 1.0 / 60;
    // Flag i lands at 0.1 * i + 0.35 s: the first at 0.35 s, the sixth at 0.85 s, each within
    // three frames, or 0.05 s.
    for (size_t i = 0; i < flags.size(); ++i)
        EXPECT_NEAR(landed[i], 0.1 * static_cast<double>(i) + 0.35, 3 * frame) << i;
    EXPECT_NEAR(upgraded, landed.back(), frame);
    // Sparkles and the upgrade clip come with the new look; the sparkles go 1.5 s later.
    EXPECT_EQ(mm().monumentAudioSource->clip, "MonumentUpgrade");
    EXPECT_FALSE(mm().monumentAudioSource->loop);
    ASSERT_TRUE(mm().upgradeParticles);
    EXPECT_TRUE(mm().upgradeParticles->activeSelf());
    // The new look pops for 0.5 s before the next button shows.
    UntilNextButton();
    const double next = Now() - start;
    EXPECT_NEAR(next - upgraded, 0.5, 3 * frame);
    EXPECT_NEAR(NextButton()->transform().localScale().x, 0.9f, 0.02f);
    EXPECT_FALSE(Shown(mm().monumentDialogue.dialoguePanel));
    // The button came about 0.5 s after the upgrade, so 1.1 s more makes 1.6 s, just past the
    // sparkles' 1.5 s.
    Advance(1.1);
    EXPECT_FALSE(mm().upgradeParticles->activeSelf());
}

TEST_F(MonumentTest, UpgradeWritesTheListAndFlushesTheStore) {
    JournalStore store;
    StartWith(2);
    Open();
    // Drops what loading the level and opening the panel wrote, leaving the upgrade's own entries.
    store.journal.clear();
    monument(0).upgradeMonumentButton->Click();
    UntilNextButton();
    const std::vector<std::string> expected = {"set MonumentProgress", "save"};
    std::vector<std::string> seen;
    // Keeps each write of the list but just the first save that follows one. A journal of save,
    // set, save, save becomes set, save, whereas a second write of the list would be added and
    // break the match. Other keys written in between are ignored.
    for (const std::string& entry : store.journal)
        if (entry == "set MonumentProgress" ||
            (!seen.empty() && entry == "save" && seen.size() == 1))
            seen.push_back(entry);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(store.inner.GetString("MonumentProgress"), "1,0,0");
    EXPECT_EQ(mm().progressDataGlobal, (std::vector<std::string>{"1", "0", "0"}));
}

TEST_F(MonumentTest, ResetSwitchForgetsTheListAtStartUp) {
    StartWith(2, "2,0,0");
    EXPECT_EQ(monument(0).numberOfUpgrades, 2);
    // The level is already running, so the test sets the switch and calls the deletion by hand.
    mm().keyMonumnetProgressKey = true;
    mm().ClearSpecificPlayerPref(MonumentManager::ProgressKey);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(MonumentManager::ProgressKey));
    EXPECT_TRUE(log_.Contains("Deleted PlayerPref key: MonumentProgress"));
}

TEST(MonumentProgressTest, BadEntriesCountAsNoUpgrade) {
    struct Case {
        const char* saved;
        std::vector<int> counts;
    };
    // A bad entry becomes 0 and keeps its place, so its neighbours do not shift. Text, an empty
    // entry, a minus sign, a fraction, a leading space and a number too big for an int all count
    // as bad, and 7 becomes 0 rather than being cut down to 3. The result is as long as the list:
    // one entry gives one count, four give four, and an empty string gives none.
    const Case cases[] = {
        {"3,1,0", {3, 1, 0}},
        {"x,,7", {0, 0, 0}},
        {"", {}},
        {"2", {2}},
        {"-1,1.5, 2", {0, 0, 0}},
        {"1,2,3,3", {1, 2, 3, 3}},
        {"99999999999,1", {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadMonumentProgress(c.saved), c.counts) << c.saved;
    EXPECT_EQ(WriteMonumentProgress({3, 1, 0}), "3,1,0");
}

class MenuMonumentsTest : public fixture::MenuSceneFixture {};

TEST_F(MenuMonumentsTest, MenuShowsTheLooksTheSavedListGivesAndSurvivesABadOne) {
    struct Case {
        const char* saved;
        std::vector<int> looks;
    };
    for (const Case& c : {Case{"3,1,0", {3, 1, 0}}, Case{"x,,7", {0, 0, 0}}}) {
        // Stored before OpenMenu, which rebuilds the engine; the controller is looked up again
        // afterwards for the same reason.
        engine::PlayerPrefs::SetString(MonumentManager::ProgressKey, c.saved);
        OpenMenu();
        const CountryMonuments& shown = MainMenuController::instance->countryMonuments;
        const std::vector<engine::Ref<GameObject>>* looks[3] = {
            &shown.statueOfLiberty, &shown.clockTower, &shown.goldenBridge};
        for (size_t m = 0; m < 3; ++m) {
            // Four looks: the locked one at index 0, then one for each of three upgrades, so the
            // index on show equals the saved count.
            ASSERT_EQ(looks[m]->size(), 4u);
            // Stays -1 when no look is on, which then fails the comparison after the loop.
            int on = -1;
            for (size_t k = 0; k < 4; ++k)
                if ((*looks[m])[k]->activeSelf()) {
                    EXPECT_EQ(on, -1) << "two looks at once";
                    on = static_cast<int>(k);
                }
            EXPECT_EQ(on, c.looks[m]) << c.saved << " monument " << m;
        }
    }
}

}  // namespace
