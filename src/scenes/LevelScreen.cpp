/// @file LevelScreen.cpp
#include "scenes/LevelScreen.h"

#include <string>
#include <tuple>
#include <utility>

#include "economy/PriceTag.h"
#include "level/GameManager.h"
#include "level/TargetPanelAnimation.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/EffectTemplates.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kBarColor{0.12f, 0.14f, 0.24f, 0.92f};
constexpr Color kPanelColor{0.16f, 0.19f, 0.32f, 1};
constexpr Color kDimmer{0, 0, 0, 0.6f};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kOrange{0.98f, 0.58f, 0.16f, 1};
constexpr Color kBlue{0.22f, 0.52f, 0.95f, 1};
constexpr Color kRed{0.90f, 0.30f, 0.30f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kMuted{0.78f, 0.82f, 0.92f, 1};

/// Seconds between the intro card's reveal steps: the board is ready about
/// 5 + 2 x this after the level starts.
constexpr float kIntroAnimationDelay = 0.5f;
/// Canvas units between the slash of the goal counter and the numbers beside it.
constexpr float kGoalSlashGap = 20.f;
constexpr engine::Vector2 kPriceButtonSize{560, 130};
/// Where the goal icon sits on the intro card.
constexpr Vector2 kCardGoalIcon{-110, -60};

/// A full-screen panel with a dimmer and a centred card; returns the card.
GameObject* ModalPanel(std::string name, GameObject* canvas, GameObject*& panel, Vector2 cardSize,
                       engine::Image** dimmer = nullptr) {
    panel = FullScreen(name, canvas);
    engine::Image* dim = AddImage(*panel, kDimmer);
    if (dimmer) *dimmer = dim;
    GameObject* card = Widget(name + "Inside", panel, {0, 0}, cardSize);
    AddImage(*card, kPanelColor);
    panel->SetActive(false);
    return card;
}

void BuildTopBar(LevelScreen& s) {
    GameObject* bar = Widget("TopBar", s.gamePanel, {0, 880}, {1080, 160});
    AddImage(*bar, kBarColor);

    s.coinBar = Widget("CoinBar", bar, {-370, 10}, {280, 90});
    AddImage(*s.coinBar, {0, 0, 0, 0.35f});
    AddImage(*Widget("CoinIcon", s.coinBar, {-100, 0}, {70, 70}), Color::white(), "coin");
    s.cashText = Label("CashText", s.coinBar, {30, 0}, {190, 80}, "0", 46, kGold, true);

    s.levelText = Label("LevelText", bar, {0, 10}, {420, 100}, "Level 1", 58, Color::white(), true);
    s.settingButton = MakeButton("SettingButton", bar, {460, 10}, {110, 110}, kBlue, "gear");

    s.sliderBar = Widget("SliderBar", s.gamePanel, {0, 720}, {760, 70});
    AddImage(*s.sliderBar, {0.08f, 0.09f, 0.16f, 1});
    s.slider = s.sliderBar->AddComponent<engine::Slider>();
    GameObject* fill = Widget("Fill", s.sliderBar, {0, 0}, {0, 0});
    engine::RectTransform::Of(*fill).StretchToParent();
    AddImage(*fill, kGreen)->raycastTarget = false;
    s.slider->fillRect = &engine::RectTransform::Of(*fill);
    s.slider->interactable = false;
    s.goalIcon = Widget("GoalIcon", s.sliderBar, {-400, 0}, {100, 100});
    AddImage(*s.goalIcon, kGold, "hexagon")->raycastTarget = false;
    // "12 / 140": the count ends and the goal starts the same small gap from
    // the slash, whatever their widths; the goal pulses when a flight lands
    // and grows away from the slash, never over it.
    s.sliderValueText = Label("SliderValueText", s.sliderBar, {-kGoalSlashGap, 0}, {160, 70}, "0",
                              42, Color::white(), true);
    s.sliderValueText->alignment = engine::TextAnchor::MiddleRight;
    engine::RectTransform::Of(s.sliderValueText->gameObject()).SetPivot({1, 0.5f});
    Label("SliderSlash", s.sliderBar, {0, 0}, {40, 70}, "/", 42, Color::white(), true);
    s.maxValueText = Label("MaxValueText", s.sliderBar, {kGoalSlashGap, 0}, {160, 70}, "0", 42,
                           Color::white(), true);
    s.maxValueText->alignment = engine::TextAnchor::MiddleLeft;
    engine::RectTransform::Of(s.maxValueText->gameObject()).SetPivot({0, 0.5f});

    s.timer = Widget("Timer", s.gamePanel, {400, 620}, {220, 80});
    AddImage(*s.timer, {0, 0, 0, 0.35f});
    AddImage(*Widget("ClockIcon", s.timer, {-70, 0}, {60, 60}), Color::white(), "clock");
    s.countdownText =
        Label("CountdownText", s.timer, {30, 0}, {140, 70}, "0:00", 40, Color::white(), true);
    // Nothing in an ordinary level starts the clock; its display stays off.
    s.timer->SetActive(false);

    s.removeAdsButton =
        MakeButton("RemoveAdsButton", s.gamePanel, {-460, 520}, {110, 110}, kRed, "ads");
    s.freeCoinsButton =
        MakeButton("Free_Coins_btn", s.gamePanel, {460, 520}, {110, 110}, kGreen, "video");
}

void BuildPowerUpBar(LevelScreen& s) {
    s.powerUps = Widget("PowerUps", s.gamePanel, {0, -850}, {900, 180});
    AddImage(*s.powerUps, kBarColor);
    const char* names[] = {"Hammer", "Swipe", "Reset"};
    const char* sprites[] = {"hammer", "swipe", "reset"};
    for (int k = 0; k < 3; ++k) {
        engine::Button* button =
            MakeButton(std::string(names[k]) + "Button", s.powerUps,
                       {static_cast<float>(-280 + 280 * k), 0}, {150, 150}, kBlue, sprites[k]);
        GameObject* badge =
            Widget(std::string(names[k]) + "Count", &button->gameObject(), {55, 55}, {56, 56});
        AddImage(*badge, kRed, "circle")->raycastTarget = false;
        Label(std::string(names[k]) + "CountText", badge, {0, 0}, {56, 56}, "1", 32, Color::white(),
              true);
    }
}

void BuildIntroCard(LevelScreen& s) {
    s.targetPanel = FullScreen("TargetPanel", s.canvas);
    // The dimmer starts clear; the intro fades it in behind the card.
    s.targetDimmer = AddImage(*s.targetPanel, {0, 0, 0, 0});
    GameObject* card = Widget("TargetPanelImage", s.targetPanel,
                              {0, TargetPanelAnimation::kCardRestY}, {760, 620});
    s.targetPanelImage = AddImage(*card, kPanelColor);
    s.levelTextTarget =
        Label("LevelTextTarget", card, {0, 200}, {600, 110}, "Level 1", 70, Color::white(), true);
    // Under the title, so it leaves the card together with it.
    Label("GoalCaption", &s.levelTextTarget->gameObject(), {0, -120}, {600, 70}, "Collect", 44,
          kMuted);
    s.goalTarget = Widget("GoalTarget", card, kCardGoalIcon, {130, 130});
    AddImage(*s.goalTarget, kGold, "hexagon");
    s.sliderTextTarget = Label("GoalTextTarget", card, {70, -60}, {260, 110}, "0", 80, kGold, true);
    s.star1Target = Widget("Star1Target", card, {-90, -220}, {90, 90});
    AddImage(*s.star1Target, kGold, "star");
    s.star2Target = Widget("Star2Target", card, {90, -220}, {90, 90});
    AddImage(*s.star2Target, kGold, "star");

    // The hexagon starts on the card's goal icon and is not part of the card,
    // which shrinks and fades on its own while the hexagon flies on.
    s.introHexagon =
        Widget("Hexagon", s.targetPanel,
               kCardGoalIcon + Vector2{0, TargetPanelAnimation::kCardRestY}, {130, 130});
    AddImage(*s.introHexagon, kGold, "hexagon")->raycastTarget = false;
    // A hop up off the card, then a point on the way to the goal bar, where
    // the card collapses as the hexagon leaves it.
    s.hexagonPos1 = Widget("HexagonPos1", s.targetPanel, {-110, 150}, {10, 10});
    s.hexagonPos2 = Widget("HexagonPos2", s.targetPanel, {-300, 480}, {10, 10});
}

void BuildIntro(LevelScreen& s) {
    s.intro = GameObject::Create("TargetPanelAnimation")->AddComponent<TargetPanelAnimation>();
    TargetPanelAnimation& intro = *s.intro;
    intro.animationDelay = kIntroAnimationDelay;
    intro.coinBar = s.coinBar;
    intro.levelText = &s.levelText->gameObject();
    intro.settingButton = &s.settingButton->gameObject();
    intro.Free_Coins_btn = &s.freeCoinsButton->gameObject();
    intro.timer = s.timer;
    intro.sliderBar = s.sliderBar;
    intro.powerUps = s.powerUps;
    intro.targetPanelImage = s.targetPanelImage;
    intro.blackBGImage = s.targetDimmer;
    intro.levelTextTarget = &s.levelTextTarget->gameObject();
    intro.goalTextTarget = &s.sliderTextTarget->gameObject();
    intro.goalTarget = s.goalTarget;
    intro.star1Target = s.star1Target;
    intro.star2Target = s.star2Target;
    intro.hexagon = s.introHexagon;
    intro.hexagonPos1 = s.hexagonPos1;
    intro.hexagonPos2 = s.hexagonPos2;
    intro.hexagonFinalPos = s.goalIcon;
    intro.targetPanel = s.targetPanel;
}

/// A button that costs cash: its caption in white, then the price pill.
/// Returns the button and its price label.
std::pair<engine::Button*, engine::Text*> PriceButton(const std::string& name, GameObject* parent,
                                                      engine::Vector2 offset, Color color,
                                                      std::string caption, std::string price) {
    engine::Button* button = MakeButton(name, parent, offset, kPriceButtonSize, color, "");
    Label(name + "Caption", &button->gameObject(), {-90, 0}, {300, 110}, std::move(caption), 48,
          Color::white(), true);
    return {button, AddPricePill(*button, name, {145, 0}, std::move(price))};
}

void BuildFailPanel(LevelScreen& s) {
    GameObject* card = ModalPanel("RetryPanel", s.canvas, s.retryPanel, {860, 1100});
    s.leaderBoardBg = Widget("LeaderBoardBg", s.retryPanel, {0, 0}, {900, 1500});
    AddImage(*s.leaderBoardBg, {0.10f, 0.12f, 0.22f, 0.8f});
    s.leaderBoardBg->transform().SetAsFirstSibling();
    s.leaderBoardBg->SetActive(false);
    s.levelNoForReviveScreen = Label("Level_No_For_Revive_Screen", card, {0, 440}, {700, 100},
                                     "Level 1", 64, Color::white(), true);
    s.levelFailReason =
        Label("LevelFailReason", card, {0, 330}, {760, 90}, " OUT OF SPACE", 52, kRed, true);
    Label("RemainingCaption", card, {0, 220}, {700, 70}, "Tiles still missing", 38, kMuted);
    s.remainingTargetText =
        Label("Remaining_Target_text", card, {0, 130}, {400, 100}, "0", 72, kGold, true);
    s.reviveButton = PriceButton("ReviveButton", card, {0, -30}, kGreen, "Revive",
                                 std::to_string(GameManager::kRevivePrice))
                         .first;
    std::tie(s.skipButton, s.skipButtonText) =
        PriceButton("SkipButton", card, {0, -190}, kOrange, "Skip", "100");
    s.restartButton =
        MakeButton("RestartButton", card, {0, -350}, {560, 130}, kBlue, "", "Restart", 48);
}

void BuildWinPanel(LevelScreen& s) {
    // The card's content comes with the level-complete components (LevelEndScene).
    ModalPanel("WinPanel", s.canvas, s.winPanel, {860, 1000});

    s.confetti = FullScreen("Confetti", s.canvas);
    AddScreenConfetti(*s.confetti);
    s.confetti->SetActive(false);
}

void BuildOtherPanels(LevelScreen& s) {
    s.settingsInsidePanel =
        ModalPanel("SettingsPanel", s.canvas, s.settingsPanel, {760, 900}, &s.settingsBG);
    Label("SettingsTitle", s.settingsInsidePanel, {0, 350}, {600, 100}, "Paused", 64,
          Color::white(), true);
    MakeButton("ResumeButton", s.settingsInsidePanel, {0, 160}, {500, 120}, kGreen, "", "Resume");
    MakeButton("ReloadButton", s.settingsInsidePanel, {0, 10}, {500, 120}, kBlue, "", "Restart");
    MakeButton("HomeButton", s.settingsInsidePanel, {0, -140}, {500, 120}, kOrange, "", "Home");
    MakeButton("SoundButton", s.settingsInsidePanel, {-120, -300}, {120, 120}, kBlue, "sound");
    MakeButton("MusicButton", s.settingsInsidePanel, {0, -300}, {120, 120}, kBlue, "music");
    MakeButton("VibrationButton", s.settingsInsidePanel, {120, -300}, {120, 120}, kBlue,
               "vibration");

    s.shopInsidePanel = ModalPanel("ShopPanel", s.canvas, s.shopPanel, {860, 1300});
    Label("ShopTitle", s.shopInsidePanel, {0, 560}, {600, 100}, "Shop", 64, Color::white(), true);
    MakeButton("ShopPanelCrossButton", s.shopInsidePanel, {370, 590}, {90, 90}, kRed, "close");

    GameObject* buy = ModalPanel("PowerUpsBuyPanel", s.canvas, s.powerUpsBuyPanel, {760, 700});
    Label("PowerUpsBuyTitle", buy, {0, 250}, {600, 100}, "Get more", 60, Color::white(), true);

    s.loadingScreen = FullScreen("LoadingScreen", s.canvas);
    AddImage(*s.loadingScreen, {0.07f, 0.08f, 0.14f, 1});
    Label("LoadingText", s.loadingScreen, {0, 0}, {600, 100}, "Loading...", 60, Color::white(),
          true);
    s.loadingScreen->SetActive(false);

    GameObject* offer = ModalPanel("RemoveAdsPanel", s.canvas, s.removeAdsPanel, {760, 700});
    Label("RemoveAdsTitle", offer, {0, 230}, {600, 100}, "No more ads?", 60, Color::white(), true);
    MakeButton("RemoveAdsBuyButton", offer, {0, -150}, {460, 130}, kGreen, "", "Remove Ads");
}

/// A strip under the goal bar, clear of the board, that lets every press
/// through: a notice, not a dialog.
void BuildSaveNotice(LevelScreen& s) {
    s.saveNotice = Widget("SaveNotice", s.canvas, {0, 625}, {820, 90});
    s.saveNotice->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    AddImage(*s.saveNotice, {0.55f, 0.12f, 0.12f, 0.92f});
    s.saveNoticeText =
        Label("SaveNoticeText", s.saveNotice, {0, 0}, {800, 80}, "", 32, Color::white(), true);
    s.saveNotice->SetActive(false);
}

}  // namespace

