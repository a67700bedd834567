/// @file PreferencesTest.cpp
/// The saved-progress key table, the level number's flush, and first-run seeding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Constant.h"
#include "economy/JournalStore.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/time/Clock.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using engine::PreferenceType;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // Tests share one process, so state kept by an earlier test has to go before this one
        // reads anything.
        engine::ProcessState::ResetAll();
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        engine::Log::SetConsole(true);
    }

    // Looks through the raw entries because a typed read can hide a wrong type by returning its
    // default. A missing key is recorded as a failure first, so the Int returned afterwards can't
    // let the test pass.
    PreferenceType StoredType(std::string_view key) {
        for (const auto& e : PlayerPrefs::Store().Entries())
            if (e.key == key) return e.type();
        ADD_FAILURE() << key << " not stored";
        return PreferenceType::Int;
    }

    engine::ScopedMemoryPrefs prefs;
};

// The name and default are spelled out again as literals, so changing either in the key table
// fails here. A renamed key would no longer find what players have already saved.
struct IntCase {
    IntPrefKey key;
    const char* name;
    int defaultValue;
};

TEST_F(PreferencesTest, EveryFixedKeyReadsItsDefaultWhenMissingAndRoundTripsWithItsType) {
    using P = Preferences;
    const std::vector<IntCase> ints = {
        {P::kCurrentLevel, "_clevel", 0},
        {P::kCoins, "coins", 0},
        {P::kCash, "Cash", P::kGameplayStartingCash},
        {P::kHammer, "Hammer", 1},
        {P::kSwipe, "Swipe", 1},
        {P::kReset, "Reset", 1},
        {P::kHammerPref, "HammerPref", 0},
        {P::kSwipePref, "SwipePref", 0},
        {P::kResetPref, "ResetPref", 0},
        {P::kHammerHandPref, "HammerHandPref", 0},
        {P::kSwipeHandPref, "SwipeHandPref", 0},
        {P::kDailyBonusDontShowAgain, "DAILY_BONUS_DONT_SHOW_AGAIN", 1},
        {P::kDailyBonusNumber, "DAILY_BONUS_NUMBER_", 0},
        {P::kSpinWheel, "SPIN_WHEEL", 0},
        {P::kPlayerAvatarId, "PlayerAvatarId", -1},
        {P::kMultiplayerPlayed, "MultiplayerPlayed", 0},
        {P::kUnlockLevel, "UnlockLevel", 0},
        {P::kRemoveAds, "RemoveAds", 0},
        {P::kIsLocked, "IsLocked", 0},
        {P::kCurrentIsland, "CurrentIsland", 0},
        {P::kCurrency, "Currency", 0},
        {P::kHasToShowUnlocking, "HasToShowUnlocking", 0},
        {P::kLastCurrency, "LastCurrency", 0},
        {P::kVibration, "Vibration", 1},
        {P::kMusic, "Music", 1},
        {P::kOneInappPurchased, "OneInappPurchased", 0},
        {P::kSDKsessionNumber, "SDKsessionNumber", 0},
        {P::kEnableNoInternetCheck, "EnableNoInternetCheck", 0},
        {P::kUserHasReviewed, "userhasreviewed", 0},
        {P::kPlayerRank, "PlayerRank", 0},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.name, c.name);
        // The default must be read before anything is set. As the store starts empty, two keys
        // that shared one stored name would also show up here, the second reading 4321 instead of
        // its default.
        EXPECT_EQ(P::Get(c.key), c.defaultValue);
        P::Set(c.key, 4321);
        EXPECT_EQ(P::Get(c.key), 4321);
        // Checked in the store itself, because a value saved under another type would be
        // unreadable to the typed getter.
        EXPECT_EQ(StoredType(c.name), PreferenceType::Int);
    }

    EXPECT_EQ(P::kUserLevelLTV.name, "userLevelLTV");
    EXPECT_EQ(P::Get(P::kUserLevelLTV), 0.f);
    P::Set(P::kUserLevelLTV, 0.125f);
    // 0.125 is a power of two and so exact in a float, which makes plain equality right here.
    EXPECT_EQ(P::Get(P::kUserLevelLTV), 0.125f);
    EXPECT_EQ(StoredType("userLevelLTV"), PreferenceType::Float);

    struct StringCase {
        StringPrefKey key;
        const char* name;
        const char* defaultValue;
    };
    const std::vector<StringCase> strings = {
        {P::kDailyBonusLastTime, "DAILY_BONUS_LAST_TIME_", "0"},
        {P::kDailySpinDate, "DailySpinDate", ""},
        {P::kPlayerName, "PlayerName", "You"},
        {P::kMonumentProgress, "MonumentProgress", ""},
        {P::kStartTime, "StartTime", ""},
        {P::kSound, "Sound", ""},
    };
    for (const auto& c : strings) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(P::Get(c.key), c.defaultValue);
        // The commas and digits must come back as the same text, stored as a string and not turned
        // into a number.
        P::Set(c.key, "1,0,2");
        EXPECT_EQ(P::Get(c.key), "1,0,2");
        EXPECT_EQ(StoredType(c.name), PreferenceType::String);
    }
}

TEST_F(PreferencesTest, IslandObjectKeysUseLowerCaseObjForProgressAndCapitalObjForUnlocks) {
    // Upper and lower case are part of a key's name, so writing "Obj" for "obj" would miss the
    // stored progress. The numbers are inserted without padding, as 12 and 10 show.
    EXPECT_EQ(Preferences::IslandObjProgressKey(2, 5), "Island2obj5");
    EXPECT_EQ(Preferences::IslandObjUnlockedKey(2, 5), "IslandObjUnlocked2Obj5");
    EXPECT_EQ(Preferences::IslandObjProgressKey(12, 10), "Island12obj10");
    EXPECT_EQ(Preferences::IslandObjUnlockedKey(12, 10), "IslandObjUnlocked12Obj10");
    EXPECT_EQ(Preferences::IslandUnlockedKey(3), "IslandUnlocked3");
    EXPECT_EQ(Preferences::IslandObjectGettingUnlockedKey(3), "IslandObjectGettingUnlocked3");
}

