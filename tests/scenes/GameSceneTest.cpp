/// @file GameSceneTest.cpp
/// The "Game" scene as data: registration, board layouts, the neighbour
/// geometry at any turn of the board, templates, looks and the camera.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/DragToRotate.h"
#include "board/GameFixture.h"
#include "board/TileBase.h"
#include "economy/CurrencyManager.h"
#include "economy/PriceTag.h"
#include "level/GameManager.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/UiQueries.h"
#include "powerups/PowerUps.h"
#include "scenes/GameMaterials.h"

namespace {

using namespace fixture;
using scenes::BoardLayout;
using scenes::Hex;

// The six axial steps from a cell to the cells that touch it. Each step has its opposite in the
// list, such as {1, 0} and {-1, 0}, so being neighbours works both ways. The reachability walk and
// the neighbour test both add these to a cell's q and r.
const std::vector<Hex> kSteps = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};

class GameScene : public GameFixture {
protected:
    /// Loads level `level` on layout `index` by trying seeds in order.
    void StartOnLayout(int index, int level = 1) {
        // The level is restarted from scratch for each seed, 1 to 199, until the wanted layout
        // comes up, so anything a test places on the board has to come after this call.
        for (std::uint64_t seed = 1; seed < 200; ++seed) {
            StartLevel(level, seed);
            if (LayoutIndex() == index) return;
        }
        // FAIL returns from this helper only; the test that called it is marked failed but runs
        // on.
        FAIL() << "no seed picks layout " << index;
    }
};

TEST_F(GameScene, GameIsRegisteredAtBuildIndexTwo) {
    StartLevel(1);
    engine().scenes().LoadScene(GameManager::kGameSceneBuildIndex);
    Frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name, GameManager::kGameSceneName);
    EXPECT_EQ(engine().scenes().activeScene().buildIndex, 2);
}

TEST_F(GameScene, LayoutsAreDistinctConnectedHexagonalShapesWithLocksAndStartGroups) {
    const auto& layouts = scenes::BoardLayouts();
    ASSERT_GE(layouts.size(), 4u);
    std::set<std::vector<std::pair<int, int>>> shapes;
    for (const BoardLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const auto& cells = layout.cells;
        EXPECT_GE(cells.size(), 20u);
        EXPECT_LE(cells.size(), 37u);
        // Sorting makes the key independent of the order in which a layout lists its cells. Two
        // layouts with the same cells in another order give equal keys, the set keeps one of them,
        // and the size check at the end fails. It also puts a repeated cell next to its twin,
        // where adjacent_find sees it.
        std::vector<std::pair<int, int>> key;
        for (Hex h : cells) key.push_back({h.q, h.r});
        std::sort(key.begin(), key.end());
        EXPECT_EQ(std::adjacent_find(key.begin(), key.end()), key.end()) << "no cell twice";
        shapes.insert(key);

        // Connected: every cell reachable from the first through neighbours.
        std::set<std::pair<int, int>> seen{key.front()};
        std::vector<Hex> open{cells.front()};
        while (!open.empty()) {
            Hex at = open.back();
            open.pop_back();
            for (Hex s : kSteps) {
                Hex n{at.q + s.q, at.r + s.r};
                // A negative index means the step left the board. The insert reports true only for
                // a cell not seen before, so a cell is queued from here once at most and the walk
                // ends.
                if (layout.IndexOf(n) >= 0 && seen.insert({n.q, n.r}).second) open.push_back(n);
            }
        }
        EXPECT_EQ(seen.size(), cells.size());

        EXPECT_GE(layout.IndexOf(layout.lock1), 0);
        EXPECT_GE(layout.IndexOf(layout.lock2), 0);
        EXPECT_FALSE(layout.lock1 == layout.lock2);
        EXPECT_GE(layout.groups.size(), 2u);
        for (const auto& group : layout.groups) {
            EXPECT_GE(group.size(), 3u);
            // The set is made anew for each group, so a cell may not repeat inside a group, while
            // two groups may share one.
            std::set<std::pair<int, int>> inGroup;
            for (Hex h : group) {
                EXPECT_GE(layout.IndexOf(h), 0);
                EXPECT_FALSE(h == layout.lock1 || h == layout.lock2) << "groups avoid the locks";
                EXPECT_TRUE(inGroup.insert({h.q, h.r}).second);
            }
        }
    }
    EXPECT_EQ(shapes.size(), layouts.size()) << "every layout has its own shape";
}

