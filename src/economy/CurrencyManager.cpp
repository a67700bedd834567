/// @file CurrencyManager.cpp
/// Grants, spends and count-ups of the cash balance.
#include "economy/CurrencyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/ByteBrewController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/tween/Tween.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/Corvanta.h"

using engine::Log;

void CurrencyManager::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::Scene);
}

void CurrencyManager::Start() {
    // A new player's balance is written once, with the gameplay scene's
    // value, before any scene reads it.
    Preferences::SeedFirstRunDefaults();
    const int stored = Preferences::Get(IntPrefKey{Preferences::kCash.name, currentCash});
    if (stored < 0) {
        Log::Warning(std::string(Preferences::kUnreadablePrefix) + "\"Cash\" holds " +
                     std::to_string(stored) + "; using " +
                     std::to_string(std::max(currentCash, 0)));
        currentCash = std::max(currentCash, 0);
        StoreBalance();
    } else {
        currentCash = stored;
    }
    currentValue = endValue = currentCash;
    UpdateCashText();
}

void CurrencyManager::OnDestroy() {
    Instance.Release(this);
}

bool CurrencyManager::AddCash(int amount, int multiplierNumber) {
    const long long granted = static_cast<long long>(amount) * multiplierNumber;
    if (RefuseNegative(amount, "grant") || RefuseNegative(multiplierNumber, "multiplier"))
        return false;
    currentValue = currentCash;
    currentCash = SaturatingAdd(currentCash, granted);
    StoreBalance();
    endValue = currentCash;
    levelCash = SaturatingAdd(std::max(levelCash, 0), granted);
    CountUp(kAddCashCountUpSeconds);
    return true;
}

bool CurrencyManager::AddCashSimple(int amount) {
    if (RefuseNegative(amount, "grant")) return false;
    currentValue = currentCash;
    currentCash = SaturatingAdd(currentCash, amount);
    StoreBalance();
    endValue = currentCash;
    CountUp(kCountUpSeconds);
    return true;
}

bool CurrencyManager::CreditCash(int amount) {
    if (RefuseNegative(amount, "grant")) return false;
    currentCash = SaturatingAdd(currentCash, amount);
    StoreBalance();
    return true;
}

bool CurrencyManager::SpendCash(int amount) {
    Log::Info(std::string(kSpendLogPrefix) + std::to_string(amount));
    if (RefuseNegative(amount, "spend")) return false;
    if (currentCash < amount) {
        Log::Info(kNotEnoughCashLog);
        return false;
    }
    currentCash -= amount;
    StoreBalance();
    engine::PlayerPrefs::Save();
    // A count-up still running would go on writing the balance from before
    // the spend and end on it; the counter must settle on the new balance.
    engine::Tweens::Kill(*this);
    currentValue = endValue = currentCash;
    UpdateCashText();
    return true;
}

void CurrencyManager::UpdateCashText() {
    ShowCounter(currentCash);
}

void CurrencyManager::UpdateLevelCashText() {
    if (levelCashText) levelCashText->text = std::to_string(levelCash);
}

void CurrencyManager::UpdateCollectedPiecesText(int n) {
    if (collectedPiecesText) collectedPiecesText->text = std::to_string(n);
}

void CurrencyManager::AddCashRewardBarX(int multiplier) {
    Corvanta* services = Corvanta::Instance();
    if (!services) {
        Log::Info(kNoServicesLog);
        return;
    }
    if (services->isRewardedVideoAvailable(Corvanta::Placeholders::Reward) &&
        ByteBrewController::Instance)
        ByteBrewController::Instance->CurrentOpenedScreen = CurrentScreen::LevelCompletePanel;
    // The reward lands after the video; the scene may have been left by then.
    engine::Ref<CurrencyManager> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self, multiplier] {
            if (self) self->AddCashRewardBarXAdSuccess(multiplier);
        },
        nullptr);
}

bool CurrencyManager::AddCashRewardBarXAdSuccess(int Multiplier) {
    // A multiplier below 1 would take back part of a reward already paid.
    if (Multiplier < 1) {
        Refuse("reward multiplier", Multiplier);
        return false;
    }
    if (RefuseNegative(levelCash, "level reward")) return false;
    const long long extra = static_cast<long long>(Multiplier) * levelCash - levelCash;
    currentValue = currentCash - levelCash;
    currentCash = SaturatingAdd(currentCash, extra);
    StoreBalance();
    endValue = currentCash;
    CountUp(kCountUpSeconds);
    return true;
}

bool CurrencyManager::GrantCash(int amount) {
    if (Instance) return Instance->CreditCash(amount);
    if (RefuseNegative(amount, "grant")) return false;
    const int stored = std::max(Preferences::Get(Preferences::kCash), 0);
    Preferences::Set(Preferences::kCash, SaturatingAdd(stored, amount));
    return true;
}

int CurrencyManager::CountUpValue(int startValue, int endValue, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float shown = static_cast<float>(startValue) +
                        t * (static_cast<float>(endValue) - static_cast<float>(startValue));
    // nearbyint rounds half to even in the default rounding mode.
    const float rounded = std::nearbyint(shown);
    // Beyond 2^24 a float no longer holds every integer: keep inside int range.
    if (rounded >= 2147483648.f) return INT_MAX;
    if (rounded <= -2147483648.f) return INT_MIN;
    return static_cast<int>(rounded);
}

int CurrencyManager::SaturatingAdd(int balance, long long amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    if (sum > INT_MAX) {
        Log::Warning(kCappedLog);
        return INT_MAX;
    }
    return static_cast<int>(sum);
}

bool CurrencyManager::RefuseNegative(long long amount, std::string_view what) {
    if (amount >= 0) return false;
    Refuse(what, amount);
    return true;
}

void CurrencyManager::Refuse(std::string_view what, long long amount) {
    Log::Warning(std::string(kRefusedLogPrefix) + std::string(what) + " " + std::to_string(amount));
}

void CurrencyManager::StoreBalance() {
    Preferences::Set(Preferences::kCash, currentCash);
}

void CurrencyManager::CountUp(float duration) {
    const int startValue = currentValue;
    ShowCounter(startValue);
    // Progress 0..1 drives the counter; `endValue` is read every frame, so
    // when count-ups overlap the last one to end leaves the newest balance.
    engine::Tweens::Value(*this, 0.f, 1.f, duration,
                          [this, startValue](float t) {
                              currentValue = CountUpValue(startValue, endValue, t);
                              ShowCounter(currentValue);
                          })
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            currentValue = endValue;
            ShowCounter(endValue);
        });
}

void CurrencyManager::ShowCounter(int value) {
    if (coinText) coinText->text = std::to_string(value);
}
