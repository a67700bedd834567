/// @file PowerUps.cpp
#include "powerups/PowerUps.h"

#include <utility>

#include "board/TileController.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderSpawner.h"
#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/prefs/PlayerPrefs.h"
#include "powerups/SwipePowerUpScript.h"
#include "services/Corvanta.h"

using engine::Ease;
using engine::GameObject;
using engine::Ref;

namespace {

// Scene parts may be left unset; an empty reference is passed over, so callers need no check of
// their own.
void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

GameManager* Level() {
    return GameManager::instance.get();
}

CurrencyManager* Cash() {
    return CurrencyManager::Instance.get();
}

// With no currency manager in the scene nothing counts as affordable, so a badge falls back to
// "Ad" and a purchase to the video.
bool CanAfford(int price) {
    const CurrencyManager* cash = Cash();
    return cash && cash->CanAfford(price);
}

// An unset marker yields a default vector instead of a null access, so the flight still runs to
// its end.
engine::Vector3 PositionOf(const Ref<GameObject>& marker) {
    return marker ? marker->transform().position() : engine::Vector3{};
}

}  // namespace

// Scene start -----------------------------------------------------------------

void PowerUps::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
    // The modes are shared flags: a level loaded while one was on (a fail, a
    // reload from the pause panel) must start without it.
    isUseHammer = false;
    isUseSwipe = false;
    isUseReset = false;
}

// The mode flags are process-wide and would outlive this component, leaving other code to see a
// mode with nobody to end it.
void PowerUps::OnDestroy() {
    instance.Release(this);
    isUseHammer = false;
    isUseSwipe = false;
}

void PowerUps::Start() {
    if (!mainCamera) mainCamera = engine::Camera::main();
    // The closing flight fades this image to 0; the scene's own alpha is kept here so that
    // powerUpsPanelReset can bring it back.
    if (blackBG) blackBGAlpha_ = blackBG->alpha();
    // The field's scene value serves as the default of the read, so a stored value wins and an
    // unset key leaves the field as the scene made it.
    hammerPref = Preferences::Get(IntPrefKey{Preferences::kHammerPref.name, hammerPref});
    swipePref = Preferences::Get(IntPrefKey{Preferences::kSwipePref.name, swipePref});
    resetPref = Preferences::Get(IntPrefKey{Preferences::kResetPref.name, resetPref});
    hammerHandPref =
        Preferences::Get(IntPrefKey{Preferences::kHammerHandPref.name, hammerHandPref});
    swipeHandPref = Preferences::Get(IntPrefKey{Preferences::kSwipeHandPref.name, swipeHandPref});

    const int level = Preferences::Instance().CurrentLevel();
    for (size_t k = 0; k < powerUpsData.size(); ++k) {
        PowerUpData& entry = powerUpsData[k];
        // The comparison is strict: with UnlockAfterLevel 5 the power-up is still locked on level
        // 5 and opens on level 6.
        entry.isUnlocked = entry.UnlockAfterLevel < level;
        if (entry.CountText)
            if (GameObject* badge = entry.CountText->gameObject().parent())
                badge->SetActive(entry.isUnlocked);
        if (entry.Image) entry.Image->gameObject().SetActive(!entry.isUnlocked);
    }
    // Runs once the unlock states are known, because the price coin depends on isUnlocked.
    for (size_t k = 0; k < powerUpsData.size(); ++k) SetPowerUpText(static_cast<int>(k));
}

// The entry's Name is the storage key, so renaming an entry in the scene would start its count
// afresh at kStartingCount. A number without an entry counts as 0.
int PowerUps::Count(int powerUpNumber) const {
    if (!Valid(powerUpNumber)) return 0;
    return Preferences::Get(
        IntPrefKey{powerUpsData[static_cast<size_t>(powerUpNumber)].Name, kStartingCount});
}