TEST_F(GameScene, EachLayoutHasItsTurnableBodyFirstAndCellsOnTheGroundLayer) {
    StartLevel(1);
    ASSERT_EQ(gm().tileBaseList.size(), scenes::BoardLayouts().size());
    for (const auto& layout : gm().tileBaseList) {
        // Child 0 is the part that turns. The cells must be its direct children, since that is
        // what carries them along when it rotates.
        engine::GameObject* body = layout->gameObject().GetChild(0);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->GetComponent<DragToRotate>(), nullptr);
        for (const auto& cell : layout->Tiles) {
            EXPECT_EQ(cell->parent(), body);
            EXPECT_EQ(cell->layer(), scenes::kGroundLayer);
            EXPECT_NE(cell->GetComponent<engine::Collider>(), nullptr);
            EXPECT_NE(cell->GetComponent<GroundTile>()->adCanvas, nullptr);
        }
        EXPECT_NE(layout->lockTile1, nullptr);
        EXPECT_NE(layout->lockTile2, nullptr);
    }
    // The mask is a bit set, not a layer number: only the bit of the ground layer may be on.
    EXPECT_EQ(gm().groundTileLayerMask, 1 << scenes::kGroundLayer);
}

TEST_F(GameScene, ExactlyTheSixTouchingCellsAreNeighboursAtAnyTurnOfTheBoard) {
    for (int index = 0; index < static_cast<int>(scenes::BoardLayouts().size()); ++index) {
        StartOnLayout(index);
        ClearBoard();
        SCOPED_TRACE(Layout().name);
        // Colliders lead back to a stack but carry no coordinates, so this map turns each placed
        // stack into its cell again.
        std::map<const TilesHolder*, Hex> at;
        for (Hex h : Layout().cells) {
            // Locked cells are opened first so that every cell of the layout gets a stack. A gap
            // would be missing from the lists while the coordinates still expect it.
            if (Cell(h)->GetComponent<GroundTile>()->locked())
                Cell(h)->GetComponent<GroundTile>()->UnlockTile();
            at[Place(h, Run(B, 1))] = h;
        }
        // The angles mix turns that map a hexagonal grid's directions onto themselves or halfway
        // between (0, 30, 90) with ones that do not, such as 61, one degree past a sixth of a
        // turn, and 250, which is four sixths plus 10.
        for (float angle : {0.f, 7.f, 22.5f, 30.f, 45.f, 61.f, 90.f, 133.f, 250.f}) {
            SCOPED_TRACE(angle);
            gm().tileBase->transform().SetLocalRotation(engine::Quaternion::Euler(0, angle, 0));
            // The neighbour lists are read only after a frame has run at the new angle.
            Frames(1);
            for (const auto& [stack, hex] : at) {
                std::set<std::pair<int, int>> expected, listed;
                // The expectation comes from coordinates alone and so does not depend on the
                // angle. Steps that leave the layout are dropped, which is why a cell on the rim
                // expects fewer than six.
                for (Hex s : kSteps) {
                    Hex n{hex.q + s.q, hex.r + s.r};
                    if (Layout().IndexOf(n) >= 0) expected.insert({n.q, n.r});
                }
                for (const auto& c : stack->colliders) {
                    // The lookup throws for a collider that belongs to no placed stack, so a stray
                    // hit fails the test as well.
                    Hex n = at.at(c->gameObject().GetComponent<TilesHolder>());
                    listed.insert({n.q, n.r});
                }
                // Comparing whole sets catches a missing neighbour and a surplus one alike.
                ASSERT_EQ(listed, expected) << "cell " << hex.q << "," << hex.r;
            }
        }
    }
}

