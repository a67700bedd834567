/// @file MainMenuScene.cpp
#include "scenes/MainMenuScene.h"

#include <string>

#include "board/ColourBlindMode.h"
#include "economy/CurrencyManager.h"
#include "economy/MovingCashMainMenuController.h"
#include "frontend/LoadingText.h"
#include "frontend/MainMenuController.h"
#include "frontend/Shop.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/ColourBlindSwitchUi.h"
#include "scenes/DailyBonusPanel.h"
#include "scenes/InternetNotice.h"
#include "scenes/IslandsPanel.h"
#include "scenes/MenuEffects.h"
#include "scenes/MonumentPictures.h"
#include "scenes/SceneSound.h"
#include "scenes/ShopPanel.h"
#include "scenes/SpinWheelPanel.h"
#include "scenes/SplashScene.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Channels run from 0 to 1 and the fourth is opacity, so kDimmer is black at 60% and the page
// still shows through it, while kBackground is solid.
constexpr Color kBackground{0.12f, 0.2f, 0.35f, 1};
constexpr Color kBarColor{0.08f, 0.12f, 0.22f, 0.95f};
constexpr Color kPanelColor{0.16f, 0.19f, 0.32f, 1};
constexpr Color kDimmer{0, 0, 0, 0.6f};
constexpr Color kGreen{0.25f, 0.72f, 0.35f, 1};
constexpr Color kBlue{0.22f, 0.52f, 0.95f, 1};
constexpr Color kOrange{0.98f, 0.58f, 0.16f, 1};
constexpr Color kRed{0.90f, 0.30f, 0.30f, 1};
constexpr Color kPurple{0.58f, 0.36f, 0.86f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kHighlight{1, 1, 1, 0.18f};
constexpr Color kSelector{1.0f, 0.80f, 0.20f, 0.55f};
/// The remove-ads price until the store answers with the localised one.
constexpr const char* kNoAdsPriceSceneText = "Buy";
constexpr const char* kNoVideoNotice =
    "No video right now. Check your internet or try again later.";

// Both tables share one index: 0 hammer, 1 swipe, 2 reset. The count labels, count icons, treasure
// selectors and pick handlers below follow the same order, so a change of order here must be made
// in all of them. The names also become object-name prefixes, as in "HammerCountIcon".
const char* const kPowerUpNames[] = {"Hammer", "Swipe", "Reset"};
const char* const kPowerUpSprites[] = {"hammer", "swipe", "reset"};

// The card starts at its parent's centre; a caller that wants it elsewhere moves it afterwards, as
// the shop does.
GameObject* Card(std::string name, GameObject* parent, Vector2 size) {
    GameObject* card = Widget(std::move(name), parent, {0, 0}, size);
    AddImage(*card, kPanelColor);
    return card;
}

/// A full-screen panel: a dimmed backdrop and a card on it, switched off.
GameObject* ModalPanel(const std::string& name, GameObject* parent, Vector2 cardSize,
                       engine::Image** backdrop = nullptr) {
    GameObject* panel = FullScreen(name, parent);
    engine::Image* dim = AddImage(*panel, kDimmer);
    if (backdrop) *backdrop = dim;
    // The card has to be the last child added here, because Inside finds it by position and not by
    // name.
    Card(name + "Inside", panel, cardSize);
    panel->SetActive(false);
    return panel;
}

// Returns the panel's last child, which is the card just after ModalPanel has run. PopIn in the
// menu effects looks the card up the same way once the scene is built, so titles and buttons go on
// the card; a later child put directly on the panel would be taken for it. The panel must have at
// least one child.
GameObject* Inside(GameObject* panel) {
    return panel->GetChild(panel->childCount() - 1);
}

// Hands the coin icon back through `coinIcon`, since the coin flights built much later need it as
// their destination. Positions are offsets from the parent's centre: the coin bar sits 340 left of
// the bar's centre, and the icon another 115 left of that.
void BuildTopBar(MainMenuController& menu, GameObject* page, GameObject*& coinIcon) {
    GameObject* bar = Widget("TopBar", page, {0, 880}, {1080, 160});
    AddImage(*bar, kBarColor);
    GameObject* coins = Widget("CoinBar", bar, {-340, 0}, {320, 96});
    AddImage(*coins, {0, 0, 0, 0.35f});
    coinIcon = Widget("CoinIcon", coins, {-115, 0}, {72, 72});
    AddImage(*coinIcon, Color::white(), "coin");
    menu.cashText = Label("CashText", coins, {35, 0}, {220, 84}, "0", 48, kGold, true);
    engine::Button* freeCoins =
        MakeButton("FreeCoinsButton", bar, {60, 0}, {110, 110}, kGreen, "coin");
    // The caption is made from the controller's own constant, so changing the reward there changes
    // the text on the button too.
    Label("FreeCoinsReward", &freeCoins->gameObject(), {0, -42}, {110, 36},
          "+" + std::to_string(MainMenuController::kFreeCoinsReward), 30, Color::white(), true);
    BindClick(freeCoins, menu, &MainMenuController::WatchAdFreeCoins);
    engine::Button* noAds =
        MakeButton("No_Ads_Btn_On_mainmenu", bar, {240, 0}, {110, 110}, kRed, "ads");
    menu.No_Ads_Btn_On_mainmenu = &noAds->gameObject();
    BindClick(noAds, menu, &MainMenuController::NoAdsBtnMain);
    BindClick(MakeButton("SettingsButton", bar, {440, 0}, {110, 110}, kBlue, "gear"), menu,
              &MainMenuController::SettingsButton);
}

// Fills `icons` in the order of kPowerUpNames; the treasure panel later uses these icons as the
// places its power-ups fly to.
void BuildPowerUpCounts(MainMenuController& menu, GameObject* page, GameObject* icons[3]) {
    GameObject* row = Widget("PowerUpCounts", page, {0, -330}, {760, 120});
    AddImage(*row, {0, 0, 0, 0.25f});
    // Pointers to the menu's three separately named fields let one loop assign them all.
    engine::Ref<engine::Text>* labels[] = {&menu.Hammer_Count_txt, &menu.Swipe_Count_txt,
                                           &menu.Rest_Count_txt};
    for (int k = 0; k < 3; ++k) {
        // Columns are centred at -250, 0 and 250. The icon goes 45 to the left and the count 50 to
        // the right, so the first pair lands at -295 and -200.
        const float x = static_cast<float>(-250 + 250 * k);
        icons[k] = Widget(std::string(kPowerUpNames[k]) + "CountIcon", row, {x - 45, 0}, {90, 90});
        AddImage(*icons[k], Color::white(), kPowerUpSprites[k]);
        *labels[k] = Label(std::string(kPowerUpNames[k]) + "CountText", row, {x + 50, 0}, {110, 90},
                           "0", 48, Color::white(), true);
    }
}

void BuildBottomBar(MainMenuController& menu, GameObject* canvas) {
    // Clear of the banner, which the services layer keeps at the bottom edge.
    GameObject* bar = Widget("BottomBar", canvas, {0, -760}, {1080, 170});
    AddImage(*bar, kBarColor);
    // Each row carries pointers to the menu's own references, so the loop below both builds a tab
    // and stores its button and its two looks in the controller.
    struct Tab {
        const char* name;
        float x;
        const char* sprite;
        engine::Ref<engine::GameObject>* active;
        engine::Ref<engine::GameObject>* inactive;
        engine::Ref<engine::Button>* button;
    };
    const Tab tabs[] = {
        {"HomeButton", -270, "home", &menu.homeActive, &menu.homeDeActive, &menu.homeButton},
        {"ShopButton", 270, "shop", &menu.shopActive, &menu.shopDeActive, &menu.shopButton},
    };
    for (const Tab& tab : tabs) {
        engine::Button* button =
            MakeButton(tab.name, bar, {tab.x, 0}, {300, 150}, {0, 0, 0, 0}, tab.sprite);
        // The two looks are full-size layers on the button. Neither is a raycast target, so a tap
        // passes through them to the button itself.
        GameObject* off = FullScreen(std::string(tab.name) + "DeActive", &button->gameObject());
        AddImage(*off, {0, 0, 0, 0})->raycastTarget = false;
        GameObject* on = FullScreen(std::string(tab.name) + "Active", &button->gameObject());
        AddImage(*on, kHighlight)->raycastTarget = false;
        *tab.active = on;
        *tab.inactive = off;
        *tab.button = button;
    }
    // Both bindings read buttons that the loop has just stored in the menu, so they have to come
    // after it.
    BindClick(menu.shopButton.get(), menu, &MainMenuController::ShopButton);
    // Home is the menu page itself: it takes the player out of the shop.
    BindClick(menu.homeButton.get(), menu, &MainMenuController::ShopPanelCrossButton);
}

void BuildSettingsPanel(MainMenuController& menu, SoundController& sound, GameObject* canvas) {
    engine::Image* backdrop = nullptr;
    // The dimmer is asked for here because the controller keeps the backdrop, the panel and the
    // card as separate references.
    GameObject* panel = ModalPanel("SettingsPanel", canvas, {760, 760}, &backdrop);
    GameObject* inside = Inside(panel);
    menu.settingsPanel = panel;
    menu.settingsInsidePanel = inside;
    menu.settingsBG = backdrop;
    Label("SettingsTitle", inside, {0, 270}, {600, 100}, "Settings", 64, Color::white(), true);
    BindClick(MakeButton("SettingsPanelCloseButton", inside, {320, 320}, {90, 90}, kRed, "close"),
              menu, &MainMenuController::SettingsPanelCloseButton);

    // The toggle is a member function of SoundController, so these switches act on the sound
    // controller directly and not through the menu.
    struct Switch {
        const char* name;
        const char* sprite;
        const char* caption;
        engine::Ref<engine::GameObject>* marker;
        void (SoundController::*toggle)();
    };
    const Switch switches[] = {
        {"VibrationButton", "vibration", "Vibration", &sound.vibrationOFF,
         &SoundController::setVibration},
        {"SoundButton", "sound", "Sound", &sound.soundOFF, &SoundController::setSound},
        {"MusicButton", "music", "Music", &sound.musicOFF, &SoundController::setMusic},
    };
    float x = -220;
    for (const Switch& s : switches) {
        engine::Button* button = MakeButton(s.name, inside, {x, 20}, {170, 170}, kBlue, s.sprite);
        // The "close" sprite laid over the button marks a setting that is off. It starts hidden,
        // its reference goes to the sound controller, and it lets taps through so the same button
        // can switch the setting back on.
        GameObject* off =
            Widget(std::string(s.name) + "Off", &button->gameObject(), {0, 0}, {170, 170});
        AddImage(*off, Color::white(), "close")->raycastTarget = false;
        off->SetActive(false);
        *s.marker = off;
        BindClick(button, sound, s.toggle);
        Label(std::string(s.name) + "Caption", inside, {x, -110}, {220, 60}, s.caption, 38,
              Color::white());
        // Three steps of 220 from -220 put the buttons at -220, 0 and 220, which keeps the row
        // centred on the card.
        x += 220;
    }
    BuildColourBlindSwitch(inside, {0, -250});
}

// Returns the empty area for the shop's rows. ModalPanel is not used here because the card must
// sit inside a full-screen inner panel: the card, the close button and the rows are all under
// `inside` and move as one when it slides.
GameObject* BuildShopPanel(MainMenuController& menu, GameObject* canvas) {
    engine::Image* backdrop = nullptr;
    GameObject* panel = FullScreen("ShopPanel", canvas);
    backdrop = AddImage(*panel, kDimmer);
    panel->SetActive(false);
    // The inner panel rests at the panel's centre; its card sits above the bottom bar.
    GameObject* inside = FullScreen("ShopPanelInside", panel);
    GameObject* card = Card("ShopCard", inside, {1000, 1400});
    // Raised by 60, the 1400-high card reaches down to 60 - 700 = -640. The bottom bar's top edge
    // is at -760 + 85 = -675, which leaves a gap of 35.
    engine::RectTransform::Of(*card).SetAnchoredPosition({0, 60});
    menu.shopPanel = panel;
    menu.shopInsidePanel = inside;
    menu.shopBG = backdrop;
    Label("ShopTitle", card, {0, 620}, {600, 100}, "Shop", 64, Color::white(), true);
    // The button belongs to the inner panel and not the card, so its height of 680 is the card's
    // 60 plus the title's 620, level with the title.
    BindClick(MakeButton("ShopPanelCrossButton", inside, {430, 680}, {90, 90}, kRed, "close"), menu,
              &MainMenuController::ShopPanelCrossButton);
    // The rows sit on the card, under its title, free-cash button included.
    return Widget("ShopContent", inside, {0, 60}, {960, 1300});
}

void BuildNoAdsPanel(MainMenuController& menu, GameObject* canvas) {
    GameObject* panel = ModalPanel("NoAdsPanel", canvas, {800, 700});
    GameObject* inside = Inside(panel);
    menu.NoAdsPanel = panel;
    Label("NoAdsTitle", inside, {0, 250}, {700, 100}, "Remove Ads", 64, Color::white(), true);
    AddImage(*Widget("NoAdsIcon", inside, {0, 80}, {180, 180}), Color::white(), "ads");
    Label("NoAdsText", inside, {0, -70}, {700, 80}, "Play without ad breaks", 42, Color::white());
    engine::Button* buy = MakeButton("NoAdsBuyButton", inside, {0, -220}, {420, 120}, kGreen, "");
    menu.No_Ads_Inapp_Price_Txt = Label("No_Ads_Inapp_Price_Txt", &buy->gameObject(), {0, 0},
                                        {420, 120}, kNoAdsPriceSceneText, 52, Color::white(), true);
    // The offer buys remove-ads through the menu's shop.
    buy->onClick.AddListener([shop = menu.shop] {
        // The listener copied menu.shop when it was added, so the shop must be built before this
        // panel. With no shop the tap does nothing.
        if (shop) shop->NoAdsButton();
    });
    BindClick(MakeButton("Close_No_Ads_Btn", inside, {350, 300}, {90, 90}, kRed, "close"), menu,
              &MainMenuController::Close_No_Ads_Btn);
}

// `targets` are the icons of the power-up counts row, in kPowerUpNames order; a picked power-up
// flies from its button here to its icon there.
void BuildTreasurePanel(MainMenuController& menu, GameObject* canvas,
                        GameObject* const targets[3]) {
    GameObject* panel = ModalPanel("Trasure_Panel", canvas, {860, 900});
    GameObject* inside = Inside(panel);
    menu.Trasure_Panel = panel;
    Label("TreasureTitle", inside, {0, 360}, {700, 100}, "Treasure Box", 64, Color::white(), true);
    Label("TreasureText", inside, {0, 250}, {760, 70}, "Pick a power-up and claim two", 40,
          Color::white());
    BindClick(MakeButton("Closetrasure_Btn", inside, {380, 400}, {90, 90}, kRed, "close"), menu,
              &MainMenuController::Closetrasure_Btn_Pressed);

    const char* selectorNames[] = {"selector_Hammer_btn", "selector_Move_btn", "selector_Rest_btn"};
    // Slot 1 is called Swipe in the shared tables but Move in the menu's fields and handlers, and
    // slot 2 is Reset in one and Rest in the other. The position in the arrays is what pairs them.
    engine::Ref<engine::GameObject>* selectors[] = {
        &menu.selector_Hammer_btn, &menu.selector_Move_btn, &menu.selector_Rest_btn};
    void (MainMenuController::*picks[])() = {&MainMenuController::hammer_Btn_Pressed,
                                             &MainMenuController::Move_Btn_Pressed,
                                             &MainMenuController::Reset_Btn_Pressed};
    engine::GameObject* choices[3] = {};
    for (int k = 0; k < 3; ++k) {
        const float x = static_cast<float>(-250 + 250 * k);
        // Made before its button and 30 larger, the selector lies underneath and shows as a rim 15
        // wide on each side. It starts hidden, so no choice is marked yet.
        GameObject* selector = Widget(selectorNames[k], inside, {x, 40}, {230, 230});
        AddImage(*selector, kSelector)->raycastTarget = false;
        selector->SetActive(false);
        *selectors[k] = selector;
        engine::Button* choice = MakeButton(std::string(kPowerUpNames[k]) + "TreasureButton",
                                            inside, {x, 40}, {200, 200}, kBlue, kPowerUpSprites[k]);
        choices[k] = &choice->gameObject();
        BindClick(choice, menu, picks[k]);
    }

    engine::Button* claim = MakeButton("ClaimButton", inside, {0, -250}, {460, 140}, kOrange, "");
    GameObject* look =
        Widget("Claim_btn_In_TreasureBox", &claim->gameObject(), {-150, 0}, {90, 90});
    // Both sprite names are kept in the menu so that the claim button's picture can be changed
    // later. They are set first because the image on the next lines starts from FreeBtn_Sprite.
    menu.FreeBtn_Sprite = "video";
    menu.coinsBtn_Sprite = "coin";
    menu.Claim_btn_In_TreasureBox = AddImage(*look, Color::white(), menu.FreeBtn_Sprite);
    menu.Claim_btn_In_TreasureBox->raycastTarget = false;
    Label("ClaimCaption", &claim->gameObject(), {60, 24}, {300, 60}, "Claim x2", 42, Color::white(),
          true);
    menu.coins_Amount_Txt = Label("coins_Amount_Txt", &claim->gameObject(), {60, -32}, {300, 50},
                                  "0", 36, Color::white(), true);
    // The coin amount goes with the coin look; the button starts with the video look, so the
    // amount starts hidden.
    menu.coins_Amount_Txt->gameObject().SetActive(false);
    BindClick(claim, menu, &MainMenuController::Claim_Btn_Pressed);

    for (int k = 0; k < 3; ++k) {
        PowerupsForTreausre flight;
        // A copy of the sprite name for the prefab's builder, which captures it by value because
        // it can run long after this loop has ended.
        const std::string sprite = kPowerUpSprites[k];
        flight.Moving_Prefab = {std::string(kPowerUpNames[k]) + "Flying",
                                [sprite](GameObject& root) {
                                    engine::RectTransform::Of(root).SetSizeDelta({110, 110});
                                    AddImage(root, Color::white(), sprite)->raycastTarget = false;
                                }};
        flight.StartPoinnt = choices[k];
        flight.Target = targets[k];
        // Entries are added in slot order, so entry 0 is the hammer, 1 the swipe and 2 the reset.
        menu.powerUps_For_Treasure.push_back(std::move(flight));
    }
}

/// Where the menu's other panels join the scene, one call each, in the
/// order their places were laid out.
void FillPlaces(MainMenuScreen& screen) {
    BuildMenuMonuments(screen);
    BuildIslandsPanel(screen);
    // These two panels take the pop-up layer and the page, so both must already be set in
    // `screen`.
    BuildSpinWheelPanel(screen.popUps, screen.page);
    BuildDailyBonusPanel(screen.popUps, screen.page);
}

}  // namespace

