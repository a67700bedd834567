/// @file IslandsPanel.cpp
#include "scenes/IslandsPanel.h"

#include <string>

#include "level/DevMode.h"
#include "meta/FillButton.h"
#include "meta/Island.h"
#include "meta/IslandScreen.h"
#include "meta/IslandSystemManager.h"
#include "meta/RenderTextureFromUiButton.h"
#include "meta/RenderWhileShown.h"
#include "meta/TextureAnchor.h"
#include "meta/WorldPositionFromClick.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "scenes/EffectTemplates.h"
#include "scenes/IslandDesigns.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
namespace build = engine::meshbuild;

// Builds the island screen once, as objects wired together by reference, and leaves it hidden. The
// index of a design carries through everything: it names the meshes, becomes the island's id and
// names its count labels. BuildIslandsPanel registers meshes and materials first, then makes the
// picture, the world and its camera, then calls BuildIsland for each design, and adds the overlays
// and buttons last. That order matters, because BuildIsland looks up registered meshes and copies
// the camera from the manager. Clicks reach the manager or the screen through Ref handles that are
// tested at the time of the click.
constexpr const char* kIslandView = "IslandView";
// Library names of the materials. Paint and fill are registered white, because the mesh builder is
// given a colour for each part.
constexpr const char* kPaint = "IslandPaint";
constexpr const char* kBlack = "IslandBlack";
constexpr const char* kFill = "IslandFill";
constexpr const char* kSky = "IslandSky";
constexpr Vector3 kWorldOrigin{0, -800, 0};
// Used twice, to place the camera and as the manager's camOffset, so the two agree from the start.
constexpr Vector3 kCamOffset{0, 9, -17};
// The layers registered below stack up to this: rock ends at 1.5, sand adds 0.15 and grass adds
// 0.2, which gives 1.85. Change any of them and objects float or sink.
constexpr float kTop = 1.85f;  // height of an island's grass
constexpr Color kRock{0.55f, 0.50f, 0.46f, 1};
constexpr Color kSand{0.96f, 0.88f, 0.62f, 1};
constexpr Color kButton{0.25f, 0.72f, 0.35f, 1};
constexpr Color kDark{0.10f, 0.12f, 0.22f, 0.85f};
constexpr Color kInk{0.13f, 0.15f, 0.25f, 1};

// The one source of an object's mesh name, used both to register and to look up. Object 3 of
// island 2 is "Island2Mesh3"; the word between the numbers keeps island 1, object 12 apart from
// island 11, object 2.
std::string ObjMesh(size_t island, size_t k) {
    return "Island" + std::to_string(island) + "Mesh" + std::to_string(k);
}

// Has to run before BuildIsland, which reads each object's height from the registered mesh.
void RegisterIslandLooks() {
    const auto& designs = IslandDesigns();
    for (size_t i = 0; i < designs.size(); ++i) {
        engine::MeshBuilder base;
        // Profile points as radius and height, turned round the vertical axis: a tip at the origin
        // widens to 2.3 at height 1 and to 3.3 at 1.5.
        const Vector2 rock[] = {{0, 0}, {2.3f, 1.0f}, {3.3f, 1.5f}};
        base.Add(build::Lathe(rock, 12), kRock);
        // The sand's radius of 3.4 against the grass's 3.0 leaves a beach 0.4 wide all round.
        base.Add(build::Cylinder(3.4f, 0.15f, 12), kSand, {0, 1.5f, 0});
        base.Add(build::Cylinder(3.0f, 0.2f, 12), designs[i].grass, {0, 1.65f, 0});
        engine::MeshLibrary::Register("IslandBase" + std::to_string(i), base.Build());
        for (size_t k = 0; k < designs[i].objects.size(); ++k)
            engine::MeshLibrary::Register(ObjMesh(i, k), designs[i].objects[k].model());
    }
    engine::MeshBuilder marker;
    // Turned over by 180 degrees and raised by its own height of 0.25, so the cone points down
    // with its tip at the marker's origin.
    marker.Add(build::Cone(0.12f, 0.25f, 6), Color{1, 0.8f, 0.2f, 1}, {0, 0.25f, 0}, {180, 0, 0});
    engine::MeshLibrary::Register("IslandMarker", marker.Build());
    const Color fruit[] = {{0.9f, 0.2f, 0.2f, 1}, {1, 0.6f, 0.1f, 1}, {0.95f, 0.85f, 0.2f, 1}};
    // The names Fruit0 to Fruit2 must match those FruitPrefab makes, so this count and the prefab
    // loop in BuildIslandsPanel change together.
    for (int k = 0; k < 3; ++k) {
        engine::MeshBuilder b;
        b.Add(build::Prism(6, 0.5f, 0.4f, 0.7f), fruit[k]);
        b.Add(build::Box({0.08f, 0.25f, 0.08f}), Color{0.3f, 0.6f, 0.2f, 1}, {0, 0.7f, 0});
        engine::MeshLibrary::Register("Fruit" + std::to_string(k), b.Build());
    }
    engine::MaterialLibrary::Register({kPaint, Color::white()});
    engine::Material black{kBlack, Color{0.08f, 0.08f, 0.1f, 1}};
    black.SetFloat(engine::shaderprops::kBlackOut, 1);
    engine::MaterialLibrary::Register(black);
    engine::MaterialLibrary::Register({kFill, Color::white()});
}