TEST_F(GameScene, TemplatesCarryTheStackPartsAndTheTilesInColourOrder) {
    StartLevel(1);
    engine::GameObject* stackObject = engine::Instantiate(scenes::StackTemplate());
    EXPECT_TRUE(stackObject->CompareTag(kTileHolderTag));
    EXPECT_NE(stackObject->GetComponent<engine::BoxCollider>(), nullptr);
    auto* stack = stackObject->GetComponent<TilesHolder>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->spawnPoint.get(), stackObject->GetChild(0));
    ASSERT_NE(stackObject->GetChild(1), nullptr) << "child 1 casts the drag ray";
    EXPECT_EQ(stack->layerMask, 1 << kPlacedStackLayer);
    ASSERT_EQ(stack->tilesPrefabs.size(), 6u);
    // A prefab's place in the list has to equal its colour id, and the same index picks its
    // material name.
    for (int c = 0; c < 6; ++c) {
        engine::GameObject* tileObject =
            engine::Instantiate(stack->tilesPrefabs[static_cast<size_t>(c)]);
        Tile* tile = tileObject->GetComponent<Tile>();
        EXPECT_EQ(tile->colorId, c);
        EXPECT_EQ(tile->simpleMaterial, scenes::kTileNames[static_cast<size_t>(c)]);
        EXPECT_EQ(tile->meshRenderer->material, tile->simpleMaterial);
        EXPECT_EQ(tile->duration, 0.5f);
        EXPECT_EQ(tile->power, 3.f);
    }
    fixture::GameFixture::AddTiles(*stack, {R, B});
    // Turning transparency on swaps each material for its "Preview" twin and turning it off
    // restores the plain one. The first tile is checked while it is on, the second after it is
    // off.
    stack->SetTransparentMaterial(true);
    EXPECT_EQ(stack->tiles[0]->meshRenderer->material, "TileRedPreview");
    EXPECT_LT(engine::MaterialLibrary::Find("TileRedPreview")->color.a, 1.f);
    stack->SetTransparentMaterial(false);
    EXPECT_EQ(stack->tiles[1]->meshRenderer->material, "TileBlue");
    for (int size : stack->maxTilesArr) {
        EXPECT_GE(size, 2);
        EXPECT_LE(size, 9) << "a new stack never clears on its own";
    }
    const auto& colours = gm().maxColors;
    EXPECT_LE(colours.at(1), 3) << "the first levels are gentle";
    // Equal neighbours count as sorted, so the colour limit may stay level for a while; the next
    // check demands that it has grown by the last entry.
    EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end()));
    EXPECT_GT(colours.back(), colours.at(1));
}

TEST_F(GameScene, LevelOpensWithThreeDimensionalStacksAndSignedLockedCellsInView) {
    StartLevel(7, 2);
    Advance(0.3);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    int stacks = 0;
    for (TilesHolder* stack : engine().world().FindObjectsOfType<TilesHolder>()) {
        ++stacks;
        // A negative height marks that no tile has been measured yet in this stack.
        float lastY = -1;
        for (const auto& tile : stack->tiles) {
            const engine::MeshRenderer* look = tile->meshRenderer.get();
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->mesh, engine::meshes::kHexPrism);
            EXPECT_TRUE(engine::MaterialLibrary::Find(look->material)) << look->material;
            const float y = tile->transform().position().y;
            // The first tile has nothing below it, so its expected value is y + 1, which y - (-1)
            // meets at any height. From the second on the gap must be 0.25: heights 0.5 and 0.75
            // give 1.5 against 1.5, then 0.25 against 0.25.
            EXPECT_NEAR(y - lastY, lastY < 0 ? y + 1 : 0.25f, 1e-3f);
            lastY = y;
        }
    }
    EXPECT_GE(stacks, 3);
    for (GroundTile* lock : {gm().lockTile1.get(), gm().lockTile2.get()}) {
        EXPECT_TRUE(lock->locked());
        EXPECT_TRUE(lock->adCanvas->activeInHierarchy());
    }
    // Every look in the scene is a registered material.
    for (engine::MeshRenderer* r : engine().world().FindObjectsOfType<engine::MeshRenderer>(true))
        EXPECT_TRUE(engine::MaterialLibrary::Find(r->material)) << r->material;

    // Every layout fits between the goal bar and the power-up bar.
    for (const BoardLayout& layout : scenes::BoardLayouts()) {
        for (Hex h : layout.cells) {
            // Subtracting the centre puts the middle of the layout at the origin, so all layouts
            // are measured as if each were the one on the board.
            const engine::Vector3 p = scenes::HexToLocal(h) - layout.centre;
            // Four points stand for the space a cell needs: 0.65 to each side, 0.6 to the front,
            // and 0.6 to the back raised by 2.5, the height of ten tiles at the 0.25 spacing
            // checked above.
            for (engine::Vector3 edge :
                 {engine::Vector3{0.65f, 0, 0}, engine::Vector3{-0.65f, 0, 0},
                  engine::Vector3{0, 2.5f, 0.6f}, engine::Vector3{0, 0, -0.6f}}) {
                const engine::Vector3 s = camera->WorldToScreenPoint(p + edge);
                EXPECT_GT(s.x, 0);
                EXPECT_LT(s.x, 1080);
                // Screen y grows upwards, so the lower bound keeps clear of the power-up bar and
                // the upper one of the goal bar.
                EXPECT_GT(s.y, 300) << layout.name << " above the power-up bar";
                EXPECT_LT(s.y, 1640) << layout.name << " below the goal bar";
            }
        }
    }
    for (const auto& point : gm().tileHolderSpawner->spawnPoints) {
        const engine::Vector3 s = camera->WorldToScreenPoint(point->transform().position());
        EXPECT_GT(s.y, 200) << "the offer sits above the power-up bar";
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, 1080);
    }
}