// Builds the scene from the back to the front, since objects made later under the same parent are
// drawn over earlier ones. The controllers come first because the builders store references in
// them, and `screen` collects the places that FillPlaces fills at the end.
void BuildMainMenuScene() {
    ColourBlindMode::ReadAtSceneStart();
    EnsurePersistentServices();  // a direct start runs as after the splash
    MainMenuScreen screen;
    GameObject* canvas = GameObject::Create("MainMenu Canvas");
    canvas->AddComponent<engine::Canvas>();
    screen.canvas = canvas;

    SoundController* sounds = BuildSceneSound();
    auto* cash = GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    auto* menu = GameObject::Create("MainMenuController")->AddComponent<MainMenuController>();
    screen.menu = menu;

    GameObject* page = FullScreen("MainMenuBackground", canvas);
    AddImage(*page, kBackground);
    screen.page = page;
    GameObject* coinIcon = nullptr;
    BuildTopBar(*menu, page, coinIcon);
    // The currency manager and the menu share one balance label. BuildTopBar creates it, so this
    // cannot come earlier.
    cash->coinText = menu->cashText;

    Label("MainMenuTitle", page, {0, 690}, {900, 140}, "Tilecairn", 104, Color::white(), true);
    // Only an empty place: making it now fixes its layer on the page, and its contents arrive in
    // FillPlaces.
    screen.monumentsPlace = Widget("MonumentsPlace", page, {0, 260}, {1000, 640});
    GameObject* icons[3] = {};
    BuildPowerUpCounts(*menu, page, icons);
    screen.islandButtonPlace = Widget("IslandButtonPlace", page, {-400, -480}, {180, 180});
    BindClick(MakeButton("TreasureButton", page, {400, -480}, {160, 160}, kPurple, "treasure"),
              *menu, &MainMenuController::trasure_Btn_Pressed);
    menu->levelNumberText =
        Label("LevelNumberText", page, {0, -450}, {520, 90}, "LEVEL.1", 60, Color::white(), true);
    BindClick(MakeButton("PlayButton", page, {0, -585}, {520, 150}, kGreen, "", "Play", 72), *menu,
              &MainMenuController::PlayButton);

    // The shop is a tab of the menu: it opens under the bottom bar, which
    // stays in reach to take the player home.
    screen.shopContent = BuildShopPanel(*menu, canvas);
    // Has to come before BuildNoAdsPanel, whose buy button copies this reference.
    menu->shop = BuildMenuShop(*screen.shopContent);
    BuildBottomBar(*menu, canvas);
    // This panel and the two after it are made later than the bottom bar, so they cover it, unlike
    // the shop.
    BuildSettingsPanel(*menu, *sounds, canvas);
    BuildNoAdsPanel(*menu, canvas);
    BuildTreasurePanel(*menu, canvas, icons);
    BuildInternetNotice();

    GameObject* notice = Widget("RewardedVideoTextPanel", canvas, {0, 0}, {900, 200});
    AddImage(*notice, {0, 0, 0, 0.85f});
    Label("RewardedVideoText", notice, {0, 0}, {860, 180}, kNoVideoNotice, 40, Color::white());
    notice->SetActive(false);
    menu->rewardedVideoTextPanel = notice;

    // The coin flights, above every panel.
    GameObject* flights = FullScreen("MovingCash", canvas);
    // Two flights of the same type share this object: this one carries coins to the top bar, the
    // other carries treasure power-ups. The menu keeps a reference to each, because a lookup by
    // type could not tell them apart.
    auto* coinFlight = flights->AddComponent<MovingCashMainMenuController>();
    coinFlight->destination = coinIcon;
    // The icon's parent is the CoinBar widget made in BuildTopBar.
    coinFlight->cashBar = coinIcon ? coinIcon->parent() : nullptr;
    coinFlight->movingCashParent = flights;
    menu->MovingCashMainMenuController = coinFlight;
    // No destination is set for this one; each entry in powerUps_For_Treasure names its own
    // target.
    auto* iconFlight = flights->AddComponent<MovingCashMainMenuController>();
    iconFlight->movingCashParent = flights;
    iconFlight->numberOfCoins = 3;
    menu->MOving_ForPowerups = iconFlight;

    // Created after the flights and before the loading screen, so pop-ups lie over the panels and
    // under the loading screen.
    screen.popUps = FullScreen(kMenuPopUpsName, canvas);

    GameObject* loading = FullScreen("LoadingScreen", canvas);
    AddImage(*loading, {0.07f, 0.08f, 0.14f, 1});
    engine::Text* label =
        Label("LoadingText", loading, {0, 0}, {600, 100}, "Loading", 60, Color::white(), true);
    loading->AddComponent<LoadingText>()->loadingText = label;
    loading->SetActive(false);
    menu->loadingScreen = loading;
    menu->loadingText = label;
    // The two colours differ only in opacity, so going from one to the other fades without
    // changing the tint.
    menu->transparent = {1, 1, 1, 0};
    menu->fullColor = Color::white();

    FillPlaces(screen);
    // Comes last because it finds the Play button by its name and reads the finished panels and
    // selectors from the menu. If "PlayButton" were renamed, the pulse would be skipped without an
    // error.
    BuildMenuEffects(screen);
}

}  // namespace scenes