// Sets the layer on each object itself, since the island camera draws that layer alone and an
// object on another would be absent from the picture. With a null parent the local position is the
// world position, as for the camera.
GameObject* WorldObject(std::string name, GameObject* parent, Vector3 local) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->SetLayer(kIslandLayer);
    o->transform().SetLocalPosition(local);
    return o;
}

engine::MeshRenderer* Renderer(GameObject& o, std::string mesh, std::string material) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return r;
}

// The function captures k by value, so it can build a fruit long after this call has returned.
engine::Prefab FruitPrefab(int k) {
    return {"Fruit" + std::to_string(k), [k](GameObject& root) {
                root.SetLayer(kIslandLayer);
                root.transform().SetLocalScale(Vector3::one() * 0.3f);
                Renderer(root, "Fruit" + std::to_string(k), kPaint);
            }};
}

// Starts unseen and inert. The overlays are stacked full screen, so one that still blocked
// raycasts would swallow touches meant for those beneath it.
engine::CanvasGroup* Overlay(const std::string& name, GameObject* parent) {
    GameObject* o = FullScreen(name, parent);
    auto* group = o->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    return group;
}

// The listener holds a Ref and tests it on each click, so a click after the manager is gone does
// nothing. The button is returned so that a call can be wrapped round MakeButton and its result
// still stored.
template <class Fn>
engine::Button* Bound(engine::Button* button, Ref<IslandSystemManager> m, Fn fn) {
    button->onClick.AddListener([m, fn] {
        if (m) fn(*m);
    });
    return button;
}

