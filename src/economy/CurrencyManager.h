/// @file CurrencyManager.h
/// The cash balance of a scene: the one owner that grants, spends, stores and shows it.
#pragma once

#include <climits>
#include <string_view>

#include "economy/Preferences.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/ui/Text.h"

/// One per scene (gameplay and main menu). Every change of the balance goes
/// through here and is written to "Cash" as it happens, so the store is never
/// behind what the player was given. Amounts are checked: a negative grant or
/// an overspend is refused with a log line, and sums stop at the largest
/// storable int instead of wrapping round.
class CurrencyManager : public engine::Component {
public:
    /// The live instance; reads null once its object is gone.
    static inline engine::SingleInstance<CurrencyManager> Instance;

    // Scene data. `currentCash` is replaced by the stored balance at scene
    // start; its initial value is the balance of a brand-new player.
    int currentCash = Preferences::kGameplayStartingCash;
    engine::Ref<engine::Text> coinText;
    int currentValue = 0;
    int endValue = 0;
    /// The level's base cash reward; the level set-up sets it, AddCash raises it.
    int levelCash = 0;
    engine::Ref<engine::Text> levelCashText;
    engine::Ref<engine::Text> collectedPiecesText;
    float incrementInterval = 1;

    static constexpr float kAddCashCountUpSeconds = 0.75f;
    static constexpr float kCountUpSeconds = 1.f;
    static constexpr std::string_view kSpendLogPrefix = "PowerUp Cash ";
    static constexpr std::string_view kNotEnoughCashLog = "Not Enough Cash";
    static constexpr std::string_view kRefusedLogPrefix = "Cash: refused ";
    static constexpr std::string_view kCappedLog = "Cash: balance capped at 2147483647";

    static constexpr std::string_view kNoServicesLog = "Corvanta is null";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Grants `amount` × `multiplierNumber` (also to the level's reward) and
    /// counts the counter up over 0.75 s. False when refused.
    bool AddCash(int amount, int multiplierNumber);
    /// Grants `amount` and counts the counter up over 1 s. False when refused.
    bool AddCashSimple(int amount);
    /// Grants `amount` with no count-up: the path for rewards that credit the
    /// balance outside this scene's counter (daily bonus, spin wheel, menu
    /// free coins). False when refused.
    bool CreditCash(int amount);
    /// Takes `amount` if the balance covers it; stores and flushes at once and
    /// shows the new balance without a count-up.
    bool SpendCash(int amount);
    bool CanAfford(int cost) const { return currentCash >= cost; }
    int GetCurrentCash() const { return currentCash; }

    void UpdateCashText();
    void UpdateLevelCashText();
    void UpdateCollectedPiecesText(int n);

    /// Level-complete multiplier button: plays the rewarded video at the
    /// reward placement and, once it was watched, multiplies the level reward
    /// already paid.
    void AddCashRewardBarX(int multiplier);
    /// Raises the paid level reward from `levelCash` to `Multiplier` × `levelCash`
    /// and counts up over 1 s from the balance before the reward. False when refused.
    bool AddCashRewardBarXAdSuccess(int Multiplier);

    /// Grants cash through the live owner, or straight into the store when no
    /// scene owns the balance. Every reward outside this class uses this, so
    /// no second copy of the balance exists to write back a stale value.
    static bool GrantCash(int amount);

    /// The value the counter shows at progress `t` (0..1) of a count-up:
    /// start + t × (end − start) in single precision, to the nearest integer
    /// with ties going to the even one.
    static int CountUpValue(int startValue, int endValue, float t);

private:
    /// Adds `amount` (≥ 0) to `balance`, stopping at INT_MAX with a log line.
    static int SaturatingAdd(int balance, long long amount);
    static bool RefuseNegative(long long amount, std::string_view what);
    static void Refuse(std::string_view what, long long amount);
    void StoreBalance();
    void CountUp(float duration);
    void ShowCounter(int value);
};