// Only stores: the badge keeps its old text until SetPowerUpText is called, and no lower bound is
// applied, so callers subtract only after a use that Count allowed.
void PowerUps::SetCount(int n, int count) {
    if (Valid(n)) Preferences::Set(IntPrefKey{powerUpsData[static_cast<size_t>(n)].Name, 0}, count);
}

engine::Button* PowerUps::ButtonOf(int n) const {
    switch (n) {
        case kHammer:
            return hammerPowerUpButton.get();
        case kSwipe:
            return swipePowerUpButton.get();
        case kReset:
            return resetPowerUpoButton.get();
        default:
            return nullptr;
    }
}

// The badge is a snapshot. With count 3 it reads "3" and the coin is hidden; with count 0 it reads
// "+" if the price can be paid at this moment, else "Ad". A later change of cash shows only after
// another call. A locked power-up never shows the coin.
void PowerUps::SetPowerUpText(int powerNumber) {
    if (!Valid(powerNumber)) return;
    PowerUpData& entry = powerUpsData[static_cast<size_t>(powerNumber)];
    const int count = Count(powerNumber);
    const bool soldOut = count <= 0;
    if (entry.CountText)
        entry.CountText->text =
            soldOut ? std::string(CanAfford(entry.Price) ? kBuyBadge : kWatchAdBadge)
                    : std::to_string(count);
    if (entry.coinImage) entry.coinImage->gameObject().SetActive(soldOut && entry.isUnlocked);
}

// Using ---------------------------------------------------------------------------

void PowerUps::UsePowerUp(int powerUpNumber) {
    // Done before any check, so even a press that is turned down below ends the tutorial and gives
    // the board its input back.
    DeActivatePowerUpTutorial();
    GameManager* gm = Level();
    // Modes do not nest: while the hammer or the swipe is on, each further press is ignored until
    // that mode ends.
    if (!Valid(powerUpNumber) || !gm || isUseHammer || isUseSwipe) return;
    if (!powerUpsData[static_cast<size_t>(powerUpNumber)].isUnlocked || !gm->checkPoweruse())
        return;
    const int count = Count(powerUpNumber);
    if (count > 0) {
        switch (powerUpNumber) {
            case kReset: {
                // A reset replaces the stacks still on offer; with none there
                // it would replace nothing, so it costs nothing.
                TilesHolderSpawner* offer = gm->tileHolderSpawner.get();
                if (!offer || offer->offeredTileHolders().empty()) return;
                // The reset is charged at once, since its effect is immediate. The hammer and the
                // swipe below only switch their mode on and are charged when a strike or a move
                // completes.
                isUseReset = true;
                offer->ResetTileHolders();
                SetCount(kReset, count - 1);
                SetPowerUpText(kReset);
                return;
            }
            case kSwipe:
                isUseSwipe = true;
                // Must precede ShowOrHide, which hides exactly the collected components and later
                // shows the same ones again.
                CollectDragComponents();
                // The hand appears once per player: the field covers this scene and the stored key
                // covers later ones.
                if (swipeHandPref == 0) {
                    swipeHandPref = 1;
                    Preferences::Set(Preferences::kSwipeHandPref, 1);
                    SwipeHandPowerUpTutorial();
                }
                // Gives each board stack the script that makes it draggable. Offered stacks are
                // switched off and get none. A stack from the previous swipe may still carry its
                // script while it waits for its check, and must not get a second one.
                for (TilesHolder* stack :
                     engine::Engine::Current().world().FindObjectsOfType<TilesHolder>())
                    if (stack->enabled() && !stack->gameObject().GetComponent<SwipePowerUpScript>())
                        stack->gameObject().AddComponent<SwipePowerUpScript>();
                // The flag has to be on by now, because ShowOrHide picks the mode banner from it.
                ShowOrHide(false);
                return;
            default:
                isUseHammer = true;
                // Forgets a press left from an earlier hammer mode, so a release alone cannot
                // strike.
                hammerPress_.reset();
                CollectDragComponents();
                if (hammerHandPref == 0) {
                    hammerHandPref = 1;
                    Preferences::Set(Preferences::kHammerHandPref, 1);
                    HammerPowerUpTutorial();
                }
                ShowOrHide(false);
                return;
        }
    }
    // Reached only when none is left. The old choice is dropped first; PrepareBuy then flags the
    // item it accepts.
    SetFlags(-1);
    const PowerUpData& entry = powerUpsData[static_cast<size_t>(powerUpNumber)];
    if (powerUpNameText) powerUpNameText->text = entry.Name;
    if (powerUpDescriptionText) powerUpDescriptionText->text = entry.Description;
    BuyPowerUp(powerUpNumber);
}

