/// @file PowerUps.h
/// The gameplay scene's power-ups: the hammer (0), the swipe (1) and the
/// reset (2). Unlocks by level, stored counts and their badges, the one-time
/// pointer and hand tutorials, the purchase dialog (cash or rewarded video),
/// and the hammer and swipe modes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "powerups/PowerUpData.h"

class TileController;
class TilesHolder;

class PowerUps : public engine::Component {
public:
    /// The scene's power-ups; set when the component is created.
    static inline engine::SingleInstance<PowerUps> instance;
    /// The hammer or swipe mode is on; reset was used in this level. Every
    /// new scene starts with all three off.
    static inline engine::ProcessWide<bool> isUseHammer{false};
    static inline engine::ProcessWide<bool> isUseSwipe{false};
    static inline engine::ProcessWide<bool> isUseReset{false};

    static constexpr int kHammer = 0;
    static constexpr int kSwipe = 1;
    static constexpr int kReset = 2;
    /// A new player has one of each.
    static constexpr int kStartingCount = 1;
    static constexpr std::string_view kWatchAdBadge = "Ad";
    static constexpr std::string_view kBuyBadge = "+";
    /// Real seconds between a purchase and the picture's flight to its button.
    static constexpr double kPurchaseFlightDelay = 1.0;
    static constexpr float kFlightStepSeconds = 0.5f;

    /// Which power-up the purchase dialog is about (at most one is set; they
    /// stay set until the dialog closes).
    bool hammer = false;
    bool swipe = false;
    bool reset = false;
    /// Indexed by power-up number.
    std::vector<PowerUpData> powerUpsData;
    /// 1 once that power-up's unlock pointer was shown.
    int hammerPref = 0, swipePref = 0, resetPref = 0;
    /// 1 once that power-up's pointing hand was shown.
    int hammerHandPref = 0, swipeHandPref = 0;
    engine::Ref<engine::Button> hammerPowerUpButton, swipePowerUpButton, resetPowerUpoButton;
    /// The unlock pointer of each power-up, by number.
    std::vector<engine::Ref<engine::GameObject>> pointers;
    engine::Ref<engine::GameObject> powerUpTutorialblackBG;
    engine::Ref<engine::GameObject> HammerPowerUpHandSign, SwipePowerUpHandSign;
    engine::Ref<engine::Camera> mainCamera;
    /// Interface hidden while the hammer or swipe mode runs.
    std::vector<engine::Ref<engine::GameObject>> HideItmesList;
    /// The offered stacks' drag components, collected when a mode starts.
    std::vector<engine::Ref<TileController>> tileContoller;
    /// The mode banners with their cancel control, shown while the mode runs.
    engine::Ref<engine::GameObject> hammerModePanel, swipeModePanel;

    // The purchase dialog.
    engine::Ref<engine::Image> powerUpImagePanel;
    /// Sprites shown in `powerUpImagePanel`.
    std::string hammerImage, swipeImage, resetImage;
    engine::Ref<engine::Text> powerUpBuyText, powerUpNameText, powerUpDescriptionText;
    engine::Ref<engine::GameObject> powerUpsBuyTEXT, crossButton, youWannaBuyText, x1Text,
        buyButton, hexaBG, rewardedButton;
    engine::Ref<engine::Image> buyPanelImage, headerImage, blackBG;
    /// Where the picture waits during the closing flight, and where it rests
    /// in the dialog.
    engine::Ref<engine::GameObject> powerUpStartingPos, initialPos;
    /// The buttons the picture flies to; `finalPos` is the one in use.
    engine::Ref<engine::GameObject> hammerFinalPos, swipeFinalPos, resetFinalPos, finalPos;
    engine::RaycastHit hit;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// A power-up button: uses the power-up, or offers to buy one when none
    /// is left. Ends a tutorial pointer first.
    void UsePowerUp(int powerUpNumber);
    /// Shows power-up `powerUpNumber`'s unlock pointer the first time only;
    /// the board takes no input until the player presses that button.
    void PowerUpsTutorialActivate(int powerUpNumber);
    /// Every unlocked power-up's pointer, in order (the end of the intro).
    void ActivateUnlockedTutorials();
    void DeActivatePowerUpTutorial();
    /// The count on the button, or "+" (buy for cash) / "Ad" (watch a video).
    void SetPowerUpText(int powerNumber);

    // Purchase.
    void BuyPowerUp(int powerUpNum);
    void HammerPowerUpBuy();
    void SwipePowerUpBuy();
    void ResetPowerUpBuy();
    /// The dialog's buy button: pays the price in cash, or opens the shop.
    void PowerUpBuyButton();
    /// The dialog's video button (and the dialog-less path when the player
    /// cannot afford the price): one power-up for a watched video.
    void PowerUpRewardButton();
    /// The video for `powerUpNumber` was watched to the end.
    void PowerUpRewarded(int powerUpNumber);
    /// The picture flies from the closing dialog to its button.
    void PowerUpAnimation(int powerUpNumber);
    void powerUpsPanelReset();
    /// The dialog's cross: closes it; nothing is bought.
    void ClosePowerUpBuyPanel();
    /// Buys one for cash and uses it at once.
    void BuyPower(int powerUpNumber);

    // Modes.
    void ShowOrHide(bool isShow);
    /// A swipe move was completed.
    void AfterUseSwipe();
    /// The modes' cancel control; nothing is used.
    void ClosePowerUpDailouge();
    void HammerPowerUpTutorial();
    void SwipeHandPowerUpTutorial();

    /// Stored count of `powerUpNumber` (1 when never stored).
    int Count(int powerUpNumber) const;
    /// The power-up the open dialog shows, or −1.
    int dialogItem() const { return dialogItem_; }
    /// A purchase is completing: the dialog's buttons wait for its flight.
    bool purchaseCompleting() const { return completing_; }

private:
    bool Valid(int n) const { return n >= 0 && n < static_cast<int>(powerUpsData.size()); }
    void SetCount(int n, int count);
    engine::Button* ButtonOf(int n) const;
    /// Prepares the dialog for `n` and opens it, or asks for the video at once
    /// when the player cannot afford it.
    void PrepareBuy(int n, const std::string& picture);
    /// The item the dialog is about (the flags in their order; hammer when
    /// none is set).
    int FlaggedItem() const;
    void SetFlags(int n);
    bool DialogOpenFor(int n) const;
    void SetDialogButtonsInteractable(bool on);
    /// A purchase of `n` went through while its dialog was open.
    void CompletePurchaseInDialog(int n);
    void CollectDragComponents();
    void ShowHand(const engine::Ref<engine::GameObject>& hand);
    void HammerStep();
    TilesHolder* StackUnderPointer();
    void RemoveSwipeComponents();

    int dialogItem_ = -1;
    bool completing_ = false;
    /// The board stack the pointer went down on in the hammer mode.
    engine::Ref<TilesHolder> hammerPress_;
    float blackBGAlpha_ = 1;
};
