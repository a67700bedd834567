/// @file MainMenuController.cpp
#include "frontend/MainMenuController.h"

#include <charconv>
#include <string>

#include "analytics/byteBrewConfig.h"
#include "economy/CurrencyManager.h"
#include "economy/MovingCashMainMenuController.h"
#include "economy/Preferences.h"
#include "frontend/InAppPurchaser.h"
#include "frontend/Shop.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/tween/UiTweens.h"
#include "powerups/PowerUpInventory.h"
#include "services/Corvanta.h"

using engine::Ref;

namespace {

// Runs the menu screen: button handlers switch panels, refresh labels and change stored values,
// with delayed work scheduled through Invoke on real time. Start copies the stored cash and level
// into this object before filling the labels, which show those copies. In the treasure box a
// selection sets Item_No, and the claim reads it, pays by cash or by video, and both ways end in
// Reward_Complete. Scene references are tested before they are dereferenced, so a scene may leave
// some of them unset.
bool ActiveInHierarchy(const Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Does nothing for an unset reference, which lets callers pass optional scene objects without a
// test of their own.
void Show(const Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void MainMenuController::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void MainMenuController::OnDestroy() {
    instance.Release(this);
}

void MainMenuController::OnEnable() {
    // Scheduled on enabling rather than in Start, so a menu that is switched off and on again
    // looks the price up again.
    Invoke([this] { InitializePrice(); }, kNoAdsPriceDelay, engine::TimeMode::Realtime);
}

void MainMenuController::Start() {
    // A menu has no quality levels to pick from; only the frame rate matters.
    engine::Time::SetTargetFrameRate(kFrameRate);

    // The value the scene gave currentCash goes in as the key's default, so it stays in force when
    // no cash has been stored yet.
    currentCash = Preferences::Get(IntPrefKey{Preferences::kCash.name, currentCash});
    levelNumber = Preferences::Instance().CurrentLevel();
    // Both label updates read the fields, so they have to come after the two reads above.
    UpdateLevelNumberText();
    UpdateCashText();

    // ShopButton sets the same prices on opening, so a player who opens the shop within these four
    // seconds does not depend on this timer.
    Invoke([this] { SetInAppPricesAfterDelay(); }, kStorePricesDelay, engine::TimeMode::Realtime);

    Show(homeActive, true);
    Show(shopActive, false);

    if (Corvanta* services = Corvanta::Instance())
        services->initCorvanta(sdk::AdmobAdPosition::Bottom, sdk::MaxBannerPosition::BottomCenter,
                               false);

    // With no live config the flag falls back to the default written in GeneralData, so the start
    // never waits for a remote answer.
    const byteBrewConfig* remote = byteBrewConfig::Instance.get();
    const bool direct = remote ? remote->GeneralData.Direct_GamePlay_On_Start
                               : GeneralData{}.Direct_GamePlay_On_Start;
    // A first-time player goes straight into the tutorial level.
    if (direct && levelNumber <= 0) PlayButton();

    // Still reached after the automatic PlayButton, which only schedules the scene load for a
    // second later; the menu behind the loading screen is filled in either way.
    LoadProgress();
    update_Powerups_Amount_Text();
}

// Labels ---------------------------------------------------------------------------

void MainMenuController::UpdateLevelNumberText() {
    // Level 0 reads "TUTORIAL"; level 7 reads "LEVEL.7".
    if (!levelNumberText) return;
    levelNumberText->text = levelNumber == 0
                                ? std::string(kTutorialLabel)
                                : std::string(kLevelPrefix) + std::to_string(levelNumber);
}

// Shows this object's copy, not the live balance, so currentCash has to be refreshed before the
// call, as Start and FreeCoins do.
void MainMenuController::UpdateCashText() {
    if (cashText) cashText->text = std::to_string(currentCash);
}

// Play -----------------------------------------------------------------------------

void MainMenuController::PlayButton() {
    // One tap loads the level once; a second tap while loading does nothing.
    if (playing_) return;
    // Nothing sets this back to false, so one menu object starts at most one load, whether the
    // call came from a tap or from Start.
    playing_ = true;
    if (loadingText) {
        engine::DOColor(*loadingText, transparent, kLoadingClearSeconds);
    }
    ClickSound();
    if (loadingText)
        engine::DOColor(*loadingText, fullColor, kLoadingFadeInSeconds)
            .SetEase(engine::Ease::InOutQuad);
    Show(loadingScreen, true);
    // The one-second wait outlasts the half-second fade-in, which leaves the label time to reach
    // full colour before loading begins. The callback captures nothing, so it does not depend on
    // this object's fields.
    Invoke(
        [] {
            engine::Engine::Current().scenes().LoadSceneAsync(GameManager::kGameSceneBuildIndex);
        },
        kPlayDelay, engine::TimeMode::Realtime);
}

// Settings and shop panels -----------------------------------------------------------

void MainMenuController::ClickSound() {
    if (SoundController::instance) SoundController::instance->ClickSound();
}

// Static, with the owner passed in, because Invoke needs a component to run on. The sound
// controller is looked up when the timer fires, not when it is set, so one that is absent by then
// just means silence.
void MainMenuController::PanelSoundAfter(engine::Component& owner, double seconds) {
    owner.Invoke(
        [] {
            if (SoundController::instance) SoundController::instance->NewTile2();
        },
        seconds, engine::TimeMode::Realtime);
}

void MainMenuController::OpenPanel(const Ref<engine::GameObject>& panel,
                                   const Ref<engine::GameObject>& inside,
                                   const Ref<engine::Image>& backdrop, float closedY) {
    // The close paths leave the inner panel off-screen (and the settings
    // backdrop faded out); opening brings both back the way they left.
    Show(panel, true);
    if (inside) {
        // The running move is killed before the position is read and set; otherwise a slide still
        // on its way out would go on pulling the panel down against the new one. Only y is
        // replaced, so the panel keeps its own x and z. Settings, for example, starts at y -1637
        // and reaches 0 in half a second.
        engine::Transform& t = inside->transform();
        engine::DOKill(t);
        engine::Vector3 at = t.localPosition();
        at.y = closedY;
        t.SetLocalPosition(at);
        engine::DOLocalMoveY(t, 0, kPanelSlideSeconds).SetEase(engine::Ease::InOutExpo);
    }
    if (backdrop) {
        // The backdrop's identity picks the slot that remembers its full alpha. Any backdrop other
        // than settingsBG uses the shop's slot, so a third panel would need a slot of its own.
        float& full = backdrop == settingsBG ? settingsBackdropAlpha_ : shopBackdropAlpha_;
        // A negative slot means the alpha has not been read yet. It is read at the first opening
        // only, because later the image may be faded out or halfway: with a scene alpha of 0.6,
        // the close leaves 0, and the next opening must still fade up to 0.6.
        if (full < 0) full = backdrop->alpha();
        engine::DOKill(*backdrop);
        backdrop->SetAlpha(0);
        engine::DOFade(*backdrop, full, kBackdropFadeSeconds).SetEase(engine::Ease::InOutQuad);
    }
}

void MainMenuController::SettingsButton() {
    // The panel stays active while it slides and fades out, so the activity test alone would
    // refuse a reopening in that time; the closing flag lets it through.
    if (ActiveInHierarchy(settingsPanel) && !settingsClosing_) return;
    // Cleared before OpenPanel runs, so that a close callback which still arrives finds the flag
    // down and leaves the reopened panel visible.
    settingsClosing_ = false;
    ClickSound();
    OpenPanel(settingsPanel, settingsInsidePanel, settingsBG, kSettingsClosedY);
    PanelSoundAfter(*this, kPanelOpenSoundDelay);
}

void MainMenuController::SettingsPanelCloseButton() {
    if (!ActiveInHierarchy(settingsPanel) || settingsClosing_) return;
    // Stays set through the slide and the fade that follows it, about one second together, so
    // further close taps in that time are ignored.
    settingsClosing_ = true;
    ClickSound();
    PanelSoundAfter(*this, kPanelCloseSoundDelay);
    auto hide = [this] {
        if (!settingsClosing_) return;  // opened again on the way out
        settingsClosing_ = false;
        Show(settingsPanel, false);
    };
    // Runs when the slide has ended. The else branch serves both a missing backdrop and a panel
    // reopened meanwhile; hide checks the flag again and does nothing in the second case.
    auto fade = [this, hide] {
        if (settingsBG && settingsClosing_)
            engine::DOFade(*settingsBG, 0, kBackdropFadeSeconds)
                .SetEase(engine::Ease::InOutQuad)
                .OnComplete(hide);
        else
            hide();
    };
    // A close straight after the open takes over from the opening motion.
    if (settingsBG) engine::DOKill(*settingsBG);
    if (settingsInsidePanel) engine::DOKill(settingsInsidePanel->transform());
    if (settingsInsidePanel)
        engine::DOLocalMoveY(settingsInsidePanel->transform(), kSettingsClosedY, kPanelSlideSeconds)
            .SetEase(engine::Ease::InOutExpo)
            .OnComplete(fade);
    else
        fade();
}

void MainMenuController::SetBottomBarInteractable(bool on) {
    if (shopButton) shopButton->interactable = on;
    if (homeButton) homeButton->interactable = on;
}

void MainMenuController::UnlockBottomBarLater() {
    // Each button has its own timer and its own test, so a scene with only one of the two still
    // gets that one unlocked.
    Invoke(
        [this] {
            if (shopButton) shopButton->interactable = true;
        },
        kBottomBarLock, engine::TimeMode::Realtime);
    Invoke(
        [this] {
            if (homeButton) homeButton->interactable = true;
        },
        kBottomBarLock, engine::TimeMode::Realtime);
}

void MainMenuController::ShopButton() {
    // There is no closing flag as for the settings: the panel stays active during its half-second
    // slide out, so a tap in that time is refused. The bar lock set by the close is longer than
    // that slide.
    if (ActiveInHierarchy(shopPanel)) return;
    SetBottomBarInteractable(false);
    ClickSound();
    Show(homeActive, false);
    Show(shopActive, true);
    OpenPanel(shopPanel, shopInsidePanel, shopBG, kShopClosedY);
    // Sets the prices at once despite the name; the delay belongs to the timer in Start.
    SetInAppPricesAfterDelay();
    PanelSoundAfter(*this, kPanelOpenSoundDelay);
    UnlockBottomBarLater();
}

void MainMenuController::ShopPanelCrossButton() {
    if (!ActiveInHierarchy(shopPanel)) return;
    ClickSound();
    SetBottomBarInteractable(false);
    Show(homeActive, true);
    Show(shopActive, false);
    PanelSoundAfter(*this, kPanelCloseSoundDelay);
    // The panel is switched off first, so the jump back to the origin is not seen. The next
    // OpenPanel moves y to the closed position again, while x and z stay at the zero given here.
    auto hide = [this] {
        Show(shopPanel, false);
        if (shopInsidePanel) shopInsidePanel->transform().SetLocalPosition(engine::Vector3::zero());
    };
    // Only stops an opening fade; no fade-out follows as in the settings close, and the next
    // OpenPanel starts the backdrop from alpha 0 anyway.
    if (shopBG) engine::DOKill(*shopBG);
    if (shopInsidePanel) engine::DOKill(shopInsidePanel->transform());
    if (shopInsidePanel)
        engine::DOLocalMoveY(shopInsidePanel->transform(), kShopClosedY, kPanelSlideSeconds)
            .SetEase(engine::Ease::InOutExpo)
            .OnComplete(hide);
    else
        hide();
    UnlockBottomBarLater();
}

// Remove-ads offer -------------------------------------------------------------------

void MainMenuController::NoAdsBtnMain() {
    ClickSound();
    Show(NoAdsPanel, true);
}

void MainMenuController::Close_No_Ads_Btn() {
    ClickSound();
    Show(NoAdsPanel, false);
}

void MainMenuController::NoAdsBtnMainClosed() {
    Close_No_Ads_Btn();
}

void MainMenuController::InitializePrice() {
    // Until the store answers (or where it lists no remove-ads product) the
    // label keeps its scene text. Whoever has removed the ads never sees
    // the offer again, store or not.
    if (InAppPurchaser* purchaser = InAppPurchaser::instance.get();
        purchaser && InAppPurchaser::IsInitialized() && No_Ads_Inapp_Price_Txt)
        if (const std::string price = purchaser->GetNoAdPrice(); !price.empty())
            No_Ads_Inapp_Price_Txt->text = price;
    const Corvanta* services = Corvanta::Instance();
    // Only ever hides the button; nothing here shows it again.
    if (services && services->areAdsRemoved()) Show(No_Ads_Btn_On_mainmenu, false);
}

void MainMenuController::SetInAppPricesAfterDelay() {
    if (shop) shop->SetInAppPrices();
}

// Free cash ------------------------------------------------------------------------

void MainMenuController::WatchAdFreeCoins() {
    Corvanta* services = Corvanta::Instance();
    if (!services) {
        engine::Log::Info(kNoServicesLog);
        return;
    }
    // The reward arrives after the video, when this menu may be gone, so the callback holds a
    // handle and tests it instead of using a bare this.
    Ref<MainMenuController> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self] {
            if (self) self->FreeCoins();
        },
        nullptr);
}

void MainMenuController::FreeCoins() {
    // Through the balance's owner, so the store gets the live balance plus
    // the reward, never a copy read when the menu opened.
    if (CurrencyManager* cash = CurrencyManager::Instance.get()) {
        cash->CreditCash(kFreeCoinsReward);
        // Shown at once: a later count-up starts from here, not from before.
        cash->currentValue = cash->endValue = cash->currentCash;
        cash->UpdateCashText();
        currentCash = cash->currentCash;
    } else {
        // With no live manager the reward goes through the static grant. The stored total is read
        // afterwards, since reading it first would show the cash without the 50.
        CurrencyManager::GrantCash(kFreeCoinsReward);
        currentCash = Preferences::Get(Preferences::kCash);
    }
    UpdateCashText();
}

// Power-up counts ----------------------------------------------------------------------

void MainMenuController::UpdatePowerUpValues(int hammer, int swipe, int reset) {
    PowerUpInventory::Add(hammer, swipe, reset);
    update_Powerups_Amount_Text();
}

void MainMenuController::update_Powerups_Amount_Text() {
    const auto counts = PowerUpInventory::Counts();
    // Label k shows counts[k], so this order must match that of PowerUpInventory::Counts. The loop
    // runs to counts.size(), so a further kind of power-up needs a further label here.
    const Ref<engine::Text>* labels[] = {&Hammer_Count_txt, &Swipe_Count_txt, &Rest_Count_txt};
    for (size_t k = 0; k < counts.size(); ++k)
        if (*labels[k]) (*labels[k])->text = std::to_string(counts[k]);
}

// Treasure box -------------------------------------------------------------------------

void MainMenuController::trasure_Btn_Pressed() {
    ClickSound();
    Show(Trasure_Panel, true);
}

void MainMenuController::Closetrasure_Btn_Pressed() {
    ClickSound();
    Show(Trasure_Panel, false);
}

void MainMenuController::SelectTreasure(int item, const Ref<engine::GameObject>& selector) {
    ClickSound();
    Item_No = item;
    EnableDisableSelector(selector ? selector->name() : std::string());
    // The live balance is preferred; the stored one serves only when no manager exists.
    const int cash = CurrencyManager::Instance ? CurrencyManager::Instance->currentCash
                                               : Preferences::Get(Preferences::kCash);
    // The second argument chooses the video look. With 160 cash, Move (150) shows its price, while
    // Reset (200) shows the video look. The hammer has no cash price and falls to the default,
    // which is video whatever the balance.
    switch (item) {
        case MoveItem:
            Check_ForCoins(kMovePrice, cash < kMovePrice);
            break;
        case ResetItem:
            Check_ForCoins(kResetPrice, cash < kResetPrice);
            break;
        default:
            Check_ForCoins(0, true);
            break;
    }
}

void MainMenuController::hammer_Btn_Pressed() {
    SelectTreasure(HammerItem, selector_Hammer_btn);
}

void MainMenuController::Move_Btn_Pressed() {
    SelectTreasure(MoveItem, selector_Move_btn);
}

void MainMenuController::Reset_Btn_Pressed() {
    SelectTreasure(ResetItem, selector_Rest_btn);
}

void MainMenuController::EnableDisableSelector(std::string_view Name) {
    // Selection goes by object name, so the three selectors need different names in the scene; two
    // with the same name would light up together.
    for (const auto* selector : {&selector_Hammer_btn, &selector_Move_btn, &selector_Rest_btn})
        if (*selector) (*selector)->SetActive((*selector)->name() == Name);
}

void MainMenuController::Check_ForCoins(int amount, bool isreward) {
    if (Claim_btn_In_TreasureBox)
        Claim_btn_In_TreasureBox->sprite = isreward ? FreeBtn_Sprite : coinsBtn_Sprite;
    if (!coins_Amount_Txt) return;
    // In video mode the label is hidden and its text left as it was, so the 0 passed for the
    // hammer is never displayed.
    coins_Amount_Txt->gameObject().SetActive(!isreward);
    if (!isreward) coins_Amount_Txt->text = std::to_string(amount);
}

void MainMenuController::Claim_Btn_Pressed() {
    ClickSound();
    CurrencyManager* cash = CurrencyManager::Instance.get();
    // False without a live manager, which sends the claim to the video path and guarantees that
    // ClaimForCash is entered only when there is a manager to dereference.
    const auto affords = [cash](int price) { return cash && cash->CanAfford(price); };
    // The cash is looked at again here: it may have changed since the
    // selection showed its price.
    switch (Item_No) {
        case ResetItem:
            if (affords(kResetPrice)) return ClaimForCash(kResetPrice);
            return ClaimForVideo();
        case MoveItem:
            if (affords(kMovePrice)) return ClaimForCash(kMovePrice);
            return ClaimForVideo();
        case HammerItem:
            return ClaimForVideo();
        // Reached while nothing is selected (Item_No is 0): the tap only clicks.
        default:
            return;
    }
}

// Relies on its caller having found a live CurrencyManager, as Claim_Btn_Pressed does through
// affords. A refused spend ends here with nothing granted.
void MainMenuController::ClaimForCash(int price) {
    // The spend and the grant are two writes until the store takes them as
    // one batch; the spend goes first, so a kill between them never leaves
    // a free power-up.
    if (!CurrencyManager::Instance->SpendCash(price)) return;
    Reward_Complete();
}

void MainMenuController::ClaimForVideo() {
    Corvanta* services = Corvanta::Instance();
    if (!services) return;
    Ref<MainMenuController> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self] {
            if (self) self->Reward_Complete();
        },
        [self] {
            if (self) self->RewardedVideoFailedCallBack();
        });
}

