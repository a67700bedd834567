/// @file LeaderBoardScene.cpp
#include "scenes/LeaderBoardScene.h"

#include <string>

#include "economy/LeaderBoardItem.h"
#include "economy/MultiplayerHandler.h"
#include "economy/ProfileData.h"
#include "frontend/AudioSource.h"
#include "frontend/SoundController.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the leaderboard under a given group and fills in the handler's references to it: two
// tabs, a scrolling list for each, and the rematch and home buttons. BuildLeaderBoard creates the
// handler and gives it the row prefab first, because BuildList makes its rows from that prefab.
// Clicks then go to the handler's methods through Bind. The board starts hidden and the two lower
// buttons start at zero scale.
constexpr Color kBoardColor{0.13f, 0.16f, 0.30f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kBlue{0.22f, 0.46f, 0.86f, 1};
constexpr float kBoardWidth = 940;
constexpr float kBoardHeight = 800;
constexpr float kListHeight = 640;
// The distance from one row to the next, not the drawn height. A list 640 high shows about six
// rows.
constexpr float kRowHeight = 106;
constexpr float kRowWidth = 880;

const UiPicture kOtherRow{"", {0.22f, 0.26f, 0.42f, 1}};
const UiPicture kPlayerWinRow{"", {0.30f, 0.62f, 0.34f, 1}};
const UiPicture kPlayerLoseRow{"", {0.72f, 0.30f, 0.30f, 1}};
const UiPicture kSelectedTab{"", {0.98f, 0.72f, 0.20f, 1}};
const UiPicture kUnselectedTab{"", {0.30f, 0.33f, 0.48f, 1}};
// Both arrows use the same sprite and differ in colour; the direction comes from the rotation set
// in BuildRow.
const UiPicture kGreenArrow{"arrow", {0.35f, 0.90f, 0.40f, 1}};
const UiPicture kRedArrow{"arrow", {0.95f, 0.35f, 0.30f, 1}};

/// One row: rank at the left, avatar, name, and the arrow at the right end.
void BuildRow(GameObject& root) {
    // Eight less than the row distance, so rows 98 high leave a gap of 8 between them.
    engine::RectTransform::Of(root).SetSizeDelta({kRowWidth, kRowHeight - 8});
    auto* item = root.AddComponent<LeaderBoardItem>();
    item->bgImg = AddImage(root, kOtherRow.color);
    item->rankText = Label("Rank", &root, {-330, 0}, {200, 90}, "", 46, Color::white(), true);
    GameObject* avatar = Widget("Avatar", &root, {-170, 0}, {80, 80});
    item->avatarImg = AddImage(*avatar, {0.95f, 0.80f, 0.30f, 1}, "star");
    item->avatarImg->raycastTarget = false;
    item->nameText = Label("Name", &root, {90, 0}, {420, 90}, "", 46, Color::white(), false);
    GameObject* arrow = Widget("Arrow", &root, {370, 0}, {70, 70});
    item->arrowImg = AddImage(*arrow, kGreenArrow.color, kGreenArrow.sprite);
    item->arrowImg->raycastTarget = false;
    // Pointing up: the arrow sprite points right.
    arrow->transform().SetLocalEulerAngles({0, 0, 90});
    // Hidden after its colour and rotation are set, so it only needs activating to appear.
    arrow->SetActive(false);
}

/// A scrolling list of `rows` rows, top to bottom.
engine::ScrollRect* BuildList(std::string name, GameObject* board, MultiplayerHandler& handler,
                              int rows, std::vector<engine::Ref<LeaderBoardItem>>& items) {
    // Centred 60 below the board's middle, the list spans 260 down to -380, clear of the tabs,
    // whose lower edge is at 282.
    GameObject* list = Widget(name, board, {0, -60}, {kBoardWidth - 40, kListHeight});
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = GameObject::Create(name + "Content", list);
    engine::RectTransform& c = engine::RectTransform::Of(*content);
    // Anchored to both top corners with the pivot at the top, so the content takes the list's
    // width and grows downwards. The zero width below means no difference from the parent.
    c.SetAnchors({0, 1}, {1, 1});
    c.SetPivot({0.5f, 1});
    // Exactly the height of the rows: ten would need 1060. A smaller value would put the last rows
    // out of reach of scrolling.
    c.SetSizeDelta({0, kRowHeight * static_cast<float>(rows)});
    scroll->content = &c;
    for (int i = 0; i < rows; ++i) {
        // Runs BuildRow through the prefab, which adds the LeaderBoardItem fetched below.
        GameObject* row = engine::Instantiate(handler.itemPrefab, content);
        row->SetName(name + "Row" + std::to_string(i));
        engine::RectTransform& r = engine::RectTransform::Of(*row);
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        // The half centres a row in its slot: row 0 is at -53 and row 1 at -159, measured from the
        // content's top.
        r.SetAnchoredPosition({0, -kRowHeight * (static_cast<float>(i) + 0.5f)});
        // Appended from top to bottom, so an item's index is its position in the list.
        items.emplace_back(row->GetComponent<LeaderBoardItem>());
    }
    return scroll;
}

// Takes a pointer to a handler method without arguments. The Ref is tested at each click, so
// nothing is called once the handler is gone.
template <class Op>
void Bind(engine::Button* button, MultiplayerHandler& handler, Op op) {
    button->onClick.AddListener([owner = engine::Ref<MultiplayerHandler>(&handler), op] {
        if (owner) (owner.get()->*op)();
    });
}

}  // namespace

