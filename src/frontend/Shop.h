/// @file Shop.h
/// The shop panel: seven store products with their localised prices, the
/// one-hour offer countdown, the VIP-pack pop-up, cash for a video, and the
/// grants of the products once the store reports a purchase. `Shop` is the
/// main menu's; `ShopMainMenu` (ShopMainMenu.h) is the level's twin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/IIAPCallBacks.h"
#include "frontend/ShopGrants.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

/// What both shops share: their fields and operations.
class ShopCommon : public engine::Component, public IIAPCallBacks, public ShopProductIds {
public:
    engine::Ref<engine::ScrollRect> shopScrollRect;
    engine::Ref<engine::Text> MegaPackPrice, ElitePackPrice, PowerUpsPrice, NoAdsPrice,
        Coins1000Price, Coins3000Price, Coins6000Price, VipPackPrice;
    engine::Ref<engine::CanvasGroup> VipPackCG;
    engine::Ref<engine::Text> timerText;
    std::vector<engine::Ref<engine::GameObject>> popUiItems;
    float timerDuration = 3600;
    engine::Clock::TimePoint startTime{};
    float timer = 0;
    /// The purchase buttons: none can be pressed while a purchase is in progress.
    std::vector<engine::Ref<engine::Button>> purchaseButtons;

    static constexpr std::string_view kPurchaseSuccessfulLog =
        "InApp: PurchaseSuccessful was called";
    static constexpr std::string_view kPurchaseFailedLog = "InApp: PurchaseFailed ";
    static constexpr std::string_view kSyncWaitingLog = "KTR Plugin Waiting for in app process!!!";
    static constexpr std::string_view kTimerFormat = "{0:00}:{1:00}";
    static constexpr std::string_view kPopClip = "pop";
    static constexpr std::string_view kWhooshClip = "whoosh";
    static constexpr float kVipFadeSeconds = 0.3f;
    static constexpr float kVipScaleSeconds = 0.4f;
    static constexpr float kVipOpenStagger = 0.2f;
    static constexpr float kVipCloseStagger = 0.12f;
    static constexpr double kWhooshDelay = 0.1;
    static constexpr double kSyncEvery = 10;
    static constexpr int kVideoCash = 100;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void SetInAppPrices();
    void MegaPackButton(std::string_view placeHolder = {});
    void ElitePackButton(std::string_view placeHolder = {});
    void PowerUpsButton(std::string_view placeHolder = {});
    void NoAdsButton(std::string_view placeHolder = {});
    void Coins1000Button(std::string_view placeHolder = {});
    void Coins3000Button(std::string_view placeHolder = {});
    void Coins6000Button(std::string_view placeHolder = {});
    void VipPackButton(std::string_view placeHolder = {});
    void OpenVipPack();
    void CloseVipPack();
    void free50CoinsOnAd();
    void Free100CoinsOnAdSuccess();
    void ResetTimer();
    void SaveTimerState();
    void UpdateTimerText();
    void ScrollRectPositionSet();

    bool PurchaseSuccessful(std::string_view id) override;
    void PurchaseFailed(std::string_view id) override;
    engine::Sequence SyncPurchases() override;

    /// The countdown label for `secondsLeft`: minutes and seconds within the
    /// hour, two digits each (a full hour reads 00:00).
    static std::string TimerText(float secondsLeft);

protected:
    /// What differs between the two shops' grants of `grant` for `id`.
    virtual void AfterGrant(std::string_view id) { (void)id; }
    /// The countdown's start from "StartTime", or a new countdown.
    void SetUpTimer();

private:
    void Buy(const std::string& productId);
    /// The countdown's time left by the clock, from `startTime`.
    float SecondsLeft() const;
    void ShowPrice(const engine::Ref<engine::Text>& label, const std::string& productId);
    bool buttonsLocked_ = false;
    bool pricesShown_ = false;
};

/// The main menu's shop; the first live one is `instance`, which the level's
/// remove-ads button and the ad-break offer buy through.
class Shop : public ShopCommon {
public:
    static inline engine::SingleInstance<Shop> instance;

    void Awake() override;
    void OnDestroy() override;

protected:
    /// Remove-ads hides the menu's remove-ads panel where the menu is live.
    void AfterGrant(std::string_view id) override;
};