void MainMenuController::Reward_Complete() {
    // Lets only 1 to 3 through. The index below depends on it: 0 minus 1 would wrap to a huge
    // size_t. Item_No is read now, not when the claim was pressed, so after a video the item
    // selected at this moment is granted.
    if (Item_No < HammerItem || Item_No > ResetItem) return;
    const int n = Item_No;
    // One of the three amounts is 2 and the others 0; Move, for example, adds (0, 2, 0).
    UpdatePowerUpValues(n == HammerItem ? kTreasureAmount : 0, n == MoveItem ? kTreasureAmount : 0,
                        n == ResetItem ? kTreasureAmount : 0);
    // Items count from 1 and flights from 0, so the scene has to list the flights as hammer, move,
    // reset. The power-up has already been added above, so a missing flight costs only the
    // animation.
    const size_t entry = static_cast<size_t>(n - 1);
    if (MOving_ForPowerups && entry < powerUps_For_Treasure.size()) {
        const PowerupsForTreausre& flight = powerUps_For_Treasure[entry];
        // The icon and both end points are set before SpawnCoins because the one flight object is
        // shared by all three items and would otherwise keep the previous claim's values.
        MOving_ForPowerups->coinPrefab = flight.Moving_Prefab;
        MOving_ForPowerups->startPosition = flight.StartPoinnt;
        MOving_ForPowerups->destination = flight.Target;
        MOving_ForPowerups->SpawnCoins(kTreasureFlightCash);
    }
    Invoke([this] { Show(Trasure_Panel, false); }, kTreasureCloseDelay, engine::TimeMode::Realtime);
}