// Needs manager.islandCam to be set already, and index to be valid in IslandDesigns(). The island
// is placed at the world's local origin whatever its index.
Island* BuildIsland(size_t index, GameObject* world, IslandSystemManager& manager,
                    engine::RawImage& picture) {
    const IslandDesign& design = IslandDesigns()[index];
    GameObject* root = WorldObject(design.name, world, {});
    auto* island = root->AddComponent<Island>();
    island->id = static_cast<int>(index);
    island->islandName = design.name;
    island->bgGradient = {design.top, design.middle, design.bottom};
    GameObject* base = WorldObject("IslandBase", root, {});
    island->islandBase = base;
    auto* ground =
        Renderer(*WorldObject("Ground", base, {}), "IslandBase" + std::to_string(index), kPaint);
    // Only the ground goes into the blacked-out list; the buildable objects are kept apart in
    // islandObjects with their own fill material.
    BlackedOutObj scenery;
    scenery.meshRenderer = ground;
    scenery.blackMat = kBlack;
    scenery.coloredMat = {kPaint, kPaint, kPaint};
    island->blackedOutObjs.push_back(scenery);

    for (size_t k = 0; k < design.objects.size(); ++k) {
        const IslandObjectDesign& d = design.objects[k];
        const std::string mesh = ObjMesh(index, k);
        // The design's 2D position lies on the ground plane, so its y becomes z here.
        GameObject* o = WorldObject(d.name, base, {d.at.x, kTop, d.at.y});
        o->transform().SetLocalEulerAngles({0, d.yaw, 0});
        IslandObj obj;
        obj.meshRenderer = Renderer(*o, mesh, kFill);
        obj.mat = kFill;
        obj.texture = d.name;
        obj.rangeDown = 0;
        // The fill range runs from the object's foot to the top of its mesh. For a mesh 1.2 high,
        // rangeUp is 1.2, the low point stands at 1.85 + 0.3 = 2.15 and the high point at 1.85 +
        // 1.2 + 0.5 = 3.55.
        obj.rangeUp = engine::MeshLibrary::Find(mesh)->maxY();
        obj.totalCountRequired = d.required;
        obj.lowPos = WorldObject(d.name + " Low", base, {d.at.x, kTop + 0.3f, d.at.y});
        obj.highPos =
            WorldObject(d.name + " High", base, {d.at.x, kTop + obj.rangeUp + 0.5f, d.at.y});
        // Starts at the low point's height. Like the low and high points it is a child of the
        // base, not of the object, so the object's yaw and hidden state do not affect it.
        GameObject* marker = WorldObject(d.name + " Marker", base, {d.at.x, kTop + 0.3f, d.at.y});
        Renderer(*marker, "IslandMarker", kPaint);
        marker->SetActive(false);
        obj.countImg = marker;

        // The label is UI and so hangs under the picture instead of the island. Both indices are
        // in its name to keep it unique across islands.
        GameObject* label = Widget("IslandCount" + std::to_string(index) + "_" + std::to_string(k),
                                   &picture.gameObject(), {0, 0}, {150, 70});
        label->AddComponent<engine::CanvasGroup>()->alpha = 0;
        AddImage(*label, Color{1, 1, 1, 0.92f})->raycastTarget = false;
        obj.countText = Label("Text", label, {0, 0}, {150, 70}, "0%", 38, kInk, true);
        // Ties the label to the marker through the camera that draws it. The camera pointer is
        // copied here, so setting islandCam later would not reach it.
        auto* anchor = label->AddComponent<TextureAnchor>();
        anchor->target = marker;
        anchor->renderCamera = manager.islandCam;
        anchor->picture = &picture;
        o->SetActive(false);
        // The object is moved into the list, so each field must be filled in before this line.
        island->islandObjects.push_back(std::move(obj));
    }
    GameObject* confetti = WorldObject("IslandConfetti", root, {0, kTop + 0.5f, 0});
    island->conffetti = AddWorldConfetti(*confetti, 1.6f);
    // Switched off before the object is activated below, so that activation does not set the
    // confetti off.
    island->conffetti->playOnAwake = false;
    island->conffetti->gameObject().SetLayer(kIslandLayer);
    confetti->SetActive(true);
    return island;
}

}  // namespace