void PowerUps::CollectDragComponents() {
    tileContoller.clear();
    // A stack dropped a moment ago still carries its drag component until its
    // check starts, but it stands on the board now and stays visible.
    for (TileController* drag :
         engine::Engine::Current().world().FindObjectsOfType<TileController>())
        if (!drag->dropped()) tileContoller.emplace_back(drag);
}

// False hides the interface and shows the banner of whichever mode flag is on; true brings the
// interface back and hides both banners. Callers set the flags first when a mode starts and clear
// them first when it ends.
void PowerUps::ShowOrHide(bool isShow) {
    for (const auto& item : HideItmesList) Show(item, isShow);
    // A collected component may have been destroyed while the mode ran, so each reference is
    // tested again.
    for (const auto& drag : tileContoller)
        if (drag) drag->gameObject().SetActive(isShow);
    Show(hammerModePanel, !isShow && isUseHammer);
    Show(swipeModePanel, !isShow && isUseSwipe);
}

// Called by the moving stack's script in CompleteMove. The scripts are not removed here:
// CompleteMove has already destroyed the others, and its own must live on until the stack's
// delayed check.
void PowerUps::AfterUseSwipe() {
    isUseSwipe = false;
    SetCount(kSwipe, Count(kSwipe) - 1);
    SetPowerUpText(kSwipe);
    ShowOrHide(true);
}

// Also the way Update ends a mode on a win, a fail or a pause. No count changes here, because the
// charge is made only when a strike or a move completes.
void PowerUps::ClosePowerUpDailouge() {
    isUseHammer = false;
    hammerPress_.reset();
    if (isUseSwipe) {
        isUseSwipe = false;
        // Destroying a script while its stack is held makes its OnDestroy undo the preview and
        // slide the stack back.
        RemoveSwipeComponents();
    }
    ShowOrHide(true);
    Show(HammerPowerUpHandSign, false);
    Show(SwipePowerUpHandSign, false);
}

// A script that has completed its move is spared: it still owes its stack the delayed check and
// destroys itself afterwards.
void PowerUps::RemoveSwipeComponents() {
    for (SwipePowerUpScript* swipeScript :
         engine::Engine::Current().world().FindObjectsOfType<SwipePowerUpScript>(true))
        if (!swipeScript->moved()) engine::Destroy(swipeScript);
}

// Every frame -------------------------------------------------------------------

void PowerUps::Update() {
    if (!isUseHammer && !isUseSwipe) return;
    const GameManager* gm = Level();
    // A mode never outlasts the play it belongs to.
    if (!gm || gm->win || gm->fail || gm->pause) {
        ClosePowerUpDailouge();
        return;
    }
    const engine::Input& input = engine::Input::Current();
    // The hand goes away only when a board stack is pressed; a press elsewhere leaves the hint in
    // place.
    if (isUseSwipe && input.GetPointerDown() && StackUnderPointer())
        Show(SwipePowerUpHandSign, false);
    if (isUseHammer) HammerStep();
}

// Only the object the ray reports is looked at, so a stack hidden behind another collider is not
// found. The camera is looked up again if the reference has gone empty.
TilesHolder* PowerUps::StackUnderPointer() {
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return nullptr;
    const engine::Ray ray =
        mainCamera->ScreenPointToRay(engine::Input::Current().pointerPosition());
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, engine::kAllLayers))
        return nullptr;
    TilesHolder* stack = hit.collider->gameObject().GetComponent<TilesHolder>();
    // Only stacks standing on the board: an offered stack is switched off.
    return stack && stack->enabled() ? stack : nullptr;
}

