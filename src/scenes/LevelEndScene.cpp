/// @file LevelEndScene.cpp
#include "scenes/LevelEndScene.h"

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "economy/LevelCompleteAnimation.h"
#include "economy/LevelCompleteGameplayAnimation.h"
#include "economy/MovingCash.h"
#include "economy/MovingCashMainMenuController.h"
#include "economy/RewardBar.h"
#include "frontend/AudioSource.h"
#include "level/GameManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/LeaderBoardScene.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Assembles what the player sees when a level ends and connects it to the level controller. The
// coin flights come first, because the win panel stores the flight component and gives it the coin
// icon as its starting point. The win panel then gets two sibling variants, a plain card and a
// leaderboard group, which fill the fields of one shared LevelCompleteAnimation; the controller,
// the cash owner and the screen struct receive their pointers from those fields afterwards. Last
// come the departure of the board's bars and the buttons of the fail, pause and shop panels. The
// screen's widgets must already exist, since many are looked up by name.
constexpr Color kPanelColor{0.16f, 0.19f, 0.32f, 1};
constexpr Color kWell{0.08f, 0.09f, 0.16f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kOrange{0.98f, 0.58f, 0.16f, 1};
constexpr Color kPurple{0.58f, 0.36f, 0.90f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kFlare{1.0f, 0.86f, 0.40f, 0.55f};
constexpr Color kDim{0.24f, 0.27f, 0.40f, 1};

// The cash counter and the coins flying into it stay above every panel.
constexpr int kCounterSortingOrder = 1;
// One above the counter, so a coin arriving at the counter is drawn over it and not behind it.
constexpr int kCoinsSortingOrder = 2;

// Coin flights as the level screen plays them: a quick flight and a burst
// wide enough to see on the 1080 × 1920 canvas.
constexpr float kCoinFlightSeconds = 1.0f;
constexpr float kCoinBurstRadius = 120;

/// Gives `object` a canvas of its own drawn above the level screen's panels.
void DrawAbovePanels(GameObject& object, int sortingOrder) {
    auto* layer = object.AddComponent<engine::Canvas>();
    // The flag makes the nested canvas sort by its own order instead of following its parent, so
    // it belongs together with the value set next.
    layer->overrideSorting = true;
    layer->sortingOrder = sortingOrder;
}

// Moves and resizes a widget that is already built; the offset is the anchored position within its
// parent.
void Place(GameObject& object, Vector2 offset, Vector2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

/// A button with a centred caption and a small icon at its left end.
engine::Button* IconButton(std::string name, GameObject* parent, Vector2 offset, Vector2 size,
                           Color color, std::string_view sprite, std::string caption) {
    engine::Button* button =
        MakeButton(name, parent, offset, size, color, "", std::move(caption), 48);
    // The icon is a square of 60% of the button's height, centred one icon width from the left
    // edge. For a 560 x 130 button the side is 78 and the centre lies at -280 + 78 = -202, which
    // leaves a gap of 39 before the icon.
    const float side = size.y * 0.6f;
    // The icon ignores raycasts, so a press on it reaches the button underneath.
    AddImage(*Widget(name + "Icon", &button->gameObject(), {-size.x / 2 + side, 0}, {side, side}),
             Color::white(), sprite)
        ->raycastTarget = false;
    return button;
}

// Carries the two buttons back to BuildWinPanel, which binds their clicks once the panel is
// connected to the coin flight.
struct PlainPanel {
    LevelCompleteAnimation* panel;
    engine::Button* next;
    engine::Button* triple;
};

/// The level-complete card without the leaderboard, on the panel's card.
PlainPanel BuildPlainVariant(LevelScreen& ui, LevelCompleteAnimation& panel) {
    GameObject* group = FullScreen("LevelCompleteWithoutLeaderBoard", ui.winPanel);
    // The screen builder has already made this card directly under the win panel. It is moved into
    // the group so that switching the group on or off takes the whole card with it; the other
    // branch builds a card of the same size when none is found.
    GameObject* card = ui.winPanel->FindChild("WinPanelInside");
    if (card) {
        card->transform().SetParent(&group->transform());
    } else {
        card = Widget("WinPanelInside", group, {0, 0}, {860, 1000});
        AddImage(*card, kPanelColor);
    }
    panel.levelCompleteWithoutLeaderBoard = group;
    panel.dialogBg = card;
    // The dimmer is the image on the win panel itself, so it belongs to neither variant and stays
    // when one of them is switched off.
    panel.blackBG = ui.winPanel->GetComponent<engine::Image>();

    // The flare turns behind everything else on the card.
    GameObject* flare = Widget("WinPanelFlare", card, {0, 185}, {420, 420});
    AddImage(*flare, kFlare, "flare")->raycastTarget = false;
    flare->transform().SetAsFirstSibling();
    panel.winPanelFlare = flare;

    panel.LevelTextWinScreen = Label("LevelTextWinScreen", card, {0, 420}, {700, 100}, "LEVEL 1",
                                     64, Color::white(), true);
    Label("WinTitle", card, {0, 325}, {760, 80}, "Level Complete!", 56, kGold, true);
    // The stars share one parent, so the animation can treat them as one object. The middle star
    // is larger (160 against 120) and sits 30 units higher than its neighbours.
    GameObject* stars = Widget("StarsWithoutLB", card, {0, 185}, {520, 170});
    AddImage(*Widget("Star1", stars, {-170, -10}, {120, 120}), kGold, "star")->raycastTarget =
        false;
    AddImage(*Widget("Star2", stars, {0, 20}, {160, 160}), kGold, "star")->raycastTarget = false;
    AddImage(*Widget("Star3", stars, {170, -10}, {120, 120}), kGold, "star")->raycastTarget = false;
    panel.starsWithoutLB = stars;

    GameObject* pieces = Widget("CollectedPiecesBg", card, {0, 30}, {600, 110});
    AddImage(*pieces, kWell);
    AddImage(*Widget("PiecesIcon", pieces, {-220, 0}, {80, 80}), kGold, "hexagon");
    panel.collectedPiecesText =
        Label("CollectedPiecesText", pieces, {50, 0}, {400, 100}, "0", 54, Color::white(), true);
    panel.collectedPiecesBg = pieces;

    GameObject* coins = Widget("CollectedCoinsBg", card, {0, -100}, {600, 110});
    AddImage(*coins, kWell);
    GameObject* coinIcon = Widget("CoinIcon", coins, {-220, 0}, {80, 80});
    AddImage(*coinIcon, Color::white(), "coin");
    // This icon has a second role: BuildWinPanel makes it the point where the coin flight starts.
    panel.coinIcon = coinIcon;
    panel.coinsText = Label("CoinsText", coins, {50, 0}, {400, 100}, "0", 54, kGold, true);
    panel.collectedCoinsBg = coins;

    engine::Button* triple =
        IconButton("Reward2xButton", card, {0, -250}, {560, 130}, kOrange, "video", "Claim x3");
    panel.reward2xButton = &triple->gameObject();
    engine::Button* next =
        MakeButton("NextButton", card, {0, -400}, {560, 120}, kGreen, "", "Next", 54);
    panel.nextButton = &next->gameObject();
    return {&panel, next, triple};
}

/// The variant with the leaderboard: banner, star, the board, multiplier bar.
RewardBar* BuildLeaderBoardVariant(LevelScreen& ui, LevelCompleteAnimation& panel) {
    GameObject* group = FullScreen("LevelCompleteLB", ui.winPanel);
    auto* backdrop = AddImage(*FullScreen("LeaderBoardBackdrop", group), {0.07f, 0.08f, 0.16f, 1});
    // The colour is opaque but the alpha starts at zero, so a fade only has to raise the alpha.
    backdrop->SetAlpha(0);
    panel.levelCompleteLB = group;
    panel.bgImage = backdrop;

    // The resting height comes from the animation class, so the layout and the banner's movement
    // share one number.
    GameObject* banner =
        Widget("VictoryBanner", group, {0, LevelCompleteAnimation::kBannerEndY}, {800, 200});
    AddImage(*banner, kGold);
    Label("VictoryText", banner, {0, 0}, {760, 180}, "VICTORY!", 84, kPanelColor, true);
    panel.victoryBanner = banner;
    GameObject* star = Widget("Star", group, {0, 420}, {200, 200});
    AddImage(*star, kGold, "star")->raycastTarget = false;
    panel.star = star;

    BuildLeaderBoard(group);
    GameObject* bar = Widget("RewardBar", group, {0, -640}, {1000, 330});
    AddImage(*bar, kPanelColor);
    auto* multiplier = bar->AddComponent<RewardBar>();
    // Builds one segment for each multiplier value. The segments are 140 apart from -420, so index
    // 3 lands at 0 and index 6 at 420: seven of them are centred on the bar, with gaps of 10
    // between their 130-wide faces. A different number of values needs a new start or step.
    for (size_t i = 0; i < multiplier->rewardXValues.size(); ++i) {
        const std::string n = std::to_string(i);
        GameObject* segment =
            Widget("Segment" + n, bar, {-420.f + 140.f * static_cast<float>(i), 70}, {130, 110});
        GameObject* dull = FullScreen("DullShape" + n, segment);
        // The shapes and outlines are appended in the order of rewardXValues, so one index
        // addresses the value, its dull face and its outline. Keep the three in step.
        multiplier->DullShapes.emplace_back(AddImage(*dull, kDim));
        GameObject* outline = FullScreen("SelectionOutline" + n, segment);
        multiplier->SelectionOutline.emplace_back(AddImage(*outline, kGold));
        // The outline covers the dull face when it is on, and the label is added after both so
        // that the number stays readable on top.
        outline->SetActive(false);
        Label("Multiplier" + n, segment, {0, 0}, {130, 110},
              "x" + std::to_string(multiplier->rewardXValues[i]), 48, Color::white(), true);
    }
    engine::Button* claim =
        IconButton("RewardXButton", bar, {0, -60}, {520, 110}, kOrange, "video", "");
    multiplier->RewardXButton = claim;
    // The button was made with an empty caption because this label takes its place, shifted 30
    // units right to make room for the icon. RewardBar holds the pointer so that it can change the
    // text.
    multiplier->buttonText = Label("RewardXButtonText", &claim->gameObject(), {30, 0}, {400, 100},
                                   "0", 52, Color::white(), true);
    multiplier->rwardBarCashText =
        Label("RewardBarCashText", bar, {0, -140}, {500, 60}, "", 44, kGold, true);
    BindClick(claim, *multiplier, &RewardBar::RewardXButtonPressed);
    // Off until a reward flight brings it in.
    bar->SetActive(false);
    panel.rewardBar = bar;

    // The group starts off while the plain group is left on, so the plain card is what shows
    // unless the leaderboard variant is switched on.
    group->SetActive(false);
    return multiplier;
}

// Creates the animation component first, lets both variants fill its fields, and only then reads
// those fields for the controller, the screen and the cash owner. Moving the hand-over above the
// builders would pass on empty pointers.
void BuildWinPanel(LevelScreen& ui, GameManager& gm, CurrencyManager& cash, MovingCash& flight) {
    auto* panel = ui.winPanel->AddComponent<LevelCompleteAnimation>();
    PlainPanel plain = BuildPlainVariant(ui, *panel);
    BuildLeaderBoardVariant(ui, *panel);

    auto* scrolling = ui.winPanel->AddComponent<AudioSource>();
    scrolling->clip = std::string(LevelCompleteAnimation::kScrollingClip);
    scrolling->loop = true;
    scrolling->volume = LevelCompleteAnimation::kScrollingVolume;
    panel->scrollingSound = scrolling;
    panel->movingCash = &flight;
    // The flight was created before this icon existed, so its starting point can only be set here.
    flight.startPosition = panel->coinIcon;

    BindClick(plain.triple, *panel, &LevelCompleteAnimation::RewardXButtonPressed);
    BindClick(plain.next, gm, &GameManager::Next);

    gm.rewardBar = panel->rewardBar;
    ui.rewardBar = panel->rewardBar.get();
    ui.levelCashText = panel->coinsText.get();
    ui.collectedPiecesText = panel->collectedPiecesText.get();
    // The cash owner gets the same labels that the animation and the screen hold, so a text change
    // by one of them shows for all.
    cash.levelCashText = panel->coinsText;
    cash.collectedPiecesText = panel->collectedPiecesText;
}

/// The coin flights into the top bar's cash counter, above every panel.
MovingCash& BuildCoinFlights(LevelScreen& ui, GameManager& gm) {
    // The flights aim at the coin picture inside the counter and fall back to the whole bar when
    // it has no such child.
    GameObject* counterIcon = ui.coinBar->FindChild("CoinIcon");
    GameObject* layer = FullScreen("MovingCash", ui.canvas);
    DrawAbovePanels(*layer, kCoinsSortingOrder);
    // Both flight components take the same target, parent and timing through their common
    // CashFlight type; only their starting points differ.
    auto setUp = [&](CashFlight& flight) {
        flight.destination = counterIcon ? counterIcon : ui.coinBar;
        flight.cashBar = ui.coinBar;
        flight.movingCashParent = layer;
        flight.overlayCanvas = ui.canvas->GetComponent<engine::Canvas>();
        flight.moveSpeed = kCoinFlightSeconds;
        flight.spacing = kCoinBurstRadius;
    };
    auto* flight = layer->AddComponent<MovingCash>();
    setUp(*flight);
    auto* simple = layer->AddComponent<MovingCashMainMenuController>();
    setUp(*simple);
    // This flight starts at the counter bar itself, while the other one gets the win panel's coin
    // icon later, in BuildWinPanel.
    simple->startPosition = ui.coinBar;
    gm.movingCash = flight;
    gm.movingCashSimple = simple;
    return *flight;
}

/// The board's departure: the top bar's parts (the cash counter fifth, so
/// the panel can bring it back) and the power-up bar shrink away.
void BuildBoardDeparture(LevelScreen& ui, GameManager& gm, GameObject* offer) {
    // The counter leaves the top bar so that it can stay while the bar goes.
    ui.coinBar->transform().SetParent(&ui.gamePanel->transform());
    DrawAbovePanels(*ui.coinBar, kCounterSortingOrder);

    auto* departure = GameObject::Create("LevelCompleteGameplayAnimation")
                          ->AddComponent<LevelCompleteGameplayAnimation>();
    GameObject* topBar = ui.gamePanel->FindChild("TopBar");
    // The order matters: the counter must stay at index 4, the place the panel relies on. Add new
    // parts after it.
    departure->upperButtons = {topBar,
                               ui.sliderBar,
                               &ui.removeAdsButton->gameObject(),
                               &ui.freeCoinsButton->gameObject(),
                               ui.coinBar,
                               ui.timer};
    departure->downButtons = {ui.powerUps};
    // The controller's tile base is read here once, so it has to be set before BuildLevelEnd runs.
    departure->tileBase = gm.tileBase;
    departure->tileHolderParent = offer;
    gm.levelCompleteGameplayAnimation = departure;
}

// Adds the revive-by-video button, restacks the fail card around it, and binds the remaining
// buttons that call the controller.
void BindFailPanel(LevelScreen& ui, GameManager& gm) {
    GameObject* card = ui.retryPanel->FindChild("RetryPanelInside");
    engine::Button* reviveAds = IconButton("ReviveAdButton", card ? card : ui.retryPanel, {0, -20},
                                           {560, 120}, kPurple, "video", "Revive");
    // The three existing buttons move down to make room. With steps of 140 and a height of 120 the
    // gaps are 20, and the last button ends at -440 - 60 = -500, inside the 1100-high card whose
    // edge is at -550.
    Place(ui.reviveButton->gameObject(), {0, -160}, {560, 120});
    Place(ui.skipButton->gameObject(), {0, -300}, {560, 120});
    Place(ui.restartButton->gameObject(), {0, -440}, {560, 120});

    BindClick(reviveAds, gm, &GameManager::Revive_with_Ads);
    BindClick(ui.reviveButton, gm, &GameManager::revive_with_Coins);
    BindClick(ui.skipButton, gm, &GameManager::SkipLevelOnCoin);
    BindClick(ui.restartButton, gm, &GameManager::LevelFailRestart);
    gm.reviveAdsButton = reviveAds;

    BindClick(ui.freeCoinsButton, gm, &GameManager::WatchAdFreeCoins);
    // These two buttons have no field in LevelScreen and are found by the names given to them when
    // the screen was built, so renaming them there means renaming them here.
    BindClick(FindButton(ui.settingsInsidePanel, "ReloadButton"), gm, &GameManager::Reload);
    BindClick(FindButton(ui.shopInsidePanel, "ShopPanelCrossButton"), gm,
              &GameManager::ShopPanelCrossButton);
}

}  // namespace

// The flights must be built before the win panel, which needs the returned component.
void BuildLevelEnd(LevelScreen& ui, GameManager& gm, CurrencyManager& cash, GameObject* offer) {
    MovingCash& flight = BuildCoinFlights(ui, gm);
    BuildWinPanel(ui, gm, cash, flight);
    BuildBoardDeparture(ui, gm, offer);
    BindFailPanel(ui, gm);
}

}  // namespace scenes
