/// @file GameScene.cpp
#include "scenes/GameScene.h"
#include "board/ColourBlindMode.h"

#include <string>

#include "board/AlreadyTilesSpawner.h"
#include "board/BoardContext.h"
#include "board/BoardTags.h"
#include "board/DragToRotate.h"
#include "board/GroundTile.h"
#include "board/MovingTileAnimation.h"
#include "board/TileBase.h"
#include "board/TilesHolderChecker.h"
#include "board/TilesHolderSpawner.h"
#include "board/TouchHandler.h"
#include "economy/CurrencyManager.h"
#include "economy/SaveProblemNotice.h"
#include "frontend/ShopMainMenu.h"
#include "level/CountDownTimer.h"
#include "level/GameManager.h"
#include "level/Tutorial.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/WorldAnchor.h"
#include "scenes/AdBreakPanels.h"
#include "scenes/BoardLayouts.h"
#include "scenes/GameMaterials.h"
#include "scenes/GameTemplates.h"
#include "scenes/InternetNotice.h"
#include "scenes/LevelEndScene.h"
#include "scenes/LevelPanels.h"
#include "scenes/LevelScreen.h"
#include "scenes/MonumentPanel.h"
#include "scenes/MonumentPictures.h"
#include "scenes/PowerUpsScene.h"
#include "scenes/ShopPanel.h"
#include "scenes/SplashScene.h"
#include "scenes/TutorialScene.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

// Camera: looking down at 62° onto a point a little below the board's
// centre, so the offer fits between the board and the power-up bar. A long
// lens from further away keeps the offered stacks at the sides upright and
// lets the back rows show over tall stacks in front.
constexpr Vector3 kCameraTarget{0, 0, -1.0f};
constexpr float kCameraPitch = 62.0f;
constexpr float kCameraDistance = 23.0f;
constexpr float kCameraFieldOfView = 38.0f;

// Cells are wide enough to nearly touch; the thin prism is the cell's top.
constexpr float kCellWidthScale = 1.1f;
// Sets the mesh, the collider and the height of the ad sign together, so these stay in step when
// it changes.
constexpr float kCellHeight = 0.125f;
constexpr Vector3 kCellColliderSize{1.0f, kCellHeight, 0.95f};
constexpr engine::Vector2 kAdSignSize{120, 110};

// The offer's three places below the board.
constexpr float kOfferZ = -5.0f;
constexpr float kOfferSpacing = 2.6f;

constexpr float kResolverSpeed = 0.4f;
constexpr float kSliderIncreaseTime = 0.5f;

void BuildCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag(engine::kMainCameraTag);
    const engine::Quaternion look = engine::Quaternion::Euler(kCameraPitch, 0, 0);
    object->transform().SetRotation(look);
    // Steps back from the target along the line of sight. At 62° the view direction is about (0,
    // -0.88, 0.47); 23 units against it from (0, 0, -1) puts the camera near (0, 20.3, -11.8).
    // Changing pitch or distance therefore keeps the target in the middle of the view.
    object->transform().SetPosition(kCameraTarget - (look * Vector3::forward()) * kCameraDistance);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    // Clears just the bit of the monument stage's layer, so objects on that layer stay out of the
    // level's view while the other layers are drawn as before.
    camera->cullingMask &= ~(1u << kMonumentStageLayer);
}

/// The sign over a locked cell: a padlock with a small ad badge, as a
/// widget that stays over the cell however the board turns. It neither
/// catches presses nor hides the cell from the tap that opens it. Only its
/// hidden widget is built with the cell; DressAdSign adds the rest when the
/// sign first shows.
GameObject* BuildAdSign(GameObject* cell, GameObject* signs) {
    GameObject* sign = Widget("AdSign " + cell->name(), signs, {0, 0}, kAdSignSize);
    sign->SetActive(false);
    return sign;
}