// A strike spans a press and a release on the same stack. Pressing stack A and releasing over
// stack B does nothing and leaves the mode on for another try. Both halves are tested in turn, so
// a quick tap whose press and release fall in one frame still works.
void PowerUps::HammerStep() {
    const engine::Input& input = engine::Input::Current();
    // The strike needs a tap on one stack: a press elsewhere that turns the
    // board and ends over a stack, or a press on the interface, is no strike.
    if (input.GetPointerDown())
        hammerPress_ = input.IsPointerOverUI() ? nullptr : StackUnderPointer();
    if (!input.GetPointerUp()) return;
    // The press is taken out whatever follows, so one press can serve only one release. A stack
    // destroyed in between leaves the reference empty and the strike is dropped.
    const Ref<TilesHolder> pressed = std::exchange(hammerPress_, {});
    if (!pressed || input.IsPointerOverUI()) return;
    TilesHolder* stack = StackUnderPointer();
    if (!stack || stack != pressed.get()) return;
    // Turned off before ShowOrHide(true), and before UseHammer runs, so code reached from the
    // strike already sees the mode as over.
    isUseHammer = false;
    // The count is read afresh, so power-ups granted while the mode was on are kept.
    SetCount(kHammer, Count(kHammer) - 1);
    stack->UseHammer();
    SetPowerUpText(kHammer);
    ShowOrHide(true);
    Show(HammerPowerUpHandSign, false);
}

// Tutorials -------------------------------------------------------------------------

void PowerUps::DeActivatePowerUpTutorial() {
    if (GameManager* gm = Level()) gm->touchActive = true;
    Show(powerUpTutorialblackBG, false);
    for (const auto& pointer : pointers) Show(pointer, false);
    for (int n = 0; n < 3; ++n)
        if (engine::Button* button = ButtonOf(n)) button->interactable = true;
}

// Picks the field and the stored key that belong together, then marks both as shown before
// anything appears, so leaving the scene during the tutorial does not bring it back. The state
// lasts until UsePowerUp calls DeActivatePowerUpTutorial.
void PowerUps::PowerUpsTutorialActivate(int powerUpNumber) {
    int* flag = nullptr;
    IntPrefKey key{};
    switch (powerUpNumber) {
        case kHammer:
            flag = &hammerPref;
            key = Preferences::kHammerPref;
            break;
        case kSwipe:
            flag = &swipePref;
            key = Preferences::kSwipePref;
            break;
        case kReset:
            flag = &resetPref;
            key = Preferences::kResetPref;
            break;
        default:
            return;
    }
    if (*flag != 0) return;
    *flag = 1;
    Preferences::Set(key, 1);
    // The list of pointers may be shorter than the list of power-ups; the rest of the tutorial
    // then runs without one.
    if (powerUpNumber < static_cast<int>(pointers.size()))
        Show(pointers[static_cast<size_t>(powerUpNumber)], true);
    Show(powerUpTutorialblackBG, true);
    // All three buttons are switched off and the taught one is switched on again, so it is the
    // only power-up button that can be pressed.
    for (int n = 0; n < 3; ++n)
        if (engine::Button* button = ButtonOf(n)) button->interactable = false;
    if (engine::Button* button = ButtonOf(powerUpNumber)) button->interactable = true;
    if (GameManager* gm = Level()) gm->touchActive = false;
}

// Applies the same strict level test as Start. Power-ups whose pointer was shown before return at
// their flag, so only newly unlocked ones have an effect.
void PowerUps::ActivateUnlockedTutorials() {
    const int level = Preferences::Instance().CurrentLevel();
    for (size_t k = 0; k < powerUpsData.size(); ++k)
        if (powerUpsData[k].UnlockAfterLevel < level) PowerUpsTutorialActivate(static_cast<int>(k));
}

