/// @file DemoScene.cpp
#include "platform/desktop_demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/desktop_demo/DragOnPlane.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace desktop {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Cells are placed this far below zero and scaled to this height, which puts their tops at y = 0,
// where the stacks stand.
constexpr float kCellHeight = 0.16f;
// Narrower than the 0.97 of a cell, so a rim of the cell stays visible around a stack.
constexpr float kTileScale = 0.88f;
constexpr float kSpacing = 1.04f;

// Splits 0xRRGGBB into channels from 0 to 1: 0x3D8BFF becomes 61/255, 139/255 and 1. Alpha is
// given separately.
constexpr Color Rgb(int hex, float a = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.f,
            static_cast<float>((hex >> 8) & 0xff) / 255.f, static_cast<float>(hex & 0xff) / 255.f,
            a};
}

/// A tiny deterministic generator so the demo looks the same every run
/// without touching the game's random state.
struct Lcg {
    unsigned state;
    int Next(int bound) {
        // Unsigned arithmetic wraps on overflow, which the generator depends on; a signed state
        // would make the overflow undefined.
        state = state * 1103515245u + 12345u;
        // Takes the upper bits because the low bits of such a generator repeat after short cycles.
        // The result is 0 to bound - 1, and bound must be above zero.
        return static_cast<int>((state >> 16) % static_cast<unsigned>(bound));
    }
};

// Used both to register the materials and to assign them to tiles, so the two sides cannot drift
// apart.
std::string TileMaterial(int colour) {
    return "Tile" + std::to_string(colour);
}

void RegisterMaterials() {
    const auto& colours = DemoTileColours();
    for (int i = 0; i < kDemoColours; ++i)
        engine::MaterialLibrary::Register({TileMaterial(i), colours[static_cast<std::size_t>(i)]});
    engine::MaterialLibrary::Register({kDemoCellMaterial, Rgb(0x56649C)});
    engine::MaterialLibrary::Register({kDemoCellHighlightMaterial, Rgb(0x9FB4FF)});
}

// Tiles are children of the root, placed relative to it, so moving the root carries the whole
// stack. The root sits at the bottom of the lowest tile.
DemoStack MakeStack(const std::string& name, Vector3 base, const std::vector<int>& tiles) {
    DemoStack stack;
    stack.root = GameObject::Create(name);
    stack.root->transform().SetPosition(base);
    stack.tiles = tiles;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        GameObject* tile = GameObject::Create("Tile " + std::to_string(k), stack.root);
        tile->transform().SetLocalPosition({0, kDemoTileHeight * static_cast<float>(k), 0});
        // A tile fills 94% of its 0.2 step, 0.188, which leaves a thin gap of 0.012 that separates
        // neighbours. StackTopCenter uses the same factor and must change with it.
        tile->transform().SetLocalScale({kTileScale, kDemoTileHeight * 0.94f, kTileScale});
        auto* mesh = tile->AddComponent<engine::MeshRenderer>();
        mesh->material = TileMaterial(tiles[k]);
    }
    return stack;
}

/// One or two runs of colour, like the stacks the game offers.
std::vector<int> RandomTiles(Lcg& rng, int maxTiles) {
    // Gives 1 to maxTiles tiles. The lower limit of 1 keeps a zero or negative maximum from
    // reaching the modulo in Next.
    const int count = 1 + rng.Next(std::max(1, maxTiles));
    const int first = rng.Next(kDemoColours);
    // Adds an offset of 1 to 5 and wraps, so the second colour always differs from the first:
    // first 4 with a draw of 3 gives (4 + 1 + 3) % 6 = 2.
    const int second = (first + 1 + rng.Next(kDemoColours - 1)) % kDemoColours;
    // Half the draws give a single colour. Otherwise the first colour takes 1 to count tiles from
    // the bottom, so a split equal to count is again a single run; count 4 with split 3 gives
    // three tiles of the first and one of the second.
    const int split = rng.Next(2) == 0 ? count : 1 + rng.Next(count);
    std::vector<int> tiles;
    for (int k = 0; k < count; ++k) tiles.push_back(k < split ? first : second);
    return tiles;
}