// Runs through the hook that BuildCell stores in the cell's GroundTile. It adds its components and
// pictures without looking for earlier ones, so it must run once per sign; a second run would
// double them.
void DressAdSign(GameObject* sign, GameObject* cell) {
    auto* group = sign->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    group->alpha = 0;  // until it has been placed over its cell
    auto* anchor = sign->AddComponent<engine::WorldAnchor>();
    anchor->target = cell;
    // Lifts the anchor from the cell's origin, which is at its underside, to its top face.
    anchor->offset = {0, kCellHeight, 0};
    GameObject* lock = Widget("Lock", sign, {0, 10}, {84, 84});
    AddImage(*lock, engine::Color::white(), "Lock")->raycastTarget = false;
    GameObject* badge = Widget("Badge", sign, {34, -30}, {62, 40});
    AddImage(*badge, engine::Color::white(), "AdSign")->raycastTarget = false;
}

// The cell object itself stays unscaled and carries the tag, layer, collider and GroundTile; only
// its child "Mesh" is stretched to the cell's shape. Scaling the cell instead would also distort
// its collider and whatever is placed under it.
GameObject* BuildCell(GameObject* body, Hex hex, Vector3 local, GameObject* signs) {
    GameObject* cell =
        GameObject::Create("Cell " + std::to_string(hex.q) + "," + std::to_string(hex.r), body);
    cell->transform().SetLocalPosition(local);
    cell->SetTag(std::string(kGroundTileTag));
    // Must be the layer that BuildGameScene puts into the GameManager's groundTileLayerMask, or a
    // search with that mask misses the cells.
    cell->SetLayer(kGroundLayer);
    auto* collider = cell->AddComponent<engine::BoxCollider>();
    collider->size = kCellColliderSize;
    // Raises the box by half its height, so it reaches from the cell's origin up to kCellHeight
    // like the mesh.
    collider->center = {0, kCellHeight / 2, 0};

    GameObject* mesh = GameObject::Create("Mesh", cell);
    mesh->transform().SetLocalScale({kCellWidthScale, kCellHeight, kCellWidthScale});
    auto* look = mesh->AddComponent<engine::MeshRenderer>();
    look->mesh = engine::meshes::kHexPrism;
    look->material = std::string(kGround);

    auto* ground = cell->AddComponent<GroundTile>();
    // Cells start unlocked; BuildLayout only notes in the TileBase which two are the layout's lock
    // cells.
    ground->isLocked = 0;
    ground->unLockedTag = std::string(kGroundTileTag);
    ground->LockedTag = "LockedTile";
    ground->meshRenderer = look;
    GameObject* sign = BuildAdSign(cell, signs);
    ground->adCanvas = sign;
    // The sign hangs under `signs` and not under the cell, so it can be gone while the cell
    // remains; the Ref is tested before use for that reason. The cell is held as a plain pointer
    // because the hook belongs to a component of that same cell.
    ground->dressAdCanvas = [sign = engine::Ref<GameObject>(sign), cell] {
        if (sign) DressAdSign(sign.get(), cell);
    };
    return cell;
}

// One layout's objects. `cells` has the same order as the layout's own `cells`, so an index from
// BoardLayout::IndexOf is also valid here; BuildLayout and ShapeOf both depend on this.
struct BuiltLayout {
    TileBase* tileBase = nullptr;
    std::vector<GameObject*> cells;
};

// Creates the chain root (TileBase), "Board Body" (DragToRotate), cells. Because the cells hang
// under the body, turning the body turns the whole board, while the root stays still and serves to
// switch the layout on and off.
BuiltLayout BuildLayout(const BoardLayout& layout, GameObject* board, GameObject* signs) {
    BuiltLayout built;
    GameObject* root = GameObject::Create("TileBase " + layout.name, board);
    built.tileBase = root->AddComponent<TileBase>();
    // Has to remain the root's first child: BuildGameScene fetches the first layout's body with
    // GetChild(0).
    GameObject* body = GameObject::Create("Board Body", root);
    body->AddComponent<DragToRotate>();
    for (Hex hex : layout.cells) {
        // Subtracting the layout's centre puts the middle of the board on the body's origin, so it
        // turns about its middle and not about hex 0,0.
        GameObject* cell = BuildCell(body, hex, HexToLocal(hex) - layout.centre, signs);
        built.cells.push_back(cell);
        built.tileBase->Tiles.emplace_back(cell);
    }
    // The index is used without a check, so lock1 and lock2 must both be among the layout's cells.
    built.tileBase->lockTile1 =
        built.cells[static_cast<size_t>(layout.IndexOf(layout.lock1))]->GetComponent<GroundTile>();
    built.tileBase->lockTile2 =
        built.cells[static_cast<size_t>(layout.IndexOf(layout.lock2))]->GetComponent<GroundTile>();
    return built;
}