// Places the hand over a cell taken from the game manager by going from world to screen to canvas
// units. Without a hand, a cell or a camera nothing is shown.
void PowerUps::ShowHand(const Ref<GameObject>& hand) {
    GameManager* gm = Level();
    GameObject* cell = gm ? gm->GettingRandomSpawnedTile() : nullptr;
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!hand || !cell || !mainCamera) return;
    const engine::Vector3 screen = mainCamera->WorldToScreenPoint(cell->transform().position());
    const engine::Vector2 canvas =
        engine::CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
    hand->SetActive(true);
    // A widget's world position reads as canvas units.
    hand->transform().SetPosition({canvas.x, canvas.y, 0});
}

void PowerUps::HammerPowerUpTutorial() {
    ShowHand(HammerPowerUpHandSign);
}

void PowerUps::SwipeHandPowerUpTutorial() {
    ShowHand(SwipePowerUpHandSign);
}

// Purchase ------------------------------------------------------------------------

void PowerUps::BuyPowerUp(int powerUpNum) {
    switch (powerUpNum) {
        case kHammer:
            HammerPowerUpBuy();
            break;
        case kSwipe:
            SwipePowerUpBuy();
            break;
        case kReset:
            ResetPowerUpBuy();
            break;
        default:
            break;
    }
}

void PowerUps::HammerPowerUpBuy() {
    PrepareBuy(kHammer, hammerImage);
}

void PowerUps::SwipePowerUpBuy() {
    PrepareBuy(kSwipe, swipeImage);
}

void PowerUps::ResetPowerUpBuy() {
    PrepareBuy(kReset, resetImage);
}

// Refused while a purchase is completing, because the dialog's parts are then in flight and its
// item must not change.
void PowerUps::PrepareBuy(int n, const std::string& picture) {
    if (!Valid(n) || completing_) return;
    // Set before the affordability branch, since PowerUpRewardButton learns its item from the
    // flags.
    SetFlags(n);
    const int price = powerUpsData[static_cast<size_t>(n)].Price;
    if (powerUpImagePanel) powerUpImagePanel->sprite = picture;
    if (powerUpBuyText) powerUpBuyText->text = std::to_string(price);
    if (buyButton)
        if (auto* button = buyButton->GetComponent<engine::Button>()) button->interactable = true;
    if (!CanAfford(price)) {
        // No dialog: the video is asked for at once, and nothing stays
        // chosen once it has been asked for.
        PowerUpRewardButton();
        // Clearing at once is harmless to the reward: the video's callback holds its own copy of
        // the number.
        SetFlags(-1);
        return;
    }
    // Set only when the dialog is used. On the video path above it keeps its earlier value, so the
    // reward does not take this item for an open dialog.
    dialogItem_ = n;
    if (GameManager* gm = Level()) Show(gm->powerUpsBuyPanel, true);
}

// At most one flag ends up true; any number outside the three, such as -1, clears them all.
void PowerUps::SetFlags(int n) {
    hammer = n == kHammer;
    swipe = n == kSwipe;
    reset = n == kReset;
}

// Gives -1 when no flag is set, which Valid rejects, so the dialog's buttons then do nothing.
int PowerUps::FlaggedItem() const {
    if (hammer) return kHammer;
    if (swipe) return kSwipe;
    if (reset) return kReset;
    return -1;
}

// The remembered item is not enough: the panel must also be active, as a closing flight makes
// sense only for a dialog on screen.
bool PowerUps::DialogOpenFor(int n) const {
    const GameManager* gm = Level();
    return dialogItem_ == n && gm && gm->powerUpsBuyPanel && gm->powerUpsBuyPanel->activeSelf();
}

void PowerUps::SetDialogButtonsInteractable(bool on) {
    for (const auto* object : {&buyButton, &rewardedButton})
        if (*object)
            if (auto* button = (*object)->GetComponent<engine::Button>()) button->interactable = on;
}

