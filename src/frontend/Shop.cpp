/// @file Shop.cpp
#include "frontend/Shop.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "analytics/ByteBrewController.h"
#include "economy/CurrencyManager.h"
#include "economy/MovingCashMainMenuController.h"
#include "economy/Preferences.h"
#include "frontend/InAppPurchaser.h"
#include "frontend/MainMenuController.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/Corvanta.h"

using engine::Log;

namespace {

void Click() {
    if (SoundController::instance) SoundController::instance->ClickSound();
}

/// A named clip at volume 1, pitch 1, no loop.
void PlayClip(std::string_view clip) {
    engine::Audio::Play(clip, engine::ClipPlayback{});
}

// Drops the fraction of a second, which is also the precision the start time is stored with.
long long EpochSeconds(engine::Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

/// "StartTime" as stored: whole UTC seconds since the epoch, nothing else.
std::optional<engine::Clock::TimePoint> ParseStartTime(std::string_view text) {
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The end check refuses trailing text such as "12a", and the error check refuses text without
    // digits or a number too large for long long. A minus sign does parse, hence the test for
    // negatives.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || seconds < 0)
        return std::nullopt;
    return engine::Clock::TimePoint(std::chrono::seconds(seconds));
}

}  // namespace

// Scene start and the countdown ---------------------------------------------------

void ShopCommon::OnEnable() {
    // The countdown only moves while the panel is shown; coming back, it
    // catches up with the clock.
    if (startTime == engine::Clock::TimePoint{}) return;
    // The frame-by-frame count in Update has missed the hidden time, so the value is taken afresh
    // from startTime.
    timer = SecondsLeft();
}

// With a duration of 3600, a start 600 s ago leaves 3000, and one 7200 s ago gives -3600, which
// Update turns into a new countdown. The subtraction is done in whole numbers before the cast,
// because a float cannot hold present-day epoch seconds exactly.
float ShopCommon::SecondsLeft() const {
    return timerDuration -
           static_cast<float>(EpochSeconds(engine::Clock::Now()) - EpochSeconds(startTime));
}

void ShopCommon::Start() {
    SetUpTimer();
}

void ShopCommon::SetUpTimer() {
    const std::string stored = Preferences::Get(Preferences::kStartTime);
    const std::optional<engine::Clock::TimePoint> start = ParseStartTime(stored);
    const engine::Clock::TimePoint now = engine::Clock::Now();
    // A start that cannot be read, or that lies ahead (a clock set back),
    // would hold the offer still or beyond an hour: it starts again.
    if (!start || *start > now) {
        ResetTimer();
        return;
    }
    // A start older than the duration is accepted here too; the timer is then zero or below, and
    // the next Update restarts it.
    startTime = *start;
    timer = SecondsLeft();
}

void ShopCommon::Update() {
    timer -= engine::Time::deltaTime();
    // Restarting before the label is written keeps a negative time from being shown.
    if (timer <= 0) ResetTimer();
    UpdateTimerText();

    // A store that came up after the scene started fills the prices now.
    if (!pricesShown_ && InAppPurchaser::IsInitialized()) SetInAppPrices();

    const bool locked = InAppPurchaser::PurchaseInProgress();
    // The buttons are written only when the lock changes, not every frame. A button added to the
    // list during a purchase would therefore stay pressable until the next change.
    if (locked != buttonsLocked_) {
        buttonsLocked_ = locked;
        for (const auto& button : purchaseButtons)
            if (button) button->interactable = !locked;
    }
}

// Buy hands this object to the purchaser for its callbacks, so it has to be withdrawn before the
// object is gone.
void ShopCommon::OnDestroy() {
    InAppPurchaser::UnRegister(this);
}

// Saves on the way into the background only, since a suspended app may be ended without a quit
// call.
void ShopCommon::OnApplicationPause(bool paused) {
    if (paused) SaveTimerState();
}

void ShopCommon::OnApplicationQuit() {
    SaveTimerState();
}

// The new start is stored at once, so a restart of the game resumes this countdown instead of the
// finished one.
void ShopCommon::ResetTimer() {
    startTime = engine::Clock::Now();
    timer = timerDuration;
    SaveTimerState();
}

void ShopCommon::SaveTimerState() {
    // Only the start is stored, not the time left, so time spent away from the game counts against
    // the offer.
    Preferences::Set(Preferences::kStartTime, std::to_string(EpochSeconds(startTime)));
    engine::PlayerPrefs::Save();
}

// Whole hours are dropped and fractions rounded down: 754.8 gives 12 minutes and 34 seconds,
// "12:34", while 3725 gives "02:05".
std::string ShopCommon::TimerText(float secondsLeft) {
    const int minutes = static_cast<int>(std::floor(std::fmod(secondsLeft, 3600.f) / 60.f));
    const int seconds = static_cast<int>(std::floor(std::fmod(secondsLeft, 60.f)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void ShopCommon::UpdateTimerText() {
    if (timerText) timerText->text = TimerText(timer);
}

// Prices --------------------------------------------------------------------------

void ShopCommon::ScrollRectPositionSet() {
    if (shopScrollRect) shopScrollRect->SetVerticalNormalizedPosition(1);
}

void ShopCommon::ShowPrice(const engine::Ref<engine::Text>& label, const std::string& productId) {
    // A product the store does not list keeps the label's own text.
    const std::string price = InAppPurchaser::GetLocalizedPrice(productId);
    if (label && !price.empty()) label->text = price;
}

// The list returns to the top even when the store is not ready. pricesShown_ is set only past that
// check, so Update keeps trying until the store is up.
void ShopCommon::SetInAppPrices() {
    ScrollRectPositionSet();
    if (!InAppPurchaser::IsInitialized()) return;
    pricesShown_ = true;
    ShowPrice(MegaPackPrice, MegaPackId);
    ShowPrice(ElitePackPrice, ElitePackId);
    ShowPrice(PowerUpsPrice, PowerUpsId);
    ShowPrice(NoAdsPrice, NoAdsId);
    ShowPrice(Coins1000Price, Coins1000Id);
    ShowPrice(Coins3000Price, Coins3000Id);
    ShowPrice(Coins6000Price, Coins6000Id);
    // The VIP pack has no product of its own: its label shows the mega pack's price and
    // VipPackButton buys the mega pack. The two must keep using the same id.
    ShowPrice(VipPackPrice, MegaPackId);
}

// Purchases -----------------------------------------------------------------------

void ShopCommon::Buy(const std::string& productId) {
    Click();
    InAppPurchaser::PurchaseItem(Corvanta::Placeholders::Shop, productId, this);
}

// The argument is ignored here and in the other purchase buttons; Buy passes the shop placeholder
// itself.
void ShopCommon::MegaPackButton(std::string_view) {
    Buy(MegaPackId);
}
void ShopCommon::ElitePackButton(std::string_view) {
    Buy(ElitePackId);
}
void ShopCommon::PowerUpsButton(std::string_view) {
    Buy(PowerUpsId);
}
void ShopCommon::NoAdsButton(std::string_view) {
    Buy(NoAdsId);
}
void ShopCommon::Coins1000Button(std::string_view) {
    Buy(Coins1000Id);
}
void ShopCommon::Coins3000Button(std::string_view) {
    Buy(Coins3000Id);
}
void ShopCommon::Coins6000Button(std::string_view) {
    Buy(Coins6000Id);
}
void ShopCommon::VipPackButton(std::string_view) {
    Buy(MegaPackId);
}

// Returns true only once the grant has been applied. AfterGrant runs last, so a shop's own
// reaction sees the grant already made.
bool ShopCommon::PurchaseSuccessful(std::string_view id) {
    Log::Info(kPurchaseSuccessfulLog);
    const std::optional<ShopGrant> grant = ShopGrants::GrantFor(*this, id);
    // An id none of the products has gives nothing, and says so.
    if (!grant) return false;
    ShopGrants::Apply(*grant);
    AfterGrant(id);
    return true;
}

void ShopCommon::PurchaseFailed(std::string_view id) {
    Log::Info(std::string(kPurchaseFailedLog) + std::string(id));
}

// Loops without an end of its own and waits first, so nothing is synced in the first 10 seconds. A
// round that finds the store not ready simply waits again.
engine::Sequence ShopCommon::SyncPurchases() {
    for (;;) {
        co_await engine::Wait(kSyncEvery);
        Log::Info(kSyncWaitingLog);
        if (InAppPurchaser::IsInitialized()) {
            if (InAppPurchaser* purchaser = InAppPurchaser::instance.get())
                purchaser->SyncCompletedPurchases(*this);
            co_await engine::NextFrame();
        }
    }
}

// VIP pop-up ----------------------------------------------------------------------

void ShopCommon::OpenVipPack() {
    if (!VipPackCG) return;
    // Made transparent before it is activated, so the panel cannot flash at full strength ahead of
    // the fade.
    VipPackCG->alpha = 0;
    VipPackCG->gameObject().SetActive(true);
    for (const auto& item : popUiItems)
        if (item) item->transform().SetLocalScale({0, 0, 0});
    // The shop may be gone when the fade ends, so the callback holds a Ref and tests it before
    // touching any member.
    engine::Ref<ShopCommon> self(this);
    // The items grow only after the fade. Each starts 0.2 s after the one before: the third waits
    // 0.4 s and is full size 0.8 s after the fade. An empty slot still takes up its turn.
    engine::DOFade(*VipPackCG, 1, kVipFadeSeconds).OnComplete([self] {
        if (!self) return;
        PlayClip(kPopClip);
        self->Invoke([] { PlayClip(kWhooshClip); }, kWhooshDelay, engine::TimeMode::Realtime);
        for (size_t i = 0; i < self->popUiItems.size(); ++i)
            if (const auto& item = self->popUiItems[i])
                engine::DOScale(item->transform(), 1, kVipScaleSeconds)
                    .SetEase(engine::Ease::OutBack)
                    .SetDelay(kVipOpenStagger * static_cast<float>(i));
    });
}

void ShopCommon::CloseVipPack() {
    if (!VipPackCG) return;
    PlayClip(kPopClip);
    // Real time keeps the second sound 0.1 s behind the first even if game time is slowed or
    // stopped.
    Invoke([] { PlayClip(kWhooshClip); }, kWhooshDelay, engine::TimeMode::Realtime);
    for (size_t i = 0; i < popUiItems.size(); ++i)
        if (const auto& item = popUiItems[i])
            engine::DOScale(item->transform(), 0, kVipScaleSeconds)
                .SetEase(engine::Ease::InBack)
                .SetDelay(kVipCloseStagger * static_cast<float>(i));
    // The callback needs only the group, so it holds that and not the shop. The panel is
    // deactivated at the end of the fade, which runs alongside the shrinking items.
    engine::Ref<engine::CanvasGroup> group = VipPackCG;
    engine::DOFade(*VipPackCG, 0, kVipFadeSeconds).OnComplete([group] {
        if (group) group->gameObject().SetActive(false);
    });
}

// Cash for a video ------------------------------------------------------------------

void ShopCommon::free50CoinsOnAd() {
    Click();
    Corvanta* services = Corvanta::Instance();
    if (!services) {
        Log::Info(CurrencyManager::kNoServicesLog);
        return;
    }
    // The shop is noted as the open screen only when a video is available, but the request below
    // is made either way.
    if (services->isRewardedVideoAvailable(Corvanta::Placeholders::Reward) &&
        ByteBrewController::Instance)
        ByteBrewController::Instance->CurrentOpenedScreen = CurrentScreen::ShopPanel;
    engine::Ref<ShopCommon> self(this);
    // No cash is given here; it comes only through the success callback, which tests that the shop
    // still exists.
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self] {
            if (self) self->Free100CoinsOnAdSuccess();
        },
        nullptr);
}

void ShopCommon::Free100CoinsOnAdSuccess() {
    // 100 once, wherever the shop is: the live scene's flight credits it
    // (and only it) and shows it landing; with no flight it is credited
    // plainly. It never counts towards a level's reward.
    MovingCashMainMenuController* flight = nullptr;
    // The menu is asked first, and the level's manager only when no menu is live. A menu without a
    // flight leads to the plain credit below.
    if (MainMenuController* menu = MainMenuController::instance.get())
        flight = menu->MovingCashMainMenuController.get();
    else if (GameManager* gm = GameManager::instance.get())
        flight = gm->movingCashSimple.get();
    if (flight) {
        // The return matters: the flight credits the amount itself, so going on would pay it
        // twice.
        flight->SpawnCoins(kVideoCash);
        return;
    }
    if (CurrencyManager* cash = CurrencyManager::Instance.get())
        cash->AddCashSimple(kVideoCash);
    else
        CurrencyManager::GrantCash(kVideoCash);
}

// Shop ------------------------------------------------------------------------------

void Shop::Awake() {
    // A later shop leaves the first one's claim alone, and OnDestroy releases it.
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void Shop::OnDestroy() {
    // The override replaces the base version, so without this call the shop would stay registered
    // with the purchaser.
    ShopCommon::OnDestroy();
    instance.Release(this);
}

void Shop::AfterGrant(std::string_view id) {
    if (id != NoAdsId) return;
    // The menu's remove-ads offer goes once ads are gone.
    if (MainMenuController* menu = MainMenuController::instance.get())
        if (menu->NoAdsPanel) menu->NoAdsPanel->SetActive(false);
}