engine::Text* AddPricePill(engine::Button& button, const std::string& name, engine::Vector2 offset,
                           std::string price) {
    GameObject* object = &button.gameObject();
    // The dark pill lets the gold read on any button colour.
    GameObject* pill = Widget(name + "Price", object, offset, {220, 86});
    AddImage(*pill, {0, 0, 0, 0.35f})->raycastTarget = false;
    AddImage(*Widget(name + "Coin", pill, {-68, 0}, {56, 56}), Color::white(), "coin")
        ->raycastTarget = false;
    engine::Text* priceText =
        Label(name + "Text", pill, {28, 0}, {140, 86}, std::move(price), 46, kGold, true);
    auto* tag = object->AddComponent<PriceTag>();
    tag->priceText = priceText;
    tag->background = object->GetComponent<engine::Image>();
    return priceText;
}

LevelScreen BuildLevelScreen() {
    LevelScreen s;
    s.canvas = engine::GameObject::Create("Level Canvas");
    s.canvas->AddComponent<engine::Canvas>();

    // Signs over board cells lie under everything else on the screen.
    s.cellSigns = FullScreen("CellSigns", s.canvas);
    s.cellSigns->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;

    // The start overlay draws nothing and lets presses through to the board.
    s.startPanel = FullScreen("StartPanel", s.canvas);
    s.startPanel->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;

    s.gamePanel = FullScreen("GamePanel", s.canvas);
    BuildTopBar(s);
    BuildPowerUpBar(s);
    BuildIntroCard(s);
    s.flightParent = FullScreen("MovingTiles", s.canvas);
    BuildFailPanel(s);
    BuildWinPanel(s);
    BuildOtherPanels(s);
    BuildIntro(s);
    BuildSaveNotice(s);
    return s;
}

}  // namespace scenes