void PowerUps::PowerUpBuyButton() {
    if (completing_) return;
    // The dialog keeps its item until it closes: a press after the shop
    // or a failed video buys what the dialog still shows.
    const int n = FlaggedItem();
    if (!Valid(n)) return;
    const int price = powerUpsData[static_cast<size_t>(n)].Price;
    CurrencyManager* cash = Cash();
    if (!cash || !cash->CanAfford(price)) {
        // Too little cash opens the shop and leaves the flags alone, so the same button can
        // complete the purchase afterwards.
        if (GameManager* gm = Level()) Show(gm->shopPanel, true);
        return;
    }
    {
        // The cash and the power-up are stored together or not at all.
        engine::PrefsBatch batch;
        // Leaving here skips the Commit below. The price is taken first, and only a successful
        // payment adds to the count.
        if (!cash->SpendCash(price)) return;
        SetCount(n, Count(n) + 1);
        batch.Commit();
    }
    // The badge is left as it is for now; it changes when the picture lands on the button.
    CompletePurchaseInDialog(n);
}

// The item number is copied into the callback because the flags may be cleared, or point to
// another item, by the time the video ends.
void PowerUps::PowerUpRewardButton() {
    if (completing_) return;
    const int n = FlaggedItem();
    Corvanta* services = Corvanta::Instance();
    if (!Valid(n) || !services) return;
    const Ref<PowerUps> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Selection2,
        [self, n] {
            if (self) self->PowerUpRewarded(n);
        },
        nullptr);
}

// The count is stored before the dialog is considered, so the reward never depends on what is on
// screen. A reward that arrives during a running flight is still counted but starts no second
// flight; it only refreshes the badge.
void PowerUps::PowerUpRewarded(int powerUpNumber) {
    if (!Valid(powerUpNumber)) return;
    SetCount(powerUpNumber, Count(powerUpNumber) + 1);
    if (DialogOpenFor(powerUpNumber) && !completing_)
        CompletePurchaseInDialog(powerUpNumber);
    else
        SetPowerUpText(powerUpNumber);
}

void PowerUps::CompletePurchaseInDialog(int n) {
    // From here until powerUpsPanelReset the buy, video and cross handlers all return early, so
    // one purchase cannot be paid twice or closed halfway.
    completing_ = true;
    Show(crossButton, false);
    SetDialogButtonsInteractable(false);
    // Real time keeps the one-second wait independent of the game clock.
    Invoke([this, n] { PowerUpAnimation(n); }, kPurchaseFlightDelay, engine::TimeMode::Realtime);
}

// The steps are defined last to first because each captures the one that follows it. They run as:
// parts shrink, panel fades while the picture moves to its waiting place, backdrop fades, picture
// flies to the button, land. Four steps of 0.5 seconds make 2 seconds, or 3 counted from the
// purchase. A missing image skips its step and goes straight to the next.
void PowerUps::PowerUpAnimation(int powerUpNumber) {
    switch (powerUpNumber) {
        case kHammer:
            finalPos = hammerFinalPos;
            break;
        case kSwipe:
            finalPos = swipeFinalPos;
            break;
        default:
            finalPos = resetFinalPos;
            break;
    }
    const Ref<PowerUps> self(this);
    const int n = powerUpNumber;
    // The end of the chain on each path where the component still exists. The panel is closed
    // before it is reset, so the player does not see its parts jump back.
    auto land = [self, n] {
        if (!self) return;
        if (self->powerUpImagePanel) self->powerUpImagePanel->gameObject().SetActive(false);
        self->SetPowerUpText(n);
        if (GameManager* gm = Level()) Show(gm->powerUpsBuyPanel, false);
        self->powerUpsPanelReset();
    };
    auto toButton = [self, land] {
        if (!self || !self->powerUpImagePanel) return land();
        engine::DOMove(self->powerUpImagePanel->transform(), PositionOf(self->finalPos),
                       kFlightStepSeconds)
            .SetEase(Ease::InOutSine)
            .OnComplete(land);
    };
    auto dimmerAway = [self, toButton] {
        if (!self || !self->blackBG) return toButton();
        engine::DOFade(*self->blackBG, 0, kFlightStepSeconds)
            .SetEase(Ease::OutBack)
            .OnComplete(toButton);
    };
    auto panelAway = [self, dimmerAway] {
        if (!self) return;
        for (const auto* image : {&self->buyPanelImage, &self->headerImage})
            if (*image) engine::DOFade(**image, 0, kFlightStepSeconds).SetEase(Ease::OutBack);
        if (!self->powerUpImagePanel) return dimmerAway();
        engine::DOMove(self->powerUpImagePanel->transform(), PositionOf(self->powerUpStartingPos),
                       kFlightStepSeconds)
            .SetEase(Ease::InOutSine)
            .OnComplete(dimmerAway);
    };
    // The parts shrink together for the same time, so following the last tween created is enough
    // to know that all are done.
    engine::Tween last;
    const Ref<GameObject> description =
        powerUpDescriptionText ? Ref<GameObject>(&powerUpDescriptionText->gameObject()) : nullptr;
    for (const Ref<GameObject>& part :
         {description, rewardedButton, hexaBG, powerUpsBuyTEXT, youWannaBuyText, x1Text, buyButton})
        if (part)
            last = engine::DOScale(part->transform(), 0, kFlightStepSeconds).SetEase(Ease::OutBack);
    // With none of the parts set there is no tween to wait for, and the chain is started by hand;
    // otherwise the dialog would stay locked.
    if (last)
        last.OnComplete(panelAway);
    else
        panelAway();
}

