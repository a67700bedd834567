/// @file Preferences.h
/// The current level (and its companion "coins" key) plus the list of every saved-progress key.
#pragma once

#include <string>
#include <string_view>

#include "economy/Constant.h"

/// Names an int preference together with the value a read of a missing key yields.
struct IntPrefKey {
    std::string_view name;
    int defaultValue;
};

/// Names a float preference together with the value a read of a missing key yields.
struct FloatPrefKey {
    std::string_view name;
    float defaultValue;
};

/// Names a string preference together with the value a read of a missing key yields.
struct StringPrefKey {
    std::string_view name;
    std::string_view defaultValue;
};

/// Holds the level the player is on. Loaded once from the store on first use;
/// every change is written and flushed at once, so a kill right after moving
/// on never loses the level. "coins" rides along with every save for old
/// saves that carry it; nothing in the game reads it as money (that is "Cash").
///
/// The static key table below is the one list of every key the game keeps in
/// the store: owners read and write through these constants so key strings,
/// types and defaults cannot drift apart between scenes.
class Preferences {
public:
    /// The single instance; created and loaded on first use. It is process
    /// state: engine::ProcessState::ResetAll forgets it, so the next use
    /// loads again from whatever store is installed then.
    static Preferences& Instance();

    /// Seeds the first-run values (see SeedFirstRunDefaults), then reads
    /// "coins" and "_clevel" from the store.
    void Load();
    /// Writes "coins" and "_clevel", then flushes the store to disk.
    void Save();

    /// The level the player is on (0 = the tutorial level), always within
    /// kLowestLevel … kHighestLevel.
    int CurrentLevel() const { return _clevel; }
    /// Stores the new level (brought into kLowestLevel … kHighestLevel) and saves at once.
    void CurrentLevel(int value);

    /// The levels the game plays. A stored number outside this range (a
    /// damaged or edited save) is brought to its nearer end with one log line.
    /// The top is far beyond any real player and keeps every figure derived
    /// from a level number (goal, time, reward, prices) well inside an int.
    static constexpr int kLowestLevel = 0;
    static constexpr int kHighestLevel = 1000000;
    /// Brings `level` into the range, logging when it had to.
    static int ClampLevel(long long level);

    int Coins() const { return _coins; }
    /// Stores the new "coins" value and saves at once.
    void Coins(int value);

    // --- Typed access through the key table --------------------------------
    /// Typed reads yield the key's default when it is missing. A key that
    /// holds a value of another type (a damaged or foreign save) also yields
    /// the default, with a log line, instead of a silent zero.
    static int Get(const IntPrefKey& key);
    static float Get(const FloatPrefKey& key);
    static std::string Get(const StringPrefKey& key);
    /// Reads a 1/0 switch; any other stored number is not a switch state and
    /// falls back to the default, with a log line.
    static int GetFlag(const IntPrefKey& key);
    static void Set(const IntPrefKey& key, int value);
    static void Set(const FloatPrefKey& key, float value);
    static void Set(const StringPrefKey& key, std::string_view value);

    /// Start of the log line for a stored value that cannot be used.
    static constexpr std::string_view kUnreadablePrefix = "Preferences: ";

    // --- Every key of the store ---------------------------------------------
    // Level progress
    static constexpr IntPrefKey kCurrentLevel{"_clevel", 0};
    static constexpr IntPrefKey kCoins{"coins", 0};
    static constexpr IntPrefKey kUnlockLevel{"UnlockLevel", 0};

    // Cash. The default here is the gameplay scene's starting cash, which
    // every scene seeds once on first run (see SeedFirstRunDefaults).
    /// A new player starts with enough cash to try one power-up purchase.
    static constexpr int kGameplayStartingCash = 200;
    static constexpr IntPrefKey kCash{"Cash", kGameplayStartingCash};

    // Power-up counts: the keys are the power-ups' names. The gameplay
    // scene's start of 1 each is seeded on first run, so the main menu's
    // read default of 0 never shows.
    static constexpr IntPrefKey kHammer{"Hammer", 1};
    static constexpr IntPrefKey kSwipe{"Swipe", 1};
    static constexpr IntPrefKey kReset{"Reset", 1};
    static constexpr IntPrefKey kHammerPref{"HammerPref", 0};
    static constexpr IntPrefKey kSwipePref{"SwipePref", 0};
    static constexpr IntPrefKey kResetPref{"ResetPref", 0};
    static constexpr IntPrefKey kHammerHandPref{"HammerHandPref", 0};
    static constexpr IntPrefKey kSwipeHandPref{"SwipeHandPref", 0};

