/// @file PowerUpsScene.cpp
#include "scenes/PowerUpsScene.h"

#include <string>

#include "economy/PriceTag.h"
#include "level/GameManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ScaleConstraint.h"
#include "platform/engine/ui/RectTransform.h"
#include "powerups/PowerUps.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;

// Creates the PowerUps component and the widgets it drives, then hands the references over through
// its public fields. BuildPowerUps fills one entry per row of kPowerUpEntries and decorates the
// button it finds by name, then adds the tutorial pieces, the mode banners and the purchase
// dialog. The row number is the shared key: entries, pointers, buttons and the argument of
// UsePowerUp follow the same order. The level screen must already hold the bar, the game panel and
// the buy panel. Press handlers keep a Ref to the component and test it before each call, so a
// press after its end does nothing.
constexpr Color kDimmer{0, 0, 0, 0.6f};
constexpr Color kBanner{0.12f, 0.14f, 0.24f, 0.95f};
constexpr Color kLockShade{0.05f, 0.06f, 0.10f, 0.75f};
constexpr Color kHeader{0.98f, 0.58f, 0.16f, 1};
constexpr Color kHexaBG{0.30f, 0.36f, 0.58f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kBlue{0.22f, 0.52f, 0.95f, 1};
constexpr Color kRed{0.90f, 0.30f, 0.30f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kMuted{0.78f, 0.82f, 0.92f, 1};

// The bar's place, which the mode banners take over while the bar is hidden.
constexpr Vector2 kBarOffset{0, -850};
constexpr Vector2 kBarSize{900, 180};
constexpr Vector2 kDialogSize{820, 1080};

// Adds an image that takes no presses, so a picture lying on a button doesn't swallow the button's
// own.
engine::Image* Picture(std::string name, GameObject* parent, Vector2 at, Vector2 size, Color color,
                       std::string_view sprite) {
    engine::Image* image = AddImage(*Widget(std::move(name), parent, at, size), color, sprite);
    image->raycastTarget = false;
    return image;
}

/// The lock over a locked button and the coin with the price below it.
void DecorateButton(PowerUpData& entry, engine::Button& button, const PowerUpEntryData& data) {
    GameObject* object = &button.gameObject();
    const std::string name = data.name;
    // The lock starts visible and the coin hidden.
    entry.Image = Picture(name + "Lock", object, {0, 0}, {150, 150}, kLockShade, "lock");
    entry.coinImage = Picture(name + "Coin", object, {-28, -58}, {44, 44}, Color::white(), "coin");
    // The price is a child of the coin, so switching the coin off or on takes the price with it.
    engine::Text* price = Label(name + "Price", &entry.coinImage->gameObject(), {58, 0}, {90, 44},
                                std::to_string(data.price), 30, kGold, true);
    object->AddComponent<PriceTag>()->priceText = price;
    entry.coinImage->gameObject().SetActive(false);
    // The count badge is looked up by name on the button; if it or its text is absent, `CountText`
    // stays unset.
    if (GameObject* badge = object->FindChild(name + "Count"))
        if (GameObject* text = badge->FindChild(name + "CountText"))
            entry.CountText = text->GetComponent<engine::Text>();
}

/// A banner in the power-up bar's place while a mode runs, with its cancel.
GameObject* ModeBanner(std::string name, GameObject* gamePanel, std::string_view sprite,
                       std::string caption, PowerUps& powerUps) {
    GameObject* banner = Widget(name, gamePanel, kBarOffset, kBarSize);
    AddImage(*banner, kBanner);
    Picture(name + "Icon", banner, {-360, 0}, {110, 110}, Color::white(), sprite);
    Label(name + "Text", banner, {-20, 0}, {560, 150}, std::move(caption), 40, Color::white(),
          true);
    engine::Button* cancel =
        MakeButton(name + "Cancel", banner, {375, 0}, {110, 110}, kRed, "close");
    // The handler outlives this call, so it holds a Ref instead of the reference parameter.
    const Ref<PowerUps> owner(&powerUps);
    cancel->onClick.AddListener([owner] {
        if (owner) owner->ClosePowerUpDailouge();
    });
    banner->SetActive(false);
    return banner;
}

// Turns the plain buy panel of the level screen into the full dialog. Without the inner card it
// returns early and leaves the dialog's fields unset; a card that is there must have an Image,
// since its colour and sprite are copied.
void BuildDialog(const LevelScreen& ui, PowerUps& p) {
    GameObject* panel = ui.powerUpsBuyPanel;
    GameObject* card = panel->FindChild("PowerUpsBuyPanelInside");
    if (!card) return;
    engine::RectTransform::Of(*card).SetSizeDelta(kDialogSize);
    p.blackBG = panel->GetComponent<engine::Image>();
    // The dialog's frame (with its header and cross) is a child that keeps the
    // scale of the contents: when they shrink away after a purchase the whole
    // card shrinks with them instead of standing empty until it fades. The
    // card itself stays, clear, so it still takes the presses it always took.
    engine::Image* cardImage = card->GetComponent<engine::Image>();
    GameObject* frame = FullScreen("PowerUpsBuyPanelFrame", card);
    // First among the card's children means drawn first, so the title and the contents appear in
    // front of the frame.
    frame->transform().SetAsFirstSibling();
    // Copy the colour before the card's alpha is cleared below, or the frame would be invisible
    // too.
    p.buyPanelImage = AddImage(*frame, cardImage->color, cardImage->sprite);
    p.buyPanelImage->raycastTarget = false;
    cardImage->color.a = 0;

    // Flush with the card's upper edge: 465 plus half of 150 is 540, half the card's height of
    // 1080. A new dialog height needs a new offset here.
    GameObject* header = Widget("PowerUpHeader", frame, {0, 465}, {820, 150});
    p.headerImage = AddImage(*header, kHeader);
    p.powerUpNameText =
        Label("PowerUpNameText", header, {0, 0}, {600, 130}, "Hammer", 64, Color::white(), true);
    engine::Button* cross =
        MakeButton("PowerUpCrossButton", frame, {360, 480}, {96, 96}, kRed, "close");
    p.crossButton = &cross->gameObject();

    if (GameObject* title = card->FindChild("PowerUpsBuyTitle")) {
        engine::RectTransform::Of(*title).SetAnchoredPosition({0, 335});
        if (auto* text = title->GetComponent<engine::Text>()) text->fontSize = 46;
        p.powerUpsBuyTEXT = title;
    }
    GameObject* hexa = Widget("PowerUpHexaBG", card, {0, 125}, {310, 310});
    AddImage(*hexa, kHexaBG, "hexagon")->raycastTarget = false;
    p.hexaBG = hexa;
    // Ties the frame's scale to the hexagon, which stands for the contents; header and cross
    // follow as children of the frame.
    frame->AddComponent<engine::ScaleConstraint>()->source = hexa;
    p.powerUpImagePanel =
        Picture("PowerUpImage", card, {0, 125}, {210, 210}, Color::white(), "hammer");
    // Two bare position markers for the picture. The first shares the picture's own place at (0,
    // 125), so moving one means moving the other; the second is at the card's centre.
    p.initialPos = Widget("PowerUpImageRest", card, {0, 125}, {10, 10});
    p.powerUpStartingPos = Widget("PowerUpImageWait", card, {0, 0}, {10, 10});
    p.x1Text =
        &Label("PowerUpX1Text", card, {145, 20}, {120, 80}, "x1", 56, kGold, true)->gameObject();
    p.powerUpDescriptionText =
        Label("PowerUpDescriptionText", card, {0, -95}, {720, 130}, "", 40, kMuted);
    p.youWannaBuyText = &Label("YouWannaBuyText", card, {0, -215}, {720, 80},
                               "Do you want to buy one?", 44, Color::white(), true)
                             ->gameObject();

    engine::Button* buy =
        MakeButton("PowerUpBuyButton", card, {-185, -380}, {330, 140}, kGreen, "");
    // Priced as on the fail panel: the same pill, gold while the balance covers it.
    p.powerUpBuyText = AddPricePill(*buy, "PowerUpBuy", {0, 0}, "0");
    p.buyButton = &buy->gameObject();
    engine::Button* video =
        MakeButton("PowerUpRewardButton", card, {185, -380}, {330, 140}, kBlue, "");
    Picture("PowerUpRewardIcon", &video->gameObject(), {-90, 0}, {76, 76}, Color::white(), "video");
    Label("PowerUpRewardText", &video->gameObject(), {35, 0}, {180, 120}, "Free", 52,
          Color::white(), true);
    p.rewardedButton = &video->gameObject();

    // One Ref is copied into each of the three handlers, which leave the work to PowerUps.
    const Ref<PowerUps> owner(&p);
    cross->onClick.AddListener([owner] {
        if (owner) owner->ClosePowerUpBuyPanel();
    });
    buy->onClick.AddListener([owner] {
        if (owner) owner->PowerUpBuyButton();
    });
    video->onClick.AddListener([owner] {
        if (owner) owner->PowerUpRewardButton();
    });
}

}  // namespace

// The component is created first because the entries, handlers and banners below need it.
PowerUps* BuildPowerUps(const LevelScreen& ui, GameManager& gm) {
    auto* p = GameObject::Create("PowerUpsManager")->AddComponent<PowerUps>();
    gm.PowerUpss = p;
    const Ref<PowerUps> owner(p);

    GameObject* bar = ui.powerUps;
    engine::Button* buttons[3] = {};
    for (int k = 0; k < 3; ++k) {
        const PowerUpEntryData& data = kPowerUpEntries[k];
        PowerUpData entry;
        entry.Name = data.name;
        entry.Description = data.description;
        entry.Price = data.price;
        entry.UnlockAfterLevel = data.unlockAfterLevel;
        entry.LockSprite = "lock";
        entry.UnlockSprite = data.sprite;
        GameObject* object = bar->FindChild(std::string(data.name) + "Button");
        // A missing button gives null instead of stopping the build. Its entry is still added
        // without widgets, which keeps the later entries at their index.
        buttons[k] = object ? object->GetComponent<engine::Button>() : nullptr;
        if (buttons[k]) {
            DecorateButton(entry, *buttons[k], data);
            // `k` is captured by value, so each button keeps its own number after the loop has
            // moved on.
            buttons[k]->onClick.AddListener([owner, k] {
                if (owner) owner->UsePowerUp(k);
            });
        }
        // The entry is moved away here, so it must be complete by this point, including the
        // widgets DecorateButton filled in.
        p->powerUpsData.push_back(std::move(entry));

        // The unlock pointer: a hand above the button, over the dimmer.
        GameObject* pointer = Widget(std::string(data.name) + "Pointer", bar,
                                     {static_cast<float>(-280 + 280 * k), 190}, {120, 120});
        AddImage(*pointer, Color::white(), "hand")->raycastTarget = false;
        pointer->SetActive(false);
        p->pointers.emplace_back(pointer);
    }
    // The constants of PowerUps serve as indexes into both `buttons` and kPowerUpEntries, so
    // reordering the table means changing them as well.
    p->hammerPowerUpButton = buttons[PowerUps::kHammer];
    p->swipePowerUpButton = buttons[PowerUps::kSwipe];
    p->resetPowerUpoButton = buttons[PowerUps::kReset];
    p->hammerImage = kPowerUpEntries[PowerUps::kHammer].sprite;
    p->swipeImage = kPowerUpEntries[PowerUps::kSwipe].sprite;
    p->resetImage = kPowerUpEntries[PowerUps::kReset].sprite;
    // A bought power-up's picture flies to its own button.
    Ref<GameObject>* finals[3] = {&p->hammerFinalPos, &p->swipeFinalPos, &p->resetFinalPos};
    for (int k = 0; k < 3; ++k)
        if (buttons[k]) *finals[k] = &buttons[k]->gameObject();

    // The tutorial's dimmer covers everything but the power-up bar, which
    // is drawn after it.
    GameObject* dimmer = FullScreen("PowerUpTutorialBG", ui.gamePanel);
    AddImage(*dimmer, kDimmer);
    // Taking the bar's index pushes the bar one place on: with the bar at 4, the dimmer becomes 4
    // and the bar 5, and is drawn later. This relies on the bar being a child of the same game
    // panel.
    dimmer->transform().SetSiblingIndex(bar->transform().GetSiblingIndex());
    dimmer->SetActive(false);
    p->powerUpTutorialblackBG = dimmer;

    // The pointing hands that show where to tap on the board the first time.
    for (auto* hand : {&p->HammerPowerUpHandSign, &p->SwipePowerUpHandSign}) {
        // Both hands are made alike; comparing the address of the field picks the name.
        GameObject* sign =
            Widget(hand == &p->HammerPowerUpHandSign ? "HammerHandSign" : "SwipeHandSign",
                   ui.gamePanel, {0, 0}, {140, 140});
        AddImage(*sign, Color::white(), "hand")->raycastTarget = false;
        sign->SetActive(false);
        *hand = sign;
    }

    p->hammerModePanel =
        ModeBanner("HammerModePanel", ui.gamePanel, "hammer", "Tap a stack to smash it", *p);
    p->swipeModePanel = ModeBanner("SwipeModePanel", ui.gamePanel, "swipe",
                                   "Drag a stack to a free cell or onto another", *p);
    // The widgets to hide while a mode runs. The bar is among them because the banners appear in
    // its place.
    p->HideItmesList = {bar, &ui.freeCoinsButton->gameObject()};

    BuildDialog(ui, *p);
    return p;
}

}  // namespace scenes
