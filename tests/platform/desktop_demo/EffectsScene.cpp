/// @file EffectsScene.cpp
#include "platform/desktop_demo/EffectsScene.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"

namespace desktop {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace build = engine::meshbuild;

// Registers two meshes and two materials, then builds a world view and a canvas from them. The
// tree reaches the screen indirectly: it stands on its own layer, a second camera draws that layer
// into a named render texture, and a raw image on the canvas shows the texture. The main camera
// leaves the layer out. The returned struct carries the renderers, heights, colours and image
// rectangle that describe the result, so its numbers have to follow any change to the layout.
constexpr int kTreeLayer = 9;
constexpr const char* kTreeView = "TreeView";
constexpr Color kStone{0.93f, 0.78f, 0.45f, 1};
constexpr Color kColumn{0.95f, 0.42f, 0.35f, 1};
constexpr Color kCrown{0.25f, 0.78f, 0.38f, 1};
constexpr Color kSky{0.55f, 0.80f, 1.0f, 1};

/// A tower of a stepped base, a column, a balcony and a pointed roof.
engine::Mesh Monument() {
    // Each part's y offset is the sum of the heights below it: 0.4, then 0.7, 2.9 and 3.2. The
    // roof adds 0.9, which puts the tip at 4.1, the value used again for the fill range and for
    // monumentTop.
    engine::MeshBuilder b;
    b.Add(build::Box({2.2f, 0.4f, 2.2f}), kStone);
    b.Add(build::Box({1.6f, 0.3f, 1.6f}), kStone, {0, 0.4f, 0});
    b.Add(build::Prism(8, 0.55f, 0.45f, 2.2f), kColumn, {0, 0.7f, 0});
    const Vector2 balcony[] = {{0, 0}, {0.75f, 0}, {0.75f, 0.18f}, {0.5f, 0.3f}, {0, 0.3f}};
    b.Add(build::Lathe(balcony, 8), kStone, {0, 2.9f, 0});
    b.Add(build::Cone(0.6f, 0.9f, 8), Color{0.36f, 0.45f, 0.85f, 1}, {0, 3.2f, 0});
    return b.Build();
}

/// A pine: trunk and three stacked cones.
engine::Mesh Tree() {
    engine::MeshBuilder b;
    b.Add(build::Cylinder(0.18f, 0.8f, 6), Color{0.55f, 0.36f, 0.2f, 1});
    // The cones start at 0.6, 1.15 and 1.7 with radii 0.9, 0.7 and 0.5. Each is 1 high, so
    // neighbours overlap by 0.45 and the tip ends at 2.7.
    for (int k = 0; k < 3; ++k)
        b.Add(build::Cone(0.9f - 0.2f * static_cast<float>(k), 1.f, 7), kCrown,
              {0, 0.6f + 0.55f * static_cast<float>(k), 0});
    return b.Build();
}

GameObject* Widget(GameObject* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    engine::RectTransform::Of(*o).SetSizeDelta(size);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

}  // namespace

EffectsScene BuildEffectsScene() {
    EffectsScene scene;
    scene.monumentColour = kColumn;
    scene.treeColour = kCrown;
    scene.treeSky = kSky;
    engine::MeshLibrary::Register("Monument", Monument());
    engine::MeshLibrary::Register("Pine", Tree());
    engine::Material fill{"MonumentFill", Color::white()};
    fill.SetFloat(engine::shaderprops::kFillAmount, 0);
    fill.SetFloat(engine::shaderprops::kRangeDown, 0);
    // The range runs from 0 to the mesh's own height of 4.1; a taller monument needs a larger
    // value here.
    fill.SetFloat(engine::shaderprops::kRangeUp, 4.1f);
    engine::MaterialLibrary::Register(fill);
    engine::MaterialLibrary::Register({"Plain", Color::white()});

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag(engine::kMainCameraTag);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    // Clears only the tree's bit, so the other layers stay visible to this camera.
    camera->cullingMask &= ~(1u << kTreeLayer);
    cam->transform().SetPosition({0, 4.2f, -9});
    cam->transform().SetEulerAngles({16, 0, 0});

    GameObject* monument = GameObject::Create("Monument");
    monument->transform().SetPosition({0, 0.8f, 0});
    monument->transform().SetEulerAngles({0, 22, 0});
    scene.monument = monument->AddComponent<engine::MeshRenderer>();
    scene.monument->mesh = "Monument";
    scene.monument->material = "MonumentFill";
    // The reveal goes through the renderer's material instance, while the registered material was
    // given an amount of 0.
    scene.monument->MaterialInstance().SetFloat(engine::shaderprops::kFillAmount, scene.reveal);
    scene.monumentBase = 0.8f;
    // The object stands at y 0.8, so the top is at 4.9 in the world; both heights must change with
    // that position.
    scene.monumentTop = 0.8f + 4.1f;

    // Sparkles rise round the monument's foot, as when it is upgraded.
    GameObject* sparkles = GameObject::Create("Sparkles", monument);
    sparkles->transform().SetLocalPosition({0, 0.2f, 0});
    auto* rising = sparkles->AddComponent<engine::ParticleSystem>();
    rising->loop = true;
    rising->duration = 1;
    rising->rateOverTime = 30;
    rising->emitBox = {3, 0.1f, 3};
    rising->startSpeed = {1, 2};
    rising->startLifetime = {0.8f, 1.2f};
    rising->startSize = {0.12f, 0.22f};
    rising->sprite = engine::particlesprites::kStar;
    rising->startColors = {{1, 0.9f, 0.4f, 1}, Color::white()};
    rising->sizeOverLifetime = {{0, 1}, {1, 0}};

    // The tree stands far off on its own layer; only its camera sees it.
    engine::RenderTextures::Create({kTreeView, 256, 256, kSky});
    GameObject* tree = GameObject::Create("Pine");
    tree->SetLayer(kTreeLayer);
    tree->transform().SetPosition({200, 0, 0});
    scene.tree = tree->AddComponent<engine::MeshRenderer>();
    scene.tree->mesh = "Pine";
    scene.tree->material = "Plain";
    // It turns slowly, played by the animator in real time.
    auto* turn = tree->AddComponent<engine::Animator>();
    engine::AnimationClip spin{"Spin"};
    spin.loop = true;
    // One full turn takes 8 seconds, 45 degrees a second. The track ends at the same orientation
    // it starts from, so the loop has no visible jump.
    spin.Track("", "localEulerAngles.y", {{0, 0}, {8, 360}});
    turn->clips = {spin};
    turn->defaultClip = "Spin";
    turn->updateMode = engine::AnimatorUpdateMode::UnscaledTime;

    GameObject* treeCam = GameObject::Create("Tree Camera");
    // Shares the tree's x of 200 and looks from 4.2 in front, at about half the tree's height of
    // 2.7.
    treeCam->transform().SetPosition({200, 1.3f, -4.2f});
    auto* view = treeCam->AddComponent<engine::Camera>();
    view->targetTexture = kTreeView;
    view->cullingMask = 1u << kTreeLayer;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* frame = Widget(canvas, "TreeFrame", {0, -620}, {460, 460});
    frame->AddComponent<engine::Image>()->color = {0.12f, 0.14f, 0.26f, 1};
    GameObject* image = Widget(frame, "TreeImage", {0, 0}, {420, 420});
    image->AddComponent<engine::RawImage>()->texture = kTreeView;
    // The canvas centre is (540, 960) and the image centre lies 620 below it, at (540, 340).
    // Taking off half the size, 210, gives a corner at (330, 130).
    scene.treeImage = {540 - 210, 960 - 620 - 210, 420, 420};

    GameObject* burst = Widget(canvas, "StarBurst", {0, 700}, {10, 10});
    auto* stars = burst->AddComponent<engine::ParticleSystem>();
    stars->loop = true;
    stars->duration = 1.2f;
    stars->bursts = {{0, 16}};
    stars->spreadAngle = 180;
    // Speeds and sizes here are in canvas units, hence far larger than those of the sparkles in
    // the world.
    stars->startSpeed = {400, 700};
    stars->drag = 2.5f;
    stars->startLifetime = {0.7f, 1.0f};
    stars->startSize = {40, 60};
    stars->sprite = engine::particlesprites::kStar;
    stars->startColors = {{1, 0.85f, 0.25f, 1}, Color::white()};
    // Each star starts at half size, is full at a fifth of its life and shrinks to nothing.
    stars->sizeOverLifetime = {{0, 0.5f}, {0.2f, 1}, {1, 0}};
    return scene;
}

}  // namespace desktop
