/// @file MonumentPictures.cpp
#include "scenes/MonumentPictures.h"

#include <cmath>
#include <string_view>

#include "frontend/MainMenuController.h"
#include "meta/MonumentManager.h"
#include "meta/MonumentProgress.h"
#include "meta/RenderWhileShown.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/EffectTemplates.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
namespace build = engine::meshbuild;

// Builds the three monuments as meshes, stands them on a stage and shows them through a camera, a
// render texture and a raw image. RegisterLooks makes one mesh per monument and look number from
// the model functions, and the stage objects refer to those meshes by name. The monument index 0
// to 2 ties the parts together: model, mesh name, display name, place on the stage and progress
// count must keep one order. BuildMonumentPictures leaves the looks hidden, so ShowMonumentLooks
// has to follow before a monument can be seen, as BuildMenuMonuments does.
constexpr const char* kPaint = "MonumentPaint";
constexpr const char* kLocked = "MonumentLocked";

// Palette of the monuments.
constexpr Color kStone{0.80f, 0.76f, 0.68f, 1};
constexpr Color kDarkStone{0.58f, 0.55f, 0.50f, 1};
constexpr Color kCopper{0.40f, 0.72f, 0.62f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};
constexpr Color kFlame{1.0f, 0.55f, 0.15f, 1};
constexpr Color kSand{0.86f, 0.74f, 0.52f, 1};
constexpr Color kRoof{0.30f, 0.42f, 0.45f, 1};
constexpr Color kClockFace{0.97f, 0.96f, 0.90f, 1};
constexpr Color kHands{0.15f, 0.15f, 0.2f, 1};
constexpr Color kBridge{0.86f, 0.30f, 0.18f, 1};
constexpr Color kWater{0.30f, 0.55f, 0.85f, 1};
constexpr Color kRoad{0.35f, 0.35f, 0.38f, 1};
constexpr Color kSky{0.62f, 0.82f, 0.98f, 1};

// The stage: monuments 3.4 apart, the camera in front looking at them.
constexpr float kSpacing = 3.4f;
constexpr float kYaw = -18.f;
constexpr Vector3 kCameraOffset{0, 2.4f, -10.5f};
constexpr float kCameraPitch = 6.f;
constexpr float kFieldOfView = 38.f;
// Twice as wide as high, like the 1000 by 500 picture of the menu; a widget of another shape would
// show the drawing stretched.
constexpr int kTextureWidth = 640;
constexpr int kTextureHeight = 320;

