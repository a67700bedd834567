/// @file DailyBonusPanel.cpp
#include "scenes/DailyBonusPanel.h"

#include <string>

#include "economy/DailyBonus.h"
#include "economy/TimeManagement.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Type = DailyBonus::BonusType;

constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kCard{0.16f, 0.19f, 0.32f, 1};
constexpr Color kTile{0.24f, 0.28f, 0.46f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kOrange{0.98f, 0.58f, 0.16f, 1};

/// The designed row: a week that alternates cash with power-ups and ends on
/// the largest cash day.
struct DayDesign {
    Type type;
    int amount;
    std::string_view sprite;
    std::string_view caption;
};
// The position in the array is the day, starting with Day 1. Captions are separate text and are
// not derived from the amounts, so changing an amount means changing its caption too.
constexpr DayDesign kDays[] = {
    {Type::Coins, 100, "coin", "100"},       {Type::Bomb, 1, "swipe", "1 Swipe"},
    {Type::Hammer, 1, "hammer", "1 Hammer"}, {Type::Coins, 200, "coin", "200"},
    {Type::Shuffle, 2, "reset", "2 Resets"}, {Type::Hammer, 2, "hammer", "2 Hammers"},
    {Type::Coins, 500, "coin", "500"},
};

}  // namespace

// The bonus component sits on its own object, not on the panel, so hiding the panel does not
// deactivate it. The panel's parts are built first and collected in the component, and the
// listeners are added once all of them exist.
DailyBonus& BuildDailyBonusPanel(GameObject* popUps, GameObject* page) {
    // The first one of the app run survives loads; later ones measure and go.
    GameObject::Create("TimeManagement")->AddComponent<TimeManagement>();

    GameObject* panel = FullScreen(std::string(kDailyBonusPanelName), popUps);
    AddImage(*panel, kDim);
    GameObject* card = Widget("DailyBonusCard", panel, {0, 0}, {960, 1180});
    AddImage(*card, kCard);
    Label("DailyBonusTitle", card, {0, 500}, {800, 110}, "Daily Bonus", 76, kGold, true);

    auto* bonus = GameObject::Create("DailyBonus")->AddComponent<DailyBonus>();
    bonus->dailyBonusUIObject = panel;
    int i = 0;
    for (const DayDesign& design : kDays) {
        const std::string n = std::to_string(i + 1);
        // Four tiles on the first row, three on the second.
        const int row = i < 4 ? 0 : 1;
        // The column restarts on the second row: day 4 (i = 3) lands at x = 330 and day 5 (i = 4)
        // at x = -220. Tiles 200 wide at a step of 220 leave gaps of 20. The layout is made for
        // seven days; an eighth tile would reach x = 540, beyond the card's half width of 480.
        const int column = row == 0 ? i : i - 4;
        const float x = row == 0 ? -330.f + 220.f * static_cast<float>(column)
                                 : -220.f + 220.f * static_cast<float>(column);
        const float y = row == 0 ? 230.f : -60.f;
        engine::Button* tile =
            MakeButton("DailyBonusDay" + n, card, {x, y}, {200, 260}, kTile, "", "", 40);
        GameObject* tileObject = &tile->gameObject();
        GameObject* highlight = FullScreen("Highlighter" + n, tileObject);
        // The overlays and the icon ignore presses so that a press anywhere on the tile can reach
        // its button.
        AddImage(*highlight, {1, 0.85f, 0.3f, 0.35f})->raycastTarget = false;
        Label("DayLabel" + n, tileObject, {0, 95}, {200, 60}, "Day " + n, 38, Color::white(), true);
        AddImage(*Widget("DayIcon" + n, tileObject, {0, 10}, {100, 100}), Color::white(),
                 design.sprite)
            ->raycastTarget = false;
        Label("DayAmount" + n, tileObject, {0, -85}, {200, 60}, std::string(design.caption), 34,
              kGold, true);
        GameObject* claimed = FullScreen("Claimed" + n, tileObject);
        AddImage(*claimed, {0, 0, 0, 0.55f})->raycastTarget = false;
        AddImage(*Widget("ClaimedTick" + n, claimed, {0, 0}, {110, 110}), kGreen, "check")
            ->raycastTarget = false;
        // The tile is 260 high, so y = 130 centres this strip on its top edge, with 8 units above
        // and 8 below.
        GameObject* next = Widget("NextMark" + n, tileObject, {0, 130}, {180, 16});
        AddImage(*next, kOrange)->raycastTarget = false;
        DailyBonus::Bonus day;
        day.bonusType = design.type;
        day.integer = design.amount;
        day.bonusButton = tile;
        day.previousRewardedObject = claimed;
        day.nextRewardedObject = next;
        day.highlighter = highlight;
        // All three marks start hidden, and the bonus component receives them to show as the state
        // of the day requires.
        claimed->SetActive(false);
        next->SetActive(false);
        highlight->SetActive(false);
        // Days are added in design order, so index 0 in the component's list is Day 1.
        bonus->dailyBonuses.push_back(day);
        ++i;
    }

    GameObject* chest = Widget("DailyBonusChest", card, {0, -260}, {180, 180});
    AddImage(*chest, kGold, "chest");
    bonus->chestObject = chest;

    engine::Button* claim = MakeButton(std::string(kDailyClaimButtonName), card, {0, -420},
                                       {520, 140}, kGreen, "", "Claim", 58);
    bonus->Claim_Button = claim;
    // The claim button's two looks differ in colour: green for a simple claim, orange for a claim
    // with a reward.
    bonus->simple_Claim = {"", kGreen};
    bonus->Claim_With_Reward = {"", kOrange};
    engine::Button* close = MakeButton(std::string(kDailyBonusCloseButtonName), card, {410, 520},
                                       {110, 110}, kOrange, "close");
    // This button belongs to the page rather than the panel, so it can still be pressed while the
    // panel is hidden.
    engine::Button* open =
        MakeButton("DailyBonusButton", page, {-440, 520}, {140, 140}, kOrange, "gift");

    // The buttons and the bonus component live on separate objects, so either may go first. The
    // listeners hold this reference and test it, and a press after the component is gone does
    // nothing.
    engine::Ref<DailyBonus> owner(bonus);
    claim->onClick.AddListener([owner] {
        if (owner) owner->Claim_Btn_Pressed();
    });
    close->onClick.AddListener([owner] {
        if (owner) owner->Close_Daily_Reward();
    });
    open->onClick.AddListener([owner] {
        if (owner) owner->show_Daily_Reward();
    });
    // Every day's tile claims too, while it is the one to claim.
    for (const DailyBonus::Bonus& day : bonus->dailyBonuses)
        day.bonusButton->onClick.AddListener([owner] {
            // The listener does not say which tile was pressed, so a tile makes the same call as
            // the claim button, and choosing the day is left to the component.
            if (owner) owner->Claim_Btn_Pressed();
        });
    // Hidden last, after the tiles and buttons are in place; the page's gift button asks the
    // component to show it.
    panel->SetActive(false);
    return *bonus;
}

}  // namespace scenes
