/// @file CurrencyManagerTest.cpp
/// The cash balance: grants, spends, count-ups, limits and the single owner.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "economy/JournalStore.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/ui/Text.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/Corvanta.h"
#include "support/Services.h"

namespace {

using engine::PlayerPrefs;

// Drives the cash owner frame by frame and compares four views of one balance: the live field, the
// stored "Cash" value, the counter text and the log. A test starts an owner with MakeManager,
// calls a grant or spend, then uses Frames to sample the counter while it counts up. The balance
// and the store change at the call, whereas after a grant the text follows over later frames. An
// owner has to be destroyed, and a frame run, before another can take its place.
class CurrencyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
    }
    void TearDown() override { engine::Log::SetConsole(true); }

    /// A started cash owner over `stored` cash (none stored when negative).
    CurrencyManager* MakeManager(int stored) {
        // A negative argument leaves the key as it is, so a test can plant an unreadable or
        // negative value first and still start an owner over it.
        if (stored >= 0) PlayerPrefs::SetInt("Cash", stored);
        auto* go = engine::GameObject::Create("CurrencyManager");
        counter = engine::GameObject::Create("CoinText")->AddComponent<engine::Text>();
        auto* manager = go->AddComponent<CurrencyManager>();
        // Must be set before the frame below, because the owner writes its starting balance into
        // this text when it starts.
        manager->coinText = counter;
        engine.StepFrames(1);
        return manager;
    }

    /// The counter's text after each of `frames` frames.
    std::vector<std::string> Frames(int frames) {
        // Entry i holds the text after i + 1 frames, so shown[9] is the state 10/60 s after the
        // grant.
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            engine.StepFrames(1);
            shown.push_back(counter->text);
        }
        return shown;
    }

    // Declared before the engine so that it is in place when the engine is built and, as members
    // are destroyed in reverse order, still there while the engine is torn down.
    JournalStore store;
    engine::Engine engine;
    engine::LogCapture log;
    engine::Text* counter = nullptr;
};

TEST_F(CurrencyManagerTest, SceneStartShowsTheStoredBalance) {
    auto* cash = MakeManager(345);
    EXPECT_EQ(cash->GetCurrentCash(), 345);
    EXPECT_EQ(counter->text, "345");
    EXPECT_EQ(CurrencyManager::Instance.get(), cash);
}

TEST_F(CurrencyManagerTest, UnreadableOrNegativeStoredCashFallsBackWithALogLine) {
    // A string under a key that is read as an int stands for a damaged store.
    PlayerPrefs::SetString("Cash", "lots");
    auto* cash = MakeManager(-1);
    EXPECT_EQ(cash->GetCurrentCash(), Preferences::kGameplayStartingCash);
    EXPECT_TRUE(log.ContainsFragment("\"Cash\" holds no int value"));

    // The owner goes away with the next frame; without that frame the new one would find the place
    // taken and remove itself.
    engine::Destroy(&cash->gameObject());
    engine.StepFrames(1);
    PlayerPrefs::SetInt("Cash", -40);
    auto* fresh = MakeManager(-1);
    const int start = Preferences::kGameplayStartingCash;
    EXPECT_EQ(fresh->GetCurrentCash(), start);
    // The replacement value is also written back, so the negative number does not survive in the
    // store.
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), start);
    EXPECT_TRUE(log.Contains("Preferences: \"Cash\" holds -40; using " + std::to_string(start)));
}