TEST_F(PreferencesTest, FirstStartIsTheTutorialLevelWithTodaysBonusClaimable) {
    // Nothing has been written yet, so these values are the defaults a new player gets; level 0 is
    // the tutorial.
    EXPECT_EQ(Preferences::Instance().CurrentLevel(), 0);
    EXPECT_EQ(Preferences::Instance().Coins(), 0);
    EXPECT_EQ(Constant::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(Constant::GetDailyBonusNumber(), 0);
    EXPECT_EQ(Constant::GetDailyBonusLastTime(), "0");
}

// Stands outside the fixture because it needs a store that records the order of calls, so it
// resets the process state itself at both ends.
TEST(PreferencesJournalTest, SettingTheLevelWritesLevelAndCoinsThenFlushes) {
    engine::ProcessState::ResetAll();
    JournalStore store;
    // Put into the inner store first, so that the coins written back along with the level have a
    // value to preserve: 7 must still be 7 afterwards.
    store.inner.SetInt("coins", 7);
    Preferences::Instance().CurrentLevel(5);

    // Guards the end() - 3 below, which would be out of range on a shorter journal.
    ASSERT_GE(store.journal.size(), 3u);
    const std::vector<std::string> tail(store.journal.end() - 3, store.journal.end());
    // The save has to come last: a flush before either write would leave that value out. Only the
    // last three entries are compared, so earlier ones don't matter.
    EXPECT_EQ(tail, (std::vector<std::string>{"set coins", "set _clevel", "save"}));
    EXPECT_EQ(store.inner.GetInt("_clevel", -1), 5);
    EXPECT_EQ(store.inner.GetInt("coins", -1), 7);

    // A later run reads what was flushed.
    engine::ProcessState::ResetAll();
    EXPECT_EQ(Preferences::Instance().CurrentLevel(), 5);
    engine::ProcessState::ResetAll();
}

TEST_F(PreferencesTest, FirstRunSeedsGameplayStartingValuesOnceAndNeverOverwrites) {
    // A stored 0 is a real value and not a missing one, so seeding has to go by whether the key
    // exists. Otherwise used-up hammers would come back at the next start.
    PlayerPrefs::SetInt("Hammer", 0);  // a player who used up the hammers
    EXPECT_TRUE(Preferences::SeedFirstRunDefaults());
    EXPECT_EQ(PlayerPrefs::GetInt("Hammer", -1), 0);
    // The fallback of -1 is never a seeded count, so a 1 read here proves that the key was really
    // written.
    EXPECT_EQ(PlayerPrefs::GetInt("Swipe", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reset", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), Preferences::kGameplayStartingCash);
    // The main menu reads the counts with default 0; after seeding it sees the same 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Swipe", 0), 1);

    PlayerPrefs::SetInt("Swipe", 4);
    // The second call reports that it seeded nothing, and the 4 set in between stays.
    EXPECT_FALSE(Preferences::SeedFirstRunDefaults());
    EXPECT_EQ(PlayerPrefs::GetInt("Swipe", -1), 4);
}

TEST_F(PreferencesTest, UnreadableStoredValuesFallBackToTheDefaultWithALogLine) {
    engine::LogCapture log;
    // Three kinds of bad value: text under an int key, a number that a flag can't hold, and an int
    // under a string key. Each read gives the key's own default, so Music becomes 1 and not 0.
    PlayerPrefs::SetString("_clevel", "seven");
    PlayerPrefs::SetInt("Music", 7);
    PlayerPrefs::SetInt("DAILY_BONUS_LAST_TIME_", 12);

    EXPECT_EQ(Preferences::Instance().CurrentLevel(), 0);
    // GetFlag adds a range check to the type check: 7 is a valid int but not a flag, so it is
    // replaced and logged.
    EXPECT_EQ(Preferences::GetFlag(Preferences::kMusic), 1);
    EXPECT_EQ(Constant::GetDailyBonusLastTime(), "0");
    EXPECT_TRUE(log.Contains("Preferences: \"_clevel\" holds no int value; using 0"));
    EXPECT_TRUE(log.Contains("Preferences: \"Music\" holds 7, not 0 or 1; using 1"));
    EXPECT_TRUE(
        log.Contains("Preferences: \"DAILY_BONUS_LAST_TIME_\" holds no string value; using \"0\""));

    // A value that happens to equal the default is read silently.
    log.Clear();
    PlayerPrefs::SetInt("Vibration", 1);
    EXPECT_EQ(Preferences::GetFlag(Preferences::kVibration), 1);
    // Music's fallback was also 1, so getting the default back can't be what triggers the log
    // line; only an unusable value may.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, SpinDateIsTodaysLocalDateWithDashes) {
    // Noon UTC is the same calendar day in nearly every time zone.
    engine::ManualClock clock(std::chrono::sys_days{std::chrono::year{2026} / 12 / 20} +
                              std::chrono::hours(12));
    // The manual clock is already in place here, so the saved date comes from the test and not
    // from the machine's own day.
    Constant::SaveDailySpinDate();
    EXPECT_EQ(PlayerPrefs::GetString("DailySpinDate", ""), "2026-12-20");
}

}  // namespace
