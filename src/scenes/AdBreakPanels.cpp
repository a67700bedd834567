/// @file AdBreakPanels.cpp
#include "scenes/AdBreakPanels.h"

#include "frontend/InAppPurchaser.h"
#include "frontend/ShopMainMenu.h"
#include "level/AdBreakHandler.h"
#include "level/GameManager.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kCardColor{0.10f, 0.12f, 0.22f, 0.94f};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kBlue{0.22f, 0.52f, 0.95f, 1};
constexpr Color kGrey{0.45f, 0.47f, 0.55f, 1};

/// A card under the goal bar, clear of the board and the offer: the
/// player keeps playing while it counts down, so it lets every press through.
GameObject* BuildCountdownCard(GameObject* canvas, AdBreakHandler& handler) {
    GameObject* card = Widget(kAdBreakPanelName, canvas, {0, 640}, {640, 170});
    // The group covers the title and the number along with the card, so no image or label below
    // needs its own press setting.
    card->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    AddImage(*card, kCardColor);
    Label("AdBreakTitle", card, {-90, 0}, {420, 120}, "Ad break in", 48, Color::white(), true);
    // The handler keeps this label so it can change the number later; "5" is just the text the
    // label is built with.
    handler.countdownText =
        Label(kAdBreakCountdownName, card, {200, 0}, {140, 140}, "5", 96, kGold, true);
    card->SetActive(false);
    return card;
}

// The three listeners capture the handler by reference, so it must live for as long as these
// buttons can be pressed.
GameObject* BuildRemoveAdsDialog(GameObject* canvas, AdBreakHandler& handler) {
    GameObject* dialog = FullScreen(kAdBreakDialogName, canvas);
    AddImage(*dialog, {0, 0, 0, 0.6f});
    GameObject* card = Widget("AdBreakDialogInside", dialog, {0, 0}, {820, 760});
    AddImage(*card, {0.16f, 0.19f, 0.32f, 1});
    Label("AdBreakDialogTitle", card, {0, 250}, {700, 100}, "Time for an ad", 60, Color::white(),
          true);
    Label("AdBreakDialogText", card, {0, 130}, {700, 120}, "Play on without any ads?", 40);
    MakeButton(kAdBreakRemoveAdsButtonName, card, {0, -40}, {520, 130}, kGreen, "", "Remove ads")
        ->onClick.AddListener([&handler] { handler.i_Dont_Like_Ads(); });
    MakeButton(kILikeAdsButtonName, card, {0, -220}, {520, 120}, kBlue, "", "I like ads")
        ->onClick.AddListener([&handler] { handler.i_Like_Ads_btn_Pressed(); });
    // With an 820 by 760 card, the 90-unit button centred at (350, 320) ends at 395 and 365, which
    // is 15 units inside the right and top edges.
    MakeButton(kAdBreakDialogCloseName, card, {350, 320}, {90, 90}, kGrey, "", "X", 48)
        ->onClick.AddListener([&handler] { handler.CloseAdBreakDialog(); });
    dialog->SetActive(false);
    return dialog;
}

}  // namespace

// The handler is made first because both builders need it: the card stores its countdown label
// there and the dialog's buttons call into it. It sits on an object of its own, so hiding either
// panel leaves the handler's object active.
AdBreakHandler* BuildAdBreak(GameObject* canvas) {
    auto* handler = GameObject::Create("AdBreakHandler")->AddComponent<AdBreakHandler>();
    handler->adBreakPanel = BuildCountdownCard(canvas, *handler);
    handler->adBreakPanel_With_Inapps = BuildRemoveAdsDialog(canvas, *handler);
    // The offer buys remove-ads through the level's shop, opened or not.
    handler->startNoAdsPurchase = [](std::string_view place) {
        // The shop is looked up on each call, not when the panels are built, so one that appears
        // later is still found. The level manager's shop comes first, then the shop's own
        // instance.
        GameManager* gm = GameManager::instance.get();
        ShopMainMenu* shop =
            gm && gm->shopMainMenu ? gm->shopMainMenu.get() : ShopMainMenu::instance.get();
        // False tells the caller that there was no shop to ask. True means the request was passed
        // on, not that the purchase went through.
        if (!shop) return false;
        shop->NoAdsButton(place);
        return true;
    };
    handler->noAdsPurchaseInProgress = [] { return InAppPurchaser::PurchaseInProgress(); };
    return handler;
}

}  // namespace scenes