TEST_F(CurrencyManagerTest, SpendCashTakesOnlyWhatTheBalanceCoversAndFlushes) {
    struct Case {
        int balance, amount;
        bool ok;
        int after;
        const char* extraLog;
    };
    // Spending the exact balance is allowed, one more than the balance is not. A spend of 0 counts
    // as a success and still writes and saves, while a negative amount is refused and so cannot
    // act as a grant.
    const std::vector<Case> cases = {
        {300, 300, true, 0, nullptr},
        {300, 0, true, 300, nullptr},
        {300, 120, true, 180, nullptr},
        {300, 301, false, 300, "Not Enough Cash"},
        {300, -50, false, 300, "Cash: refused spend -50"},
    };
    auto* cash = MakeManager(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // The live balance and the store are set together, so one owner serves the rows and no row
        // depends on the result of the one before.
        cash->currentCash = c.balance;
        PlayerPrefs::SetInt("Cash", c.balance);
        // A marker no balance could produce, so a refused spend that touched the counter would
        // show.
        counter->text = "unchanged";
        log.Clear();
        // Cleared after the setup above, since that SetInt puts its own "set Cash" in the journal.
        store.journal.clear();

        EXPECT_EQ(cash->SpendCash(c.amount), c.ok);
        EXPECT_EQ(cash->GetCurrentCash(), c.after);
        EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), c.after);
        ASSERT_FALSE(log.Lines().empty());
        // The request is logged ahead of the decision, so this line comes first for refused spends
        // too.
        EXPECT_EQ(log.Lines().front(), "PowerUp Cash " + std::to_string(c.amount));
        if (c.extraLog) {
            EXPECT_TRUE(log.Contains(c.extraLog));
        }
        if (c.ok) {
            // The order matters: a save before the write would flush the old balance. The exact
            // comparison also rules out a second write.
            EXPECT_EQ(store.journal, (std::vector<std::string>{"set Cash", "save"}));
            EXPECT_EQ(counter->text, std::to_string(c.after));  // at once, no count-up
        } else {
            EXPECT_TRUE(store.journal.empty());
            EXPECT_EQ(counter->text, "unchanged");
        }
    }
}

TEST_F(CurrencyManagerTest, CountUpRoundsHalfwayValuesToTheEvenInteger) {
    // 10 -> 13 over a second: 10.5 shows 10, 11.5 shows 12, 12.5 shows 12.
    EXPECT_EQ(CurrencyManager::CountUpValue(10, 13, 0.f), 10);
    // 10 + 3 × 1/6 is 10.5, halfway between two integers, and goes to the even 10; rounding halves
    // up would give 11.
    EXPECT_EQ(CurrencyManager::CountUpValue(10, 13, 1.f / 6), 10);
    EXPECT_EQ(CurrencyManager::CountUpValue(10, 13, 0.5f), 12);
    EXPECT_EQ(CurrencyManager::CountUpValue(10, 13, 5.f / 6), 12);
    // 12.7 is no halfway value and rounds to the nearest integer as usual.
    EXPECT_EQ(CurrencyManager::CountUpValue(10, 13, 0.9f), 13);
    EXPECT_EQ(CurrencyManager::CountUpValue(10, 13, 1.f), 13);
    // A float cannot hold 2147483647 exactly; the nearest one is 2147483648, which does not fit an
    // int. The end of the count must therefore be exact even at this size.
    EXPECT_EQ(CurrencyManager::CountUpValue(0, INT_MAX, 1.f), INT_MAX);
}

TEST_F(CurrencyManagerTest, AddCashSimpleCountsUpOverOneSecondShowingEveryStep) {
    auto* cash = MakeManager(10);
    ASSERT_TRUE(cash->AddCashSimple(3));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 13);  // stored before the counter moves
    EXPECT_EQ(counter->text, "10");

    // One second is 60 frames; the extra one shows that the counter stays on the end value.
    const auto shown = Frames(61);
    EXPECT_EQ(shown[9], "10");   // t = 10/60: 10.5
    EXPECT_EQ(shown[29], "12");  // t = 30/60: 11.5
    EXPECT_EQ(shown[49], "12");  // t = 50/60: 12.5
    // t = 59/60 gives 12.95, so the final number appears a frame before the count-up ends.
    EXPECT_EQ(shown[58], "13");
    // Runs of equal texts are folded into one entry, which exposes a skipped number or a step
    // backwards.
    std::vector<std::string> distinct;
    for (const auto& s : shown)
        if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
    EXPECT_EQ(distinct, (std::vector<std::string>{"10", "11", "12", "13"}));
    EXPECT_EQ(cash->currentValue, 13);
}