struct TurnCase {
    const char* name;
    int level;
    // Picks the start of the drag: the top bar when true, the board when false.
    bool pressOnUi;
    bool turns;
};

TEST_F(GameScene, DraggingAcrossTheBoardTurnsItExceptFromTheUiAndInTheTutorial) {
    for (const TurnCase& c : {TurnCase{"drag on the board", 1, false, true},
                              TurnCase{"drag starting on the top bar", 1, true, false},
                              TurnCase{"tutorial board", 0, false, false}}) {
        SCOPED_TRACE(c.name);
        StartLevel(c.level, 3);
        OpenBoard();
        engine::Vector2 from{540, 1000};
        // 1840 lies above 1640, the height under which the boards must stay, so this press starts
        // on the bar and not on a cell.
        if (c.pressOnUi) from = {540, 1840};
        auto& input = engine::Input::Current();
        input.InjectPointerDown(from);
        Frames(1);
        // Ten moves of 20 pixels with a frame after each make a drag of 200 pixels; the release
        // comes at the last point and adds nothing.
        for (int k = 1; k <= 10; ++k) {
            input.InjectPointerMove({from.x + 20.f * static_cast<float>(k), from.y});
            Frames(1);
        }
        input.InjectPointerUp({from.x + 200, from.y});
        Frames(1);
        const float yaw = gm().tileBase->transform().localEulerAngles().y;
        // Yaw runs from 0 to 360, so a turn of 50 degrees the other way reads 310. Taking the
        // smaller of yaw and 360 - yaw gives 50 for both, and the check ignores the direction.
        const float turned = std::min(yaw, 360 - yaw);
        if (c.turns) {
            // A drag across the full width of 1080 turns the board by 270 degrees, so 200 pixels
            // give 50.
            EXPECT_NEAR(turned, 200.f / 1080.f * 270.f, 1.f);
        } else {
            EXPECT_NEAR(turned, 0.f, 1e-3f);
        }
    }
}

TEST_F(GameScene, EveryCashPriceOnTheLevelPanelsReadsAlikeAndTurnsRedWhileTheBalanceFallsShort) {
    StartLevel(6);
    Frames(1);
    gm().retryPanel->SetActive(true);
    gm().powerUpsBuyPanel->SetActive(true);
    PowerUps::instance->powerUpBuyText->text = "150";  // as the hammer's dialog shows it
    // One balance covers every price and the other covers none. The cash is written straight into
    // the manager, and the frame after it gives the labels time to recolour.
    for (int balance : {100000, 0}) {
        CurrencyManager::Instance->currentCash = balance;
        Frames(1);
        const engine::Text* first = nullptr;
        for (const char* name : {"ReviveButtonText", "SkipButtonText", "PowerUpBuyText"}) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(balance));
            const engine::GameObject* label = engine::ui::FindWidget(name);
            ASSERT_TRUE(label);
            const auto* price = label->GetComponent<engine::Text>();
            EXPECT_EQ(price->color, balance > 0 ? PriceTag::kAffordable : PriceTag::kUnaffordable);
            // The first label sets the font size and weight that the other two must match.
            if (!first) first = price;
            EXPECT_EQ(price->fontSize, first->fontSize);
            EXPECT_EQ(price->bold, first->bold);
            // Beside a coin, on the same pill.
            const engine::GameObject* pill = label->parent();
            // The coin's name is the pill's name with its last five characters replaced by "Coin".
            EXPECT_TRUE(pill->FindChild(pill->name().substr(0, pill->name().size() - 5) + "Coin"));
        }
    }
}

}  // namespace