// Undoes each change the purchase and its flight made: scales, alphas, the picture's place and
// visibility, the cross and the buttons. The list of parts must match the one in PowerUpAnimation,
// or a part would stay shrunk.
void PowerUps::powerUpsPanelReset() {
    constexpr float kAtOnce = 0.001f;
    Show(crossButton, true);
    const Ref<GameObject> description =
        powerUpDescriptionText ? Ref<GameObject>(&powerUpDescriptionText->gameObject()) : nullptr;
    for (const Ref<GameObject>& part :
         {description, rewardedButton, hexaBG, powerUpsBuyTEXT, youWannaBuyText, x1Text, buyButton})
        if (part) engine::DOScale(part->transform(), 1, kAtOnce);
    if (headerImage) engine::DOFade(*headerImage, 1, kAtOnce);
    if (buyPanelImage) engine::DOFade(*buyPanelImage, 1, kAtOnce);
    // The dialog's backdrop comes back as the scene made it, so the next
    // purchase dims the board again.
    if (blackBG) engine::DOFade(*blackBG, blackBGAlpha_, kAtOnce);
    if (powerUpImagePanel) {
        engine::DOMove(powerUpImagePanel->transform(), PositionOf(initialPos), kAtOnce);
        powerUpImagePanel->gameObject().SetActive(true);
    }
    // Lifts the lock last set in CompletePurchaseInDialog; only now can a new purchase begin.
    completing_ = false;
    dialogItem_ = -1;
    SetFlags(-1);
    SetDialogButtonsInteractable(true);
}

void PowerUps::ClosePowerUpBuyPanel() {
    // A completing purchase closes the dialog itself when the picture lands.
    if (completing_) return;
    if (GameManager* gm = Level()) Show(gm->powerUpsBuyPanel, false);
    dialogItem_ = -1;
    SetFlags(-1);
}

// Skips the dialog. Payment and count are committed first, so UsePowerUp finds at least one in
// stock and does not turn to the purchase path. If it declines, for example because a mode is on,
// the bought one stays in the count.
void PowerUps::BuyPower(int powerUpNumber) {
    CurrencyManager* cash = Cash();
    if (!Valid(powerUpNumber) || !cash) return;
    {
        engine::PrefsBatch batch;
        if (!cash->SpendCash(powerUpsData[static_cast<size_t>(powerUpNumber)].Price)) return;
        SetCount(powerUpNumber, Count(powerUpNumber) + 1);
        batch.Commit();
    }
    UsePowerUp(powerUpNumber);
}