TEST_F(CurrencyManagerTest, CountUpDurationsAreThreeQuartersForAddCashAndOneSecondOtherwise) {
    struct Case {
        const char* name;
        std::function<void(CurrencyManager&)> grant;
        int lastFrame;
    };
    // The three grants take the balance from 300 to 900 by different routes. The last column is
    // the frame that first shows 900: 0.75 s is 45 frames, 1 s is 60.
    const std::vector<Case> cases = {
        {"AddCash", [](CurrencyManager& c) { c.AddCash(600, 1); }, 45},
        {"AddCashSimple", [](CurrencyManager& c) { c.AddCashSimple(600); }, 60},
        {"AddCashRewardBarXAdSuccess",
         [](CurrencyManager& c) {
             // The level's 300 is already part of the balance, so a multiplier of 3 adds twice
             // that amount, 600.
             c.levelCash = 300;
             c.AddCashRewardBarXAdSuccess(3);
         },
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cash = MakeManager(300);
        c.grant(*cash);
        const int end = cash->GetCurrentCash();
        const auto shown = Frames(c.lastFrame + 1);
        // One frame before the end the text must still differ, which pins the duration to the
        // frame. For AddCash, frame 44 of 45 is at about 887 of 900.
        EXPECT_NE(shown[c.lastFrame - 2], std::to_string(end));
        EXPECT_EQ(shown[c.lastFrame - 1], std::to_string(end));
        EXPECT_EQ(cash->currentValue, end);
        // Frees the place for the owner of the next row.
        engine::Destroy(&cash->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(CurrencyManagerTest, AddCashRaisesTheLevelRewardThatAMultiplierLaterMultiplies) {
    auto* cash = MakeManager(100);
    cash->levelCash = 20;
    cash->AddCash(10, 1);  // shop free cash during the level
    EXPECT_EQ(cash->levelCash, 30);
    EXPECT_EQ(cash->GetCurrentCash(), 110);

    cash->AddCashRewardBarXAdSuccess(3);
    // The 30 of this level are already in the 110, so x3 adds 30 × 2 = 60.
    EXPECT_EQ(cash->GetCurrentCash(), 170);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 170);
    EXPECT_EQ(counter->text, "80");  // from the balance before the level's reward

    // x1 pays nothing more but replays the count-up.
    Frames(70);
    // The earlier count-up has run out by now, so the text below comes from this call. It starts
    // at 170 − 30 = 140, which also shows that the x3 did not change levelCash.
    cash->AddCashRewardBarXAdSuccess(1);
    EXPECT_EQ(cash->GetCurrentCash(), 170);
    EXPECT_EQ(counter->text, "140");
    Frames(61);
    EXPECT_EQ(counter->text, "170");
}

TEST_F(CurrencyManagerTest, NegativeGrantsAndMultipliersBelowOneAreRefusedUntouched) {
    auto* cash = MakeManager(500);
    cash->levelCash = 40;
    EXPECT_FALSE(cash->AddCash(-5, 1));
    // The amount is fine here and the multiplier is negative; both arguments are checked.
    EXPECT_FALSE(cash->AddCash(5, -1));
    EXPECT_FALSE(cash->AddCashSimple(-1));
    EXPECT_FALSE(cash->CreditCash(-1));
    // The multiplier pays levelCash × (multiplier − 1), so 0 would take 40 away instead of adding
    // something.
    EXPECT_FALSE(cash->AddCashRewardBarXAdSuccess(0));
    // The static entry point refuses negative amounts as well, so it offers no way around the
    // owner's check.
    EXPECT_FALSE(CurrencyManager::GrantCash(-9));
    EXPECT_EQ(cash->GetCurrentCash(), 500);
    EXPECT_EQ(cash->levelCash, 40);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 500);
    EXPECT_TRUE(log.Contains("Cash: refused grant -5"));
    EXPECT_TRUE(log.Contains("Cash: refused multiplier -1"));
    EXPECT_TRUE(log.Contains("Cash: refused reward multiplier 0"));
}

TEST_F(CurrencyManagerTest, SumsSaturateAtTheLargestStoredInt) {
    auto* cash = MakeManager(INT_MAX - 5);
    cash->levelCash = INT_MAX - 1;
    // Both the product of the arguments and the sum with the balance exceed an int. The grant
    // still counts as successful; it ends at the largest int instead of wrapping to a negative
    // balance.
    EXPECT_TRUE(cash->AddCash(INT_MAX, INT_MAX));
    EXPECT_EQ(cash->GetCurrentCash(), INT_MAX);
    EXPECT_EQ(cash->levelCash, INT_MAX);
    EXPECT_TRUE(cash->AddCashRewardBarXAdSuccess(INT_MAX));
    EXPECT_TRUE(cash->AddCashSimple(INT_MAX));
    EXPECT_EQ(cash->GetCurrentCash(), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), INT_MAX);
    EXPECT_TRUE(log.Contains("Cash: balance capped at 2147483647"));
    // The count-up towards the cap must also end on the exact number.
    Frames(61);
    EXPECT_EQ(counter->text, "2147483647");
}

TEST_F(CurrencyManagerTest, ASpendDuringACountUpLeavesTheCounterOnTheNewBalance) {
    auto* cash = MakeManager(100);
    cash->AddCashSimple(200);
    Frames(20);
    // The balance is already 300 although the counter is still on its way from 100, so 250 is
    // covered: spends are judged by the balance, not by the text on screen.
    ASSERT_TRUE(cash->SpendCash(250));
    EXPECT_EQ(counter->text, "50");
    // The interrupted count-up had 40 frames left. Running 61 proves it no longer writes its old
    // target of 300 over the 50.
    Frames(61);
    EXPECT_EQ(counter->text, "50");
}

TEST_F(CurrencyManagerTest, OverlappingCountUpsBothRunAndTheLaterLeavesTheNewestBalance) {
    auto* cash = MakeManager(0);
    cash->AddCashSimple(100);
    auto shown = Frames(30);
    // 50 × 2 adds another 100, so the balance is 200. This count-up starts at frame 30 and lasts
    // 45 frames, ending at frame 75, while the first ends at frame 60.
    cash->AddCash(50, 2);
    for (const auto& s : Frames(50)) shown.push_back(s);
    // With two count-ups writing to one text, the number must never jump back between frames.
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "frame " << i;
    EXPECT_NE(shown[60], "200");  // the later count-up still runs after the first ended
    EXPECT_EQ(shown.back(), "200");
    EXPECT_EQ(cash->currentValue, 200);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 200);
}