    // Daily bonus and spin wheel (the trailing underscores are part of the keys).
    static constexpr IntPrefKey kDailyBonusDontShowAgain{Constant::DAILY_BONUS_DONT_SHOW_AGAIN, 1};
    static constexpr IntPrefKey kDailyBonusNumber{Constant::DAILY_BONUS_NUMBER, 0};
    static constexpr StringPrefKey kDailyBonusLastTime{Constant::DAILY_BONUS_LAST_TIME, "0"};
    static constexpr StringPrefKey kDailySpinDate{Constant::DAILY_SPIN_DATE, ""};
    static constexpr IntPrefKey kSpinWheel{"SPIN_WHEEL", 0};

    // Simulated multiplayer. "PlayerRank" and "PlayerName" get their first
    // value stored by their owner on first read; the defaults here are what a
    // read of a missing key yields before that.
    static constexpr IntPrefKey kPlayerRank{"PlayerRank", 0};
    static constexpr int kPlayerRankFirstMin = 5000;
    static constexpr int kPlayerRankFirstMax = 5999;
    static constexpr StringPrefKey kPlayerName{"PlayerName", "You"};
    static constexpr IntPrefKey kPlayerAvatarId{"PlayerAvatarId", -1};
    static constexpr IntPrefKey kMultiplayerPlayed{"MultiplayerPlayed", 0};

    // Board, monuments, shop
    static constexpr IntPrefKey kIsLocked{"IsLocked", 0};
    static constexpr StringPrefKey kMonumentProgress{"MonumentProgress", ""};
    static constexpr StringPrefKey kStartTime{"StartTime", ""};

    // Islands: fixed keys
    static constexpr IntPrefKey kCurrentIsland{"CurrentIsland", 0};
    static constexpr IntPrefKey kCurrency{"Currency", 0};
    static constexpr IntPrefKey kHasToShowUnlocking{"HasToShowUnlocking", 0};
    static constexpr IntPrefKey kLastCurrency{"LastCurrency", 0};

    // Settings. "Sound" is a switch by presence alone: the key existing
    // means sound is on, whatever string it holds.
    static constexpr IntPrefKey kVibration{"Vibration", 1};
    static constexpr IntPrefKey kMusic{"Music", 1};
    static constexpr StringPrefKey kSound{"Sound", ""};

    // Purchases, services, ad revenue
    static constexpr IntPrefKey kRemoveAds{"RemoveAds", 0};
    static constexpr IntPrefKey kOneInappPurchased{"OneInappPurchased", 0};
    static constexpr IntPrefKey kSDKsessionNumber{"SDKsessionNumber", 0};
    static constexpr IntPrefKey kEnableNoInternetCheck{"EnableNoInternetCheck", 0};
    static constexpr IntPrefKey kUserHasReviewed{"userhasreviewed", 0};
    static constexpr FloatPrefKey kUserLevelLTV{"userLevelLTV", 0.f};

    // --- Per-object keys (island progress; all read with default 0) ---------
    /// "IslandUnlocked" + island id (int).
    static std::string IslandUnlockedKey(int islandId);
    /// "IslandObjectGettingUnlocked" + island id (int).
    static std::string IslandObjectGettingUnlockedKey(int islandId);
    /// "Island" + island + "obj" + n (float): build progress of object n.
    static std::string IslandObjProgressKey(int island, int n);
    /// "IslandObjUnlocked" + island + "Obj" + n (int). Note the capital "Obj",
    /// unlike the lower-case "obj" of the progress key.
    static std::string IslandObjUnlockedKey(int island, int n);
    /// "IAPTransaction" + the store's transaction id (int 1): the purchase was granted.
    static std::string PurchaseTransactionKey(std::string_view transactionId);

    // --- First run ------------------------------------------------------------
    /// Writes the gameplay scene's starting values for the keys whose read
    /// defaults differ between scenes (power-up counts, starting cash), once:
    /// keys already present are left alone. Call at app start, before any
    /// scene reads them. Returns true when something was written.
    static bool SeedFirstRunDefaults();

private:
    struct Token {
        explicit Token() = default;
    };

public:
    /// Only Instance() can make one (it alone can name the token).
    explicit Preferences(Token) {}

private:
    int _coins = 0;
    int _clevel = 0;
};