// Translates the layout's groups of hexes into the cell objects built for them, keeping the order
// of groups and of hexes. `built` must come from the same `layout`, and each hex of a group must
// be one of its cells, since the index is not checked.
AlreadyTilesSpawner::LevelsShape ShapeOf(const BoardLayout& layout, const BuiltLayout& built) {
    AlreadyTilesSpawner::LevelsShape shape;
    for (const auto& group : layout.groups) {
        AlreadyTilesSpawner::SpawnPointGroup points;
        for (Hex hex : group)
            points.spawnPoints.emplace_back(built.cells[static_cast<size_t>(layout.IndexOf(hex))]);
        shape.listOfSpawnPointGroups.push_back(std::move(points));
    }
    return shape;
}

}  // namespace

void BuildGameScene() {
    // Has to come before any tile is built, because TileTemplate asks ColourBlindMode for the
    // symbol on top of each tile as it creates it.
    ColourBlindMode::ReadAtSceneStart();
    RegisterGameMaterials();
    EnsurePersistentServices();  // a direct start runs as after the splash
    BuildCamera();

    // Built this early because almost everything below is wired to its texts, panels and buttons
    // through the returned handles.
    LevelScreen ui = BuildLevelScreen();
    BuildLevelSound(ui);

    auto* cash = GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    cash->coinText = ui.cashText;
    cash->levelCashText = ui.levelCashText;
    cash->collectedPiecesText = ui.collectedPiecesText;

    // Sits on the panel's parent, so the component stays active while the panel itself is hidden.
    auto* notice = ui.saveNotice->parent()->AddComponent<SaveProblemNotice>();
    notice->panel = ui.saveNotice;
    notice->text = ui.saveNoticeText;

    // On an object of its own: hiding the display never ends a countdown.
    auto* countdown = GameObject::Create("CountDownTimer")->AddComponent<CountDownTimer>();
    countdown->countdownText = ui.countdownText;

    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<Tutorial>();

    GameObject* offer = GameObject::Create("Offer");
    auto* spawner = GameObject::Create("TilesHolderSpawner")->AddComponent<TilesHolderSpawner>();
    spawner->tilesHolderPrefab = StackTemplate();
    spawner->tilesHolderParent = offer;
    spawner->TouchDisable = true;
    for (int k = 0; k < 3; ++k) {
        GameObject* point = GameObject::Create("StackSpawnPoint " + std::to_string(k), offer);
        // Places the three points at x = -2.6, 0 and 2.6, one tile height above the ground and in
        // front of the board.
        point->transform().SetPosition(
            {kOfferSpacing * static_cast<float>(k - 1), TilesHolder::kTileHeight, kOfferZ});
        spawner->spawnPoints.emplace_back(point);
    }

    auto* checker = GameObject::Create("TilesHolderChecker")->AddComponent<TilesHolderChecker>();
    checker->speed = kResolverSpeed;

    GameObject::Create("TouchHandler")->AddComponent<TouchHandler>();

    auto* flight = ui.flightParent->AddComponent<MovingTileAnimation>();
    // The indices are colour ids in the order of kTileColors. If that order changes, these six
    // lines must change with it, or flying tiles take the wrong colour.
    flight->yellow = kTileColors[0];
    flight->blue = kTileColors[1];
    flight->green = kTileColors[2];
    flight->red = kTileColors[3];
    flight->purple = kTileColors[4];
    flight->white = kTileColors[5];
    flight->destination = ui.goalIcon;
    flight->curveAmount = 200;
    flight->CashText = &ui.maxValueText->gameObject();
    flight->movingCashParent = ui.flightParent;
    flight->sliderBar = ui.sliderBar;

    GameObject* board = GameObject::Create("Board");
    // Made after the checker and the spawner, since it is handed pointers to both, and before the
    // GameManager, which receives it in turn.
    auto* context = board->AddComponent<BoardContext>();
    context->checker = checker;
    context->offer = spawner;
    context->heldStackCeiling = ui.sliderBar;
    auto* preplaced =
        GameObject::Create("AlreadyTilesSpawner")->AddComponent<AlreadyTilesSpawner>();
    // Stacks already on the board come from the same template as the offered ones, so both have
    // the same size, tag and components.
    preplaced->tileHolderPrefab = StackTemplate();

    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Each pass adds one entry to tileBaseList and one to levelsData, so the same index means the
    // same layout in both. Skipping or reordering an entry in only one of them would place stacks
    // on another layout's cells.
    for (const BoardLayout& layout : BoardLayouts()) {
        const BuiltLayout built = BuildLayout(layout, board, ui.cellSigns);
        gm->tileBaseList.emplace_back(built.tileBase);
        preplaced->levelsData.push_back(ShapeOf(layout, built));
    }
    // Takes the first layout's "Board Body", not its root. BoardLayouts() must hold at least one
    // layout, as front() of an empty list is undefined.
    gm->tileBase = gm->tileBaseList.front()->gameObject().GetChild(0);
    // Only the tutorial's layout stands in the scene; a level switches its own on.
    for (size_t k = 1; k < gm->tileBaseList.size(); ++k)
        gm->tileBaseList[k]->gameObject().SetActive(false);

    gm->countDownTimer = countdown;
    gm->tutorial = tutorial;
    gm->alreadyTilesSpawner = preplaced;
    gm->tileHolderSpawner = spawner;
    gm->tileHolderChecker = checker;
    gm->boardContext = context;
    gm->RemoveAdsPanel = ui.removeAdsPanel;
    gm->RemoveAdsBtn = ui.removeAdsButton;
    gm->timer = ui.timer;
    gm->powerUps = ui.powerUps;
    gm->shopPanel = ui.shopPanel;
    gm->shopInsidePanel = ui.shopInsidePanel;
    gm->shopMainMenu = BuildLevelShop(*ui.shopInsidePanel);
    gm->confetti = ui.confetti;
    gm->leaderBoardBg = ui.leaderBoardBg;
    gm->retryPanel = ui.retryPanel;
    gm->winPanel = ui.winPanel;
    gm->startPanel = ui.startPanel;
    gm->gamePanel = ui.gamePanel;
    gm->powerUpsBuyPanel = ui.powerUpsBuyPanel;
    gm->settingsPanel = ui.settingsPanel;
    gm->settingsInsidePanel = ui.settingsInsidePanel;
    gm->loadingScreen = ui.loadingScreen;
    gm->rewardBar = ui.rewardBar;
    gm->levelFailButton1 = &ui.restartButton->gameObject();
    gm->levelFailButton2 = &ui.skipButton->gameObject();
    gm->Level_No_For_Revive_Screen = ui.levelNoForReviveScreen;
    gm->reviveButton = ui.reviveButton;
    gm->settingsBG = ui.settingsBG;
    gm->levelText = ui.levelText;
    gm->levelTextTarget = ui.levelTextTarget;
    gm->sliderValueText = ui.sliderValueText;
    gm->maxValueText = ui.maxValueText;
    gm->sliderTextTarget = ui.sliderTextTarget;
    gm->levelFailReason = ui.levelFailReason;
    gm->selectedGroundMat = std::string(kGroundSelected);
    gm->groundMat = std::string(kGround);
    gm->slider = ui.slider;
    gm->sliderIncreaseTime = kSliderIncreaseTime;
    gm->maxColors = kMaxColors;
    // The mask has one bit per layer: kGroundLayer is 8, so this is 1 << 8 = 256 and matches the
    // board cells alone.
    gm->groundTileLayerMask = 1 << kGroundLayer;
    gm->skipButtonText = ui.skipButtonText;
    gm->remaining_Target_text = ui.remainingTargetText;

    // The remaining builders come last because several of them take the GameManager, whose fields
    // are filled by now. BuildLevelEnd also needs the currency manager and the offer made above.
    BuildPowerUps(ui, *gm);
    BuildLevelEnd(ui, *gm, *cash, offer);
    BuildTutorial(ui, *gm);
    BuildMonumentPanel(ui.canvas);
    BuildLevelPanels(ui, *gm);
    BuildAdBreak(ui.canvas);
    // Takes no canvas of the level: the notice has a root canvas of its own, so it does not go
    // away with the level screen.
    BuildInternetNotice();
}

}  // namespace scenes