/// A thin bar from `a` to `b` on the xy plane at depth `z`.
void Bar(MeshBuilder& b, Vector2 a, Vector2 c, float z, float thickness, Color color) {
    const Vector2 d{c.x - a.x, c.y - a.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Radians to degrees, the unit of the rotations here: a bar from (0, 0) to (1, 1) gets 0.785 *
    // 57.3 = 45.
    const float angle = std::atan2(d.y, d.x) * 57.29578f;
    // Pieces are placed by their underside, so the box goes to the midpoint of the two ends and
    // then down by half its thickness.
    b.Add(build::Box({length, thickness, thickness}), color,
          {(a.x + c.x) / 2 - 0 * thickness, (a.y + c.y) / 2 - thickness / 2, z}, {0, 0, angle});
}

// --- Statue ------------------------------------------------------------------------

void StatueFigure(MeshBuilder& b, float base, Color robe, bool crowned) {
    // Radius and height of the outline that is spun around the y axis. The last radius of 0 closes
    // the shoulders at 1.66, and the head starts at 1.6 so that the two overlap without a gap.
    const Vector2 profile[] = {{0.42f, 0}, {0.38f, 0.7f}, {0.31f, 1.3f}, {0.24f, 1.6f}, {0, 1.66f}};
    b.Add(build::Lathe(profile, 8), robe, {0, base, 0});
    b.Add(build::Prism(8, 0.17f, 0.15f, 0.36f), robe, {0, base + 1.6f, 0});
    // Look 1 stops here, with body and head alone.
    if (!crowned) return;
    for (int k = 0; k < 7; ++k) {
        // Fans the rays of the crown evenly: k = 0 gives -75 degrees, k = 3 gives 0 (straight up)
        // and k = 6 gives 75.
        const float a = -75.f + 25.f * static_cast<float>(k);
        b.Add(build::Cone(0.05f, 0.3f, 4), robe, {0, base + 1.88f, -0.05f}, {0, 0, a});
    }
    // Raised torch arm, tablet in the other.
    b.Add(build::Box({0.13f, 0.85f, 0.13f}), robe, {0.24f, base + 1.35f, 0}, {0, 0, -12});
    b.Add(build::Box({0.28f, 0.38f, 0.08f}), robe, {-0.33f, base + 0.95f, -0.18f}, {0, 0, 12});
}

// Stacks the pieces from the ground up, so the figure rises with what lies under it. Its feet are
// at 0.3 + 0.6 = 0.9 for look 1, at 0.3 + 1.2 = 1.5 for look 2, and at 1.8 for look 3, where the
// fort adds another 0.3.
engine::Mesh Statue(int look) {
    MeshBuilder b;
    float top = 0;
    if (look >= 3) {
        // The star-shaped fort under the pedestal.
        std::vector<Vector2> star;
        // Alternating radii on 22 corners give eleven points. The last corner, k = 21, stops one
        // step short of the full circle, so the first one isn't doubled.
        for (int k = 0; k < 22; ++k) {
            const float r = k % 2 ? 0.95f : 1.45f;
            const float a = 3.14159265f * static_cast<float>(k) / 11.f;
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        // The outline lies on the xy plane; the quarter turn about x lays it flat and makes its
        // depth the height. The lift of 0.15 is half that depth, which puts the upper side at 0.3,
        // the value `top` takes.
        b.Add(build::Extrude(star, 0.3f), kDarkStone, {0, 0.15f, 0}, {90, 0, 0});
        top = 0.3f;
    }
    b.Add(build::Box({1.4f, 0.3f, 1.4f}), kStone, {0, top, 0});
    const float pedestal = look >= 2 ? 1.2f : 0.6f;
    b.Add(build::Prism(4, 0.62f, 0.48f, pedestal), kStone, {0, top + 0.3f, 0}, {0, 45, 0});
    const float base = top + 0.3f + pedestal;
    StatueFigure(b, base, look >= 2 ? kCopper : kDarkStone, look >= 2);
    if (look >= 2) {
        // Follows the raised arm of StatueFigure: it starts 1.35 above the feet, is 0.85 long and
        // leans 12 degrees, so its end is 0.85 * cos 12 = 0.83 higher and 0.18 further out, at x =
        // 0.42. Move the torch whenever the arm changes.
        const float torchTop = base + 1.35f + 0.83f;
        b.Add(build::Prism(6, 0.06f, 0.12f, 0.22f), kGold, {0.42f, torchTop - 0.05f, 0});
        const float flame = look >= 3 ? 0.42f : 0.26f;
        b.Add(build::Cone(look >= 3 ? 0.14f : 0.1f, flame, 6), look >= 3 ? kGold : kFlame,
              {0.42f, torchTop + 0.17f, 0});
    }
    return b.Build();
}

// --- Clock tower -------------------------------------------------------------------

void ClockFace(MeshBuilder& b, float y, float front) {
    // The quarter turn points the disc at -z, where the camera stands. A smaller z is nearer to
    // the camera, so the hands at front - 0.07 lie on top of the 0.06 thick disc instead of inside
    // it.
    b.Add(build::Cylinder(0.3f, 0.06f, 12), kClockFace, {0, y, front}, {-90, 0, 0});
    b.Add(build::Box({0.04f, 0.22f, 0.02f}), kHands, {0, y, front - 0.07f});
    b.Add(build::Box({0.16f, 0.04f, 0.02f}), kHands, {0.07f, y - 0.02f, front - 0.07f});
}

engine::Mesh ClockTower(int look) {
    MeshBuilder b;
    if (look >= 3) {
        // The long hall at the tower's foot, with pinnacles along its roof.
        b.Add(build::Box({2.9f, 0.9f, 0.8f}), kSand, {0, 0, 0.5f});
        for (int k = -3; k <= 3; ++k)
            b.Add(build::Prism(4, 0.07f, 0, 0.35f), kGold,
                  {0.4f * static_cast<float>(k), 0.9f, 0.2f});
    }
    b.Add(build::Box({1.2f, 0.4f, 1.2f}), kDarkStone);
    const float shaft = look >= 2 ? 2.4f : 1.9f;
    b.Add(build::Box({0.82f, shaft, 0.82f}), kSand, {0, 0.4f, 0});
    // Vertical ribs down the shaft.
    for (float x : {-0.3f, 0.f, 0.3f})
        b.Add(build::Box({0.06f, shaft - 0.3f, 0.04f}), kDarkStone, {x, 0.55f, -0.42f});
    float top = 0.4f + shaft;
    // -0.41 is the front of the shaft, half its width of 0.82. The face is placed before `top`
    // moves on, so it stays on the shaft in each look.
    ClockFace(b, top - 0.45f, -0.41f);
    if (look >= 2) {
        b.Add(build::Box({0.96f, 0.15f, 0.96f}), kDarkStone, {0, top, 0});
        b.Add(build::Box({0.78f, 0.55f, 0.78f}), kSand, {0, top + 0.15f, 0});
        for (float x : {-0.22f, 0.22f})
            b.Add(build::Box({0.14f, 0.36f, 0.04f}), kHands, {x, top + 0.26f, -0.4f});
        // The ledge of 0.15 plus the upper room of 0.55.
        top += 0.7f;
        b.Add(build::Prism(4, 0.62f, 0.05f, look >= 3 ? 1.5f : 0.9f), kRoof, {0, top, 0},
              {0, 45, 0});
        top += look >= 3 ? 1.5f : 0.9f;
    }
    if (look >= 3) {
        b.Add(build::Prism(4, 0.05f, 0, 0.45f), kGold, {0, top, 0}, {0, 45, 0});
        // Four pinnacles on the corners of the ledge, whose upper side is at 2.8 + 0.15. The 2.8
        // is the foot of 0.4 plus the tall shaft of 2.4 written out, because `top` is already at
        // the roof's end; change it together with the shaft.
        for (float x : {-0.42f, 0.42f})
            for (float z : {-0.42f, 0.42f})
                b.Add(build::Prism(4, 0.06f, 0, 0.5f), kGold, {x, 2.8f + 0.15f, z}, {0, 45, 0});
    }
    return b.Build();
}

// --- Bridge ------------------------------------------------------------------------

engine::Mesh GoldenBridge(int look) {
    // Look 1 is water, towers and one beam per tower. The road and the cables come with look 2;
    // the wider span, hangers, gold caps and end blocks come with look 3.
    MeshBuilder b;
    const float half = look >= 3 ? 1.7f : 1.5f;
    const float tower = look >= 2 ? 2.8f : 2.2f;
    const float deck = 0.7f;
    b.Add(build::Box({2 * half + 1.2f, 0.06f, 1.2f}), kWater);
    for (float x : {-half * 0.55f, half * 0.55f}) {
        for (float z : {-0.2f, 0.2f})
            b.Add(build::Box({0.18f, tower, 0.16f}), kBridge, {x, 0.06f, z});
        // The beams go down from the tower's top in steps of 0.55: at look 3 they sit at 2.7,
        // 2.15, 1.6 and 1.05, the lowest still above the deck at 0.7.
        const int beams = look >= 3 ? 4 : look >= 2 ? 2 : 1;
        for (int k = 0; k < beams; ++k)
            b.Add(build::Box({0.2f, 0.12f, 0.5f}), kBridge,
                  {x, tower - 0.1f - 0.55f * static_cast<float>(k), 0});
        if (look >= 3) b.Add(build::Box({0.12f, 0.12f, 0.12f}), kGold, {x, tower + 0.06f, -0.2f});
    }
    if (look >= 2) {
        b.Add(build::Box({2 * half + 0.8f, 0.12f, 0.5f}), kRoad, {0, deck, 0});
        b.Add(build::Box({2 * half + 0.8f, 0.05f, 0.52f}), kBridge, {0, deck + 0.12f, 0});
        // The main cables sag between the towers and run down to the banks.
        const float t = half * 0.55f;
        std::vector<Vector2> cable;
        for (int k = 0; k <= 6; ++k) {
            const float x = -t + 2 * t * static_cast<float>(k) / 6.f;
            // Runs from -1 at one tower to 1 at the other, and its square shapes the sag: the
            // cable is at 0.95 in the middle and at 0.95 + 1.8 = 2.75 at the towers. That equals
            // tower - 0.05, where the side cables start, so the parts meet.
            const float s = x / t;
            cable.push_back({x, deck + 0.25f + (tower - deck - 0.3f) * s * s});
        }
        for (float z : {-0.26f, 0.26f}) {
            for (size_t k = 0; k + 1 < cable.size(); ++k)
                Bar(b, cable[k], cable[k + 1], z, 0.05f, kBridge);
            Bar(b, {-t, tower - 0.05f}, {-half - 0.4f, deck + 0.1f}, z, 0.05f, kBridge);
            Bar(b, {t, tower - 0.05f}, {half + 0.4f, deck + 0.1f}, z, 0.05f, kBridge);
            // Hangers from the road up to the cable, leaving out the two end points at the towers.
            // The middle one is the shortest, 0.95 - 0.82 = 0.13 high, so a cable sagging that
            // much deeper would leave it no height.
            if (look >= 3)
                for (size_t k = 1; k + 1 < cable.size(); ++k)
                    b.Add(build::Box({0.025f, cable[k].y - deck - 0.12f, 0.025f}), kBridge,
                          {cable[k].x, deck + 0.12f, z});
        }
    }
    // Blocks on the banks, reaching from half - 0.05 to half + 0.45, so the side cables and the
    // road, which end at half + 0.4, finish within them.
    if (look >= 3)
        for (float x : {-half - 0.2f, half + 0.2f})
            b.Add(build::Box({0.5f, deck, 0.6f}), kStone, {x, 0.06f, 0});
    return b.Build();
}

using MonumentModel = engine::Mesh (*)(int look);
// Indexed by monument, in the order of MonumentManager::kMonumentNames and of the saved counts.
// The models change at looks 2 and 3; a higher look would give the shape of look 3 again.
constexpr MonumentModel kModels[] = {Statue, ClockTower, GoldenBridge};

// Both the registration and the objects that draw a mesh get its name here, so the two can't drift
// apart: monument 1 at look 2 is "Monument1Look2".
std::string MeshName(size_t monument, int look) {
    return "Monument" + std::to_string(monument) + "Look" + std::to_string(look);
}

// Meshes already in the library are kept, so a second scene that builds the pictures doesn't model
// them again. The two materials are registered anew on each call.
void RegisterLooks() {
    for (size_t m = 0; m < 3; ++m)
        for (int look = 1; look <= kMonumentMaxUpgrades; ++look)
            if (!engine::MeshLibrary::Find(MeshName(m, look)))
                engine::MeshLibrary::Register(MeshName(m, look), kModels[m](look));
    engine::MaterialLibrary::Register({kPaint, Color::white()});
    // A locked monument is its finished shape as a dark silhouette.
    engine::Material locked{kLocked, Color::white()};
    locked.SetFloat(engine::shaderprops::kBlackOut, 0.82f);
    engine::MaterialLibrary::Register(locked);
}

// Makes one hidden object that draws a registered mesh. It needs the stage layer because the stage
// camera's mask holds no other.
GameObject* Look(GameObject* parent, const std::string& name, const std::string& mesh,
                 const char* material) {
    GameObject* look = GameObject::Create(name, parent);
    look->SetLayer(kMonumentStageLayer);
    auto* renderer = look->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
    look->SetActive(false);
    return look;
}

}  // namespace

MonumentPictures BuildMonumentPictures(GameObject* parent, Vector2 offset, Vector2 size,
                                       const std::string& textureName, Vector3 stageOrigin) {
    RegisterLooks();
    MonumentPictures pictures;
    // Stands outside `parent`, so the canvas's own scale and position don't reach the models.
    GameObject* stage = GameObject::Create("MonumentStage");
    stage->transform().SetPosition(stageOrigin);
    for (size_t m = 0; m < 3; ++m) {
        const std::string name(MonumentManager::kMonumentNames[m]);
        GameObject* spot = GameObject::Create(name, stage);
        spot->SetLayer(kMonumentStageLayer);
        // Places the monuments at x = -3.4, 0 and 3.4, with the middle one straight in front of
        // the camera.
        spot->transform().SetLocalPosition({kSpacing * (static_cast<float>(m) - 1), 0, 0});
        spot->transform().SetLocalEulerAngles({0, kYaw, 0});
        MonumentLooks& looks = pictures.monuments[m];
        looks.lockedStatute =
            Look(spot, name + " Locked", MeshName(m, kMonumentMaxUpgrades), kLocked);
        for (int k = 1; k <= kMonumentMaxUpgrades; ++k)
            looks.variations.push_back(
                Look(spot, name + " Look " + std::to_string(k), MeshName(m, k), kPaint));
        GameObject* sparkleHost = GameObject::Create(name + " Sparkles", spot);
        sparkleHost->SetLayer(kMonumentStageLayer);
        looks.upgradeParticles = AddUpgradeParticles(*sparkleHost, 1.1f);
        looks.upgradeParticles->gameObject().SetLayer(kMonumentStageLayer);
        // Keeps the sparkles quiet after the build: they don't start by themselves, and their
        // object is off until something turns it on.
        looks.upgradeParticles->playOnAwake = false;
        looks.upgradeParticles->gameObject().SetActive(false);
        // The middles of three equal columns of the widget, for example -333, 0 and 333 at a width
        // of 1000. They come from `size` alone, so moving the camera or changing kSpacing doesn't
        // shift them.
        looks.canvasCentre = {size.x / 3 * (static_cast<float>(m) - 1), 0};
    }

    // The camera and the raw image both refer to this texture by name, so `textureName` must be
    // the same in all three places.
    engine::RenderTextures::Create({textureName, kTextureWidth, kTextureHeight, kSky});
    GameObject* cam = GameObject::Create("MonumentCamera", stage);
    cam->transform().SetLocalPosition(kCameraOffset);
    cam->transform().SetLocalEulerAngles({kCameraPitch, 0, 0});
    pictures.camera = cam->AddComponent<engine::Camera>();
    pictures.camera->fieldOfView = kFieldOfView;
    pictures.camera->targetTexture = textureName;
    pictures.camera->cullingMask = 1u << kMonumentStageLayer;

    pictures.picture = Widget("MonumentPicture", parent, offset, size);
    auto* image = pictures.picture->AddComponent<engine::RawImage>();
    image->texture = textureName;
    // Lets presses pass through the picture to whatever lies behind it.
    image->raycastTarget = false;
    pictures.picture->AddComponent<RenderWhileShown>()->renderCamera = pictures.camera;
    // Sets the starting state from the whole parent chain: built under a hidden panel, the camera
    // starts switched off.
    pictures.camera->SetEnabled(pictures.picture->activeInHierarchy());
    return pictures;
}

// Sets each look on or off, so it can be called again after any change of the counts. With a count
// of 2 the locked look and index 0 go off and index 1 comes on. A count beyond the last look, or
// below 0, shows nothing for that monument.
void ShowMonumentLooks(MonumentPictures& pictures, const std::vector<int>& counts) {
    for (size_t m = 0; m < pictures.monuments.size(); ++m) {
        const int count = m < counts.size() ? counts[m] : 0;
        MonumentLooks& looks = pictures.monuments[m];
        looks.lockedStatute->SetActive(count == 0);
        for (size_t k = 0; k < looks.variations.size(); ++k)
            looks.variations[k]->SetActive(static_cast<int>(k) + 1 == count);
    }
}

MonumentPictures BuildMenuMonuments(MainMenuScreen& screen) {
    constexpr Vector2 kSize{1000, 500};
    GameObject* place = screen.monumentsPlace;
    MonumentPictures pictures =
        BuildMonumentPictures(place, {0, 50}, kSize, "MenuMonuments", {0, -400, 0});
    ShowMonumentLooks(pictures, ReadMonumentProgress(
                                    engine::PlayerPrefs::GetString(MonumentManager::ProgressKey)));
    // The names sit 20 units under the picture, which reaches down to 50 - 250 = -200 while a
    // label's top is at -250 + 30 = -220. `canvasCentre` is measured from the picture's centre and
    // fits here because the picture has no x offset in `place`.
    for (size_t m = 0; m < 3; ++m)
        Label("MenuMonumentName" + std::to_string(m), place,
              {pictures.monuments[m].canvasCentre.x, -250}, {320, 60},
              std::string(MonumentManager::kMonumentNames[m]), 34, engine::Color::white(), true);
    if (MainMenuController* menu = screen.menu) {
        std::vector<engine::Ref<GameObject>>* arrays[3] = {&menu->countryMonuments.statueOfLiberty,
                                                           &menu->countryMonuments.clockTower,
                                                           &menu->countryMonuments.goldenBridge};
        // The locked look goes in first, so that an array's index equals the number of upgrades.
        // Clearing beforehand keeps earlier entries from shifting that index.
        for (size_t m = 0; m < 3; ++m) {
            arrays[m]->clear();
            arrays[m]->emplace_back(pictures.monuments[m].lockedStatute);
            for (GameObject* look : pictures.monuments[m].variations) arrays[m]->emplace_back(look);
        }
    }
    return pictures;
}

}  // namespace scenes