MultiplayerHandler& BuildLeaderBoard(GameObject* group) {
    // The profile outlives the scene; a copy made by a later load removes itself.
    GameObject::Create("ProfileData")->AddComponent<ProfileData>();

    auto* handler = GameObject::Create("MultiplayerHandler")->AddComponent<MultiplayerHandler>();
    // Must be set before the BuildList calls below, which instantiate it.
    handler->itemPrefab = {"LeaderBoardItem", BuildRow};
    WinLosePanel& ui = handler->winLosePanelUi;
    ui.otherLeaderBoardBg = kOtherRow;
    ui.playerLeaderBoardWinBg = kPlayerWinRow;
    ui.playerLeaderBoardLoseBg = kPlayerLoseRow;
    ui.selectedButton = kSelectedTab;
    ui.unselectedButton = kUnselectedTab;
    ui.greenArrow = kGreenArrow;
    ui.redArrow = kRedArrow;
    ui.leaderBoardParent = group;

    GameObject* board = Widget("LeaderBoardBg", group, {0, -80}, {kBoardWidth, kBoardHeight});
    AddImage(*board, kBoardColor);
    ui.leaderBoardBg = board;
    ui.worldButton =
        MakeButton("WorldTab", board, {-200, 330}, {360, 96}, kSelectedTab.color, "", "World", 46);
    ui.localButton =
        MakeButton("LocalTab", board, {200, 330}, {360, 96}, kUnselectedTab.color, "", "Local", 46);
    Bind(ui.worldButton.get(), *handler, &MultiplayerHandler::Global);
    Bind(ui.localButton.get(), *handler, &MultiplayerHandler::Local);
    ui.worldLeaderBoardScroll = BuildList("WorldLeaderBoard", board, *handler,
                                          kWorldLeaderBoardRows, ui.worldLeaderBoardItems);
    ui.localLeaderBoardScroll = BuildList("LocalLeaderBoard", board, *handler,
                                          kLocalLeaderBoardRows, ui.localLeaderBoardItems);
    // Both lists occupy the same area, so one has to be hidden. The world list stays active,
    // matching its tab, which is built in the selected colour.
    ui.localLeaderBoardScroll->gameObject().SetActive(false);
    board->SetActive(false);

    // Children of the group instead of the board, so they do not depend on the board being shown.
    engine::Button* rematch =
        MakeButton("RematchButton", group, {-230, -880}, {420, 120}, kGreen, "", "Rematch", 50);
    engine::Button* home =
        MakeButton("HomeButton", group, {230, -880}, {420, 120}, kBlue, "", "Home", 50);
    Bind(rematch, *handler, &MultiplayerHandler::RematchButton);
    Bind(home, *handler, &MultiplayerHandler::HomeButton);
    // The buttons stay active but have no size, so they appear only when their scale is raised.
    for (engine::Button* button : {rematch, home})
        button->transform().SetLocalScale(engine::Vector3::zero());
    ui.RematchButton = &rematch->gameObject();
    ui.HomeButton = &home->gameObject();

    // Kept on the group, so hiding the board does not deactivate the source. The sound loops
    // because scrolling may outlast the clip.
    auto* scrolling = group->AddComponent<AudioSource>();
    scrolling->clip = std::string(SoundController::kScrolling);
    scrolling->loop = true;
    scrolling->volume = MultiplayerHandler::kScrollingVolume;
    ui.scrollingSound = scrolling;
    // The component belongs to its game object, so the reference is valid only as long as that
    // object lives.
    return *handler;
}

}  // namespace scenes