// Needs at least one design, because the first supplies the opening colours and titles.
IslandsPanel BuildIslandsPanel(MainMenuScreen& screen) {
    GameObject* canvas = screen.popUps;
    RegisterIslandLooks();
    IslandsPanel built;
    const IslandDesign& first = IslandDesigns().front();

    // The menu's button, under the screen it opens.
    engine::Button* open = MakeButton("IslandsButton", screen.islandButtonPlace, {0, 0}, {180, 180},
                                      Color{0.95f, 0.65f, 0.2f, 1}, "", "Islands", 40);
    built.openButton = &open->gameObject();
    GameObject* panel = FullScreen("IslandsPanel", canvas);
    built.panel = panel;
    auto* bg = AddImage(*panel, Color::white());
    // The name comes before Instance(), so the instance is made from the sky material and the
    // colours are set on that instance.
    bg->material.name = kSky;
    engine::Material& sky = bg->material.Instance();
    sky.SetColor(engine::shaderprops::kTopColor, first.top);
    sky.SetColor(engine::shaderprops::kMidColor, first.middle);
    sky.SetColor(engine::shaderprops::kBottomColor, first.bottom);

    // The clear background lets the sky image on the panel show around the island. The texture's
    // name is what links the camera to the picture.
    engine::RenderTextures::Create({kIslandView, 540, 960, Color::clear()});
    GameObject* view = FullScreen("IslandView", panel);
    auto* picture = view->AddComponent<engine::RawImage>();
    picture->texture = kIslandView;
    picture->raycastTarget = false;

    GameObject* world = GameObject::Create("IslandWorld");
    world->transform().SetPosition(kWorldOrigin);
    // Has no parent, so this is a world position: (0, -800, 0) plus the offset gives (0, -791,
    // -17).
    GameObject* cam = WorldObject("IslandCamera", nullptr, kWorldOrigin + kCamOffset);
    // Looking down 23 degrees over a distance of 17 drops about 7.2, so from height 9 the view
    // centres near 1.8, just about the grass.
    cam->transform().SetEulerAngles({23, 0, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    camera->targetTexture = kIslandView;
    // The mask holds one bit per layer; this one admits the island layer alone.
    camera->cullingMask = 1u << kIslandLayer;
    // Sits on the picture's object, so it is active only while the panel is shown.
    view->AddComponent<RenderWhileShown>()->renderCamera = camera;

    // On an object of its own, so hiding the panel does not deactivate the manager.
    auto* manager = GameObject::Create("IslandSystemManager")->AddComponent<IslandSystemManager>();
    built.manager = manager;
    Ref<IslandSystemManager> m(manager);
    // Must come before the islands are built, since their label anchors copy it.
    manager->islandCam = camera;
    manager->rawImg = view;
    manager->bgImage = bg;
    manager->islandParent = world;
    manager->camOffset = kCamOffset;
    // Built in design order, so an island's place in the list equals its id.
    for (size_t k = 0; k < IslandDesigns().size(); ++k)
        manager->islands.emplace_back(BuildIsland(k, world, *manager, *picture));
    manager->fruitsTransform = WorldObject("Fruits", world, {});
    for (int k = 0; k < 3; ++k) manager->fruitsPrefabs.push_back(FruitPrefab(k));
    manager->fruitStartPos = WorldObject("FruitStart", world, {});

    // The three overlays.
    engine::CanvasGroup* menu = Overlay("IslandsMenuGroup", panel);
    engine::CanvasGroup* viewing = Overlay("IslandsViewGroup", panel);
    engine::CanvasGroup* unlocking = Overlay("IslandsUnlockGroup", panel);
    manager->menuGroup = menu;
    manager->viewGroup = viewing;
    manager->unlockGroup = unlocking;

    GameObject* title = Widget("IslandTitle", &menu->gameObject(), {0, 760}, {800, 130});
    AddImage(*title, kDark);
    manager->islandTitle = title;
    manager->islandNameText =
        Label("IslandName", title, {0, 0}, {780, 120}, first.name, 72, Color::white(), true);
    Bound(MakeButton("IslandsBuildButton", &menu->gameObject(), {0, -640}, {520, 160}, kButton, "",
                     "Build", 70),
          m, [](IslandSystemManager& s) { s.OpenUnlockMode(); });
    Bound(MakeButton("IslandsBrowseButton", &menu->gameObject(), {330, -830}, {300, 110},
                     Color{0.3f, 0.45f, 0.85f, 1}, "", "Browse", 48),
          m, [](IslandSystemManager& s) { s.ChangeMode(IslandSystemModes::ViewingMode, true); });
    engine::Button* close = MakeButton("IslandsCloseButton", &menu->gameObject(), {-330, -830},
                                       {300, 110}, Color{0.85f, 0.3f, 0.3f, 1}, "", "Back", 48);

    // The viewing mode has its own title because the menu's one fades with the menu group. Both
    // start with the first island's name.
    GameObject* titleV = Widget("IslandTitleV", &viewing->gameObject(), {0, 760}, {800, 130});
    AddImage(*titleV, kDark);
    manager->islandTitleV = titleV;
    manager->islandNameTextV =
        Label("IslandNameV", titleV, {0, 0}, {780, 120}, first.name, 72, Color::white(), true);
    manager->LeftButtonUi = Bound(MakeButton("IslandsLeftButton", &viewing->gameObject(), {-400, 0},
                                             {150, 150}, kDark, "left"),
                                  m, [](IslandSystemManager& s) { s.LeftButton(); });
    manager->RightButtonUi = Bound(MakeButton("IslandsRightButton", &viewing->gameObject(),
                                              {400, 0}, {150, 150}, kDark, "right"),
                                   m, [](IslandSystemManager& s) { s.RightButton(); });
    Bound(MakeButton("IslandsViewBackButton", &viewing->gameObject(), {0, -830}, {360, 120},
                     kButton, "", "Done", 52),
          m, [](IslandSystemManager& s) { s.CloseViewModeButton(); });

    GameObject* bar = Widget("IslandsTopFillBar", &unlocking->gameObject(), {0, 780}, {800, 80});
    AddImage(*bar, kDark);
    manager->TopFillBar = bar;
    GameObject* fill = Widget("IslandsTotalFill", bar, {0, 0}, {780, 60});
    manager->totalIslandFillImage = AddImage(*fill, Color{1, 0.8f, 0.25f, 1});
    manager->totalIslandFillImage->fillAmount = 0;
    manager->totalFillText =
        Label("IslandsTotalFillText", bar, {0, 0}, {400, 70}, "0%", 48, Color::white(), true);

    // Takes touches through the FillButton component instead of a click listener. The smaller
    // green circle inside ignores raycasts, so touches land on the dark one behind it.
    GameObject* holdButton =
        Widget("IslandsFillButton", &unlocking->gameObject(), {0, -620}, {300, 300});
    AddImage(*holdButton, kDark, "circle");
    GameObject* holdFill = Widget("IslandsFillButtonFill", holdButton, {0, 0}, {260, 260});
    manager->fillButtonImage = AddImage(*holdFill, kButton, "circle");
    manager->fillButtonImage->raycastTarget = false;
    manager->fillButtonText = Label("IslandsFillButtonText", holdButton, {0, 0}, {260, 120}, "0",
                                    72, Color::white(), true);
    manager->fillbutton = holdButton->AddComponent<FillButton>();
    // Occupies the same place as the hold button, so it starts hidden and the two should not be
    // shown together.
    engine::Button* next = MakeButton("IslandsNextButton", &unlocking->gameObject(), {0, -620},
                                      {420, 150}, kButton, "", "Next", 64);
    // At no currency the tick itself takes the screen back to its menu mode.
    Bound(next, m, [](IslandSystemManager& s) { s.FillButton(); });
    manager->nextButton = &next->gameObject();
    next->gameObject().SetActive(false);
    if (DevMode::enabled())
        Bound(MakeButton("IslandsAddCurrencyButton", &unlocking->gameObject(), {380, -830},
                         {260, 100}, Color{0.55f, 0.3f, 0.8f, 1}, "", "+100", 44),
              m, [](IslandSystemManager& s) { s.AddCurrency(); });

    // This component and the click one below are given the same fruit start transform, the same
    // camera and the same button, so they must be kept in step.
    auto* launch = holdButton->AddComponent<RenderTextureFromUiButton>();
    launch->renderCamera = camera;
    launch->renderTextureImage = picture;
    launch->uiButton = holdButton;
    launch->fruit = manager->fruitStartPos;
    manager->SetPositionScript = launch;
    auto* start = holdButton->AddComponent<WorldPositionFromClick>();
    start->Cam = camera;
    start->_transform = manager->fruitStartPos;
    start->fillButton = holdButton;

    // Placed on the panel's parent, because a component on the panel itself would be inactive
    // whenever the screen is closed.
    auto* islandScreen = panel->parent()->AddComponent<IslandScreen>();
    islandScreen->panel = panel;
    islandScreen->manager = manager;
    built.screen = islandScreen;
    // The unlocking mode can be left without spending everything.
    engine::Button* leave = MakeButton("IslandsUnlockCloseButton", &unlocking->gameObject(),
                                       {-430, 780}, {130, 100}, kDark, "back");
    // Both ways out share one handler, so leaving from the menu or from unlocking closes the
    // screen alike.
    for (engine::Button* button : {close, leave})
        button->onClick.AddListener([s = Ref<IslandScreen>(islandScreen)] {
            if (s) s->Close();
        });
    open->onClick.AddListener([s = Ref<IslandScreen>(islandScreen)] {
        if (s) s->Open(false);
    });

    panel->SetActive(false);
    // The camera is not a child of the panel, so hiding the panel would not stop it drawing; it is
    // switched off separately.
    camera->SetEnabled(false);
    return built;
}

}  // namespace scenes