GameObject* Widget(GameObject* parent, const std::string& name, engine::Vector2 position,
                   engine::Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    engine::RectTransform& rt = engine::RectTransform::Of(*o);
    rt.SetSizeDelta(size);
    o->transform().SetLocalPosition({position.x, position.y, 0});
    return o;
}

engine::Image* AddImage(GameObject* o, const std::string& sprite, Color color) {
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

engine::Text* AddText(GameObject* o, const std::string& text, int size, engine::TextAnchor anchor,
                      bool bold = true, Color color = Color::white()) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = anchor;
    t->bold = bold;
    t->color = color;
    // Labels do not take part in pointer hits, so they cannot catch a press meant for the widget
    // under them.
    t->raycastTarget = false;
    return t;
}

void BuildUi() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();

    // Top: level label, goal bar, coins and settings.
    GameObject* title = Widget(canvasObject, "LevelText", {0, 820}, {700, 90});
    AddText(title, "<b>Level</b> <color=#FFE27A>12</color>", 64, engine::TextAnchor::MiddleCenter);

    GameObject* bar = Widget(canvasObject, "GoalBar", {0, 720}, {640, 64});
    AddImage(bar, "BarBackground", Rgb(0x1E2450, 0.55f));
    // Six units smaller than the bar on each side, which leaves the background showing as a
    // border.
    GameObject* fill = Widget(bar, "GoalFill", {0, 0}, {628, 52});
    auto* fillImage = AddImage(fill, "BarFill", Rgb(0x6BE38F));
    fillImage->fillMethod = engine::FillMethod::Horizontal;
    // Matches the label: 37 / 60 is about 0.62. Both are fixed values and have to be changed
    // together.
    fillImage->fillAmount = 0.62f;
    GameObject* hex = Widget(bar, "GoalIcon", {-330, 0}, {96, 96});
    AddImage(hex, "Hexagon", Rgb(0xFFC93C));
    GameObject* goalText = Widget(bar, "GoalText", {0, 0}, {600, 60});
    AddText(goalText, "37 / 60", 38, engine::TextAnchor::MiddleCenter);

    GameObject* coins = Widget(canvasObject, "CoinPill", {-330, 880}, {300, 84});
    AddImage(coins, "Pill", Rgb(0x1E2450, 0.55f));
    GameObject* coin = Widget(coins, "CoinIcon", {-115, 0}, {86, 86});
    AddImage(coin, "Coin", Color::white());
    GameObject* coinText = Widget(coins, "CoinText", {30, 0}, {200, 70});
    AddText(coinText, "1,250", 42, engine::TextAnchor::MiddleCenter);

    GameObject* settings = Widget(canvasObject, "SettingsButton", {430, 880}, {110, 110});
    AddImage(settings, "ButtonRound", Rgb(0x5C6BFF));
    settings->AddComponent<engine::Button>();
    GameObject* gear = Widget(settings, "GearIcon", {0, 0}, {70, 70});
    // The icon covers part of the button, so it is taken out of pointer hits and presses reach the
    // button's own image.
    AddImage(gear, "Gear", Color::white())->raycastTarget = false;

    // Bottom: power-up buttons with their counts.
    struct PowerUp {
        const char* name;
        const char* icon;
        const char* count;
        Color colour;
    };
    const PowerUp powerUps[3] = {{"HammerButton", "Hammer", "2", Rgb(0xFF8A3D)},
                                 {"SwipeButton", "Swipe", "1", Rgb(0x3D8BFF)},
                                 {"ResetButton", "Reset", "", Rgb(0xA66CFF)}};
    // Centres lie at x = -260, 0 and 260; with a width of 200 that leaves 60 units between
    // buttons.
    for (int i = 0; i < 3; ++i) {
        const PowerUp& p = powerUps[i];
        GameObject* button = Widget(canvasObject, p.name,
                                    {-260.f + 260.f * static_cast<float>(i), -820}, {200, 180});
        AddImage(button, "ButtonPanel", p.colour);
        button->AddComponent<engine::Button>();
        GameObject* icon = Widget(button, "Icon", {0, 6}, {120, 120});
        AddImage(icon, p.icon, Color::white())->raycastTarget = false;
        GameObject* badge = Widget(button, "Badge", {78, 72}, {64, 64});
        // An empty count string selects the ad sign in place of a number, as for the reset button.
        if (*p.count) {
            AddImage(badge, "BadgeCircle", Rgb(0xFF4D6D))->raycastTarget = false;
            GameObject* count = Widget(badge, "Count", {0, 0}, {64, 64});
            AddText(count, p.count, 36, engine::TextAnchor::MiddleCenter);
        } else {
            AddImage(badge, "AdSign", Color::white())->raycastTarget = false;
        }
    }
    GameObject* hint = Widget(canvasObject, "Hint", {0, -680}, {900, 60});
    AddText(hint, "Drag a stack onto the board", 36, engine::TextAnchor::MiddleCenter, false,
            Color{1, 1, 1, 0.85f});
}

}  // namespace