void MainMenuController::RewardedVideoFailedCallBack() {
    engine::Log::Info(kNoVideoLog);
    Show(rewardedVideoTextPanel, true);
    Invoke([this] { DeactiveRVPanel(); }, kNoVideoNoticeSeconds, engine::TimeMode::Realtime);
}

void MainMenuController::DeactiveRVPanel() {
    Show(rewardedVideoTextPanel, false);
}

// Monuments ---------------------------------------------------------------------------

std::vector<int> MainMenuController::ParseProgress(std::string_view progress) {
    // Starts as three zeros and always keeps that size, which is what lets LoadProgress index 0 to
    // 2 without a check.
    std::vector<int> counts(3, 0);
    size_t k = 0;
    while (k < counts.size() && !progress.empty()) {
        const size_t comma = progress.find(',');
        const std::string_view entry = progress.substr(0, comma);
        int value = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        // The whole entry must be a number: "2a", " 2" and a value too large for int all leave the
        // 0 in place. k advances regardless, so a bad entry does not shift the later ones: "2,x,1"
        // gives 2, 0, 1.
        if (error == std::errc{} && end == entry.data() + entry.size()) counts[k] = value;
        ++k;
        // The last entry has no comma after it; without this exit, npos + 1 would wrap to 0 and
        // the same entry would be read again for the next monument.
        if (comma == std::string_view::npos) break;
        progress.remove_prefix(comma + 1);
    }
    return counts;
}

void MainMenuController::LoadProgress() {
    const std::vector<int> counts = ParseProgress(Preferences::Get(StringPrefKey{ProgressKey, ""}));
    // The stored order is fixed by these indices: statue, clock tower, bridge.
    SetActiveMonument(countryMonuments.statueOfLiberty, counts[0]);
    SetActiveMonument(countryMonuments.clockTower, counts[1]);
    SetActiveMonument(countryMonuments.goldenBridge, counts[2]);
}

void MainMenuController::SetActiveMonument(
    const std::vector<Ref<engine::GameObject>>& monumentArray, int upgradeCountOfStatute) {
    // A count that matches no index hides every look: with three looks, both 3 and -1 leave the
    // monument invisible. Unset elements are skipped, but they still take up their index.
    for (size_t k = 0; k < monumentArray.size(); ++k)
        if (monumentArray[k])
            monumentArray[k]->SetActive(static_cast<int>(k) == upgradeCountOfStatute);
}

void MainMenuController::OnSlidervalueChange() {
    if (monumentSlider) sliderValue = monumentSlider->value();
}

void MainMenuController::OnSliderValueUp() {
    if (!monumentSlider) return;
    sliderValue = monumentSlider->value();
    monumentSlider->SetValue(sliderValue);
}