TEST_F(CurrencyManagerTest, ASecondOwnerInTheSceneRemovesItselfAndTheFirstKeepsWorking) {
    auto* first = MakeManager(70);
    auto* otherObject = engine::GameObject::Create("Second");
    // Held through a Ref because the object disappears during the next frame; the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<CurrencyManager> second = otherObject->AddComponent<CurrencyManager>();
    engine.StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(CurrencyManager::Instance.get(), first);
    // The survivor must still be a working owner: 70 − 20 reaches the store as 50.
    EXPECT_TRUE(first->SpendCash(20));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 50);
}

TEST_F(CurrencyManagerTest, GrantsFromOutsideTheSceneGoThroughTheOneOwner) {
    auto* cash = MakeManager(100);
    // The daily bonus / spin wheel path: the live balance and the store move together.
    EXPECT_TRUE(CurrencyManager::GrantCash(25));
    EXPECT_EQ(cash->GetCurrentCash(), 125);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 125);
    // A later spend cannot write back a balance without the grant.
    cash->SpendCash(5);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 120);

    // With no owner in the scene the grant goes straight to the store.
    engine::Destroy(&cash->gameObject());
    // The frame completes the destruction and with it clears Instance, which the check below
    // needs.
    engine.StepFrames(1);
    ASSERT_FALSE(CurrencyManager::Instance);
    EXPECT_TRUE(CurrencyManager::GrantCash(30));
    // Built on the stored 120, since there is no live balance left to add to.
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 150);
}

TEST_F(CurrencyManagerTest, RewardBarAsksForTheRewardVideoAndPaysNothingUntilItWasWatched) {
    auto* cash = MakeManager(100);
    cash->levelCash = 10;
    cash->AddCashRewardBarX(3);
    EXPECT_TRUE(log.Contains("Corvanta is null"));

    engine::GameObject::Create("Corvanta")->AddComponent<Corvanta>();
    engine.StepFrames(1);  // the facade starts and opens its gates
    cash->AddCashRewardBarX(3);
    // A single request in total: the first call, made without the facade, sent none.
    EXPECT_EQ(support::AdRequestCount(), 1u);
    EXPECT_EQ(support::AdRequestsAt("RV", Corvanta::Placeholders::Reward), 1);
    // Had the x3 been paid at the request, the balance would already be 100 + 10 × 2 = 120.
    EXPECT_EQ(cash->GetCurrentCash(), 100);  // no video was watched
}

}  // namespace