const std::array<Color, kDemoColours>& DemoTileColours() {
    // Built once and returned by reference. A tile's colour id is its index here, so reordering
    // the entries changes what every stack shows, including the hand-picked offered one.
    static const std::array<Color, kDemoColours> colours{
        Rgb(0xFFC531), Rgb(0x3D8BFF), Rgb(0x35D07F), Rgb(0xFF4F5E), Rgb(0xA86BFF), Rgb(0xF2F2F7)};
    return colours;
}

DemoScene BuildDemoScene(int stacks, int maxTiles, bool withUi) {
    RegisterMaterials();
    DemoScene scene;
    // A fixed seed makes equal arguments give equal scenes. Board stacks and offers draw from this
    // one sequence, so an added or removed draw changes everything after it.
    Lcg rng{20240611u};

    const int columns = stacks > 20 ? 7 : 5;
    // Rounds (stacks + 8) / columns up, with at least six rows. Nine stacks need 4 rows and get 6,
    // making 30 cells; forty stacks on seven columns get 7 rows, making 49.
    const int rows = std::max(6, (stacks + 8 + columns - 1) / columns);
    // Hexagon packing: neighbouring columns are three quarters of a width apart, and rows are half
    // the square root of three apart. That comes to 0.78 and about 0.90.
    const float dx = 0.75f * kSpacing, dz = 0.866f * kSpacing;
    const float width = dx * static_cast<float>(columns - 1);
    // The extra half row makes room for the odd columns, which are shifted by that much, so the
    // board stays centred on the origin.
    const float depth = dz * static_cast<float>(rows - 1) + dz * 0.5f;

    GameObject* board = GameObject::Create("Board");
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const float x = -width * 0.5f + dx * static_cast<float>(c);
            const float z = -depth * 0.5f + dz * static_cast<float>(r) + (c % 2 ? dz * 0.5f : 0.f);
            GameObject* cell =
                GameObject::Create("Cell " + std::to_string(scene.cells.size()), board);
            cell->transform().SetPosition({x, -kCellHeight, z});
            cell->transform().SetLocalScale({0.97f, kCellHeight, 0.97f});
            cell->AddComponent<engine::MeshRenderer>()->material = kDemoCellMaterial;
            // Cells and their centres are appended together, column by column, so column c, row r
            // has index c * rows + r in both lists.
            scene.cells.push_back(cell);
            scene.cellCenters.push_back({x, 0, z});
        }

    // Stacks on every other cell or so, leaving the middle free for the drop.
    const int cellCount = static_cast<int>(scene.cells.size());
    // With 5 columns and 6 rows this is 2 * 6 + 3 = 15.
    const int middle = (columns / 2) * rows + rows / 2;
    scene.freeCell = middle;
    std::vector<bool> used(scene.cells.size(), false);
    // Marked as used before any stack is placed, so the loop below passes over it.
    used[static_cast<std::size_t>(middle)] = true;
    int placed = 0;
    // At most one stack fewer than there are cells, because the middle stays free. Random picks
    // can hit used cells again, so the attempts are capped as well and fewer stacks than asked for
    // may result.
    for (int attempt = 0; placed < std::min(stacks, cellCount - 1) && attempt < cellCount * 8;
         ++attempt) {
        // A request that fills the board walks the cells in order, since random picks would spend
        // many attempts on the last free ones.
        const int cell = stacks >= cellCount - 1 ? attempt % cellCount : rng.Next(cellCount);
        if (used[static_cast<std::size_t>(cell)]) continue;
        used[static_cast<std::size_t>(cell)] = true;
        scene.boardStacks.push_back(MakeStack("Stack " + std::to_string(placed),
                                              scene.cellCenters[static_cast<std::size_t>(cell)],
                                              RandomTiles(rng, maxTiles)));
        ++placed;
    }

    // Three offered stacks below the board; the middle one is the test's.
    const float offerZ = -depth * 0.5f - 1.7f;
    for (int i = 0; i < 3; ++i) {
        std::vector<int> tiles = RandomTiles(rng, std::min(maxTiles, 4));
        // Replaces the random tiles after they were drawn, so the third offer's draws stay the
        // same. It also ignores maxTiles: this stack has four tiles even when fewer are asked for.
        if (i == 1) tiles = {3, 3, 3, 0};  // red with a yellow top: easy to find in a screenshot
        DemoStack stack = MakeStack("Offer " + std::to_string(i),
                                    {-1.25f + 1.25f * static_cast<float>(i), 0, offerZ}, tiles);
        auto* collider = stack.root->AddComponent<engine::BoxCollider>();
        const float h = kDemoTileHeight * static_cast<float>(tiles.size());
        // The root is at the stack's base, so the box is raised by half its height to cover all
        // the tiles. Four tiles give a height of 0.8 and a centre at 0.4.
        collider->center = {0, h * 0.5f, 0};
        collider->size = {0.9f, h, 0.9f};
        auto* drag = stack.root->AddComponent<DragOnPlane>();
        drag->normalMaterial = kDemoCellMaterial;
        drag->highlightMaterial = kDemoCellHighlightMaterial;
        // Every cell becomes a target with its occupied state. The middle was marked used only to
        // keep stacks off it, so it is excepted here and counts as free.
        for (std::size_t c = 0; c < scene.cells.size(); ++c)
            drag->targets.push_back({scene.cellCenters[c],
                                     scene.cells[c]->GetComponent<engine::MeshRenderer>(),
                                     used[c] && static_cast<int>(c) != middle});
        if (i == 1) {
            scene.offered = stack;
            scene.drag = drag;
        }
    }

    scene.camera = GameObject::Create("Main Camera");
    scene.camera->SetTag(engine::kMainCameraTag);
    auto* camera = scene.camera->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.f;
    const float distance = columns > 5 ? 25.f : 18.f;
    // A point between the board's centre and its near edge, which helps bring the offered stacks
    // into view along with the board.
    const Vector3 target{0, 0, -depth * 0.5f + 1.25f};
    const float pitch = 58.f;
    // A unit vector from the target back to the camera, about (0, 0.85, -0.53) at 58 degrees.
    // Position and rotation use the same pitch, which keeps the target in the centre of the view.
    const Vector3 back{0, std::sin(pitch * engine::kDeg2Rad), -std::cos(pitch * engine::kDeg2Rad)};
    scene.camera->transform().SetPosition(target + back * distance);
    scene.camera->transform().SetRotation(engine::Quaternion::Euler(pitch, 0, 0));

    if (withUi) BuildUi();
    return scene;
}

// Reads the root's present position, so the answer follows a stack that has moved. Four tiles on y
// = 0 give 0.2 * 3 + 0.188 = 0.788. The stack must have at least one tile for the result to be a
// real top.
Vector3 StackTopCenter(const DemoStack& stack) {
    const Vector3 base = stack.root->transform().position();
    const auto n = static_cast<float>(stack.tiles.size());
    return {base.x, base.y + kDemoTileHeight * (n - 1.f) + kDemoTileHeight * 0.94f, base.z};
}

}  // namespace desktop
