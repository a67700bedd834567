/// @file EffectsRendererTest.cpp
/// The rendering facilities drawn into an off-screen software surface: a
/// reveal amount, a black-out, part slots, a render texture inside a raw
/// image, canvas particles and a three-colour gradient, read from pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/OffscreenSurface.h"
#include "platform/desktop/RenderTargets.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/core/World.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

/// A black 540 x 960 surface, a camera at (0, 1, -6) looking along +z, a
/// switched-off canvas and a red box 1 x 2 x 1 registered as "TallBox".
class OffscreenEffects : public OffscreenSurface {
protected:
    void SetUp() override {
        // The base class comes first, since the canvas switched off on the next line is used as
        // already made.
        OffscreenSurface::SetUp();
        canvas_->SetActive(false);

        engine::MeshLibrary::Register("TallBox",
                                      engine::meshbuild::Box({1, 2, 1}, {1, 0.2f, 0.2f, 1}));
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag(engine::kMainCameraTag);
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->fieldOfView = 40;
        cam->transform().SetPosition({0, 1, -6});
    }
    void TearDown() override {
        // The mesh, material and texture libraries are reached through static calls and outlive
        // the engine, so they are emptied here to keep one test's names out of the next.
        OffscreenSurface::TearDown();
        engine::MeshLibrary::Clear();
        engine::MaterialLibrary::Clear();
        engine::RenderTextures::Clear();
    }

    // The box stands on `at`: with the default position it reaches from y 0 to y 2, and its front
    // face lies at z -0.5, the face the tests sample.
    engine::MeshRenderer* Object(const std::string& material, engine::Vector3 at = {}) {
        GameObject* o = GameObject::Create("Statue");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = "TallBox";
        r->material = material;
        return r;
    }
    /// The pixel where the main camera draws world point `p`.
    SDL_Color Seen(engine::Vector3 p) const {
        // The camera answers in pixels of the 540 x 960 surface, while At takes 1080 x 1920 canvas
        // units, hence the doubling.
        const engine::Vector3 s = camera_->WorldToScreenPoint(p);
        return At(s.x * 2, s.y * 2);
    }

    engine::Camera* camera_ = nullptr;
};

TEST_F(OffscreenEffects, RevealAmountShowsTheObjectUpToItsLineAndAGhostAbove) {
    engine::Material fill{"Fill", Color::white()};
    // The range covers the box's full height, 0 to 2, so an amount of 0.5 puts the line at y 1.
    // The samples at 0.5 and 1.5 then fall clearly on either side.
    fill.SetFloat(engine::shaderprops::kRangeDown, 0);
    fill.SetFloat(engine::shaderprops::kRangeUp, 2);
    engine::MaterialLibrary::Register(fill);
    engine::MeshRenderer* statue = Object("Fill");
    // Set on the object's own material instance, not on the registered "Fill".
    statue->MaterialInstance().SetFloat(engine::shaderprops::kFillAmount, 0.5f);
    engine_.StepFrames(1);
    const SDL_Color low = Seen({0, 0.5f, -0.5f}), high = Seen({0, 1.5f, -0.5f});
    EXPECT_GT(low.r, 180) << "revealed: the part's red";
    EXPECT_LT(low.g, 90);
    EXPECT_LT(high.r, 150) << "above the line only a faint ghost over the black backdrop";
    EXPECT_GT(high.r, 15) << "the ghost still shows the shape";
    // The box's own red is far above its green, so near-equal channels show that the ghost does
    // not use the part's colour.
    EXPECT_NEAR(high.r, high.g, 40) << "pale, not red";

    statue->MaterialInstance().SetFloat(engine::shaderprops::kFillAmount, 1);
    engine_.StepFrames(1);
    EXPECT_GT(Seen({0, 1.5f, -0.5f}).r, 180) << "fully revealed";
}

TEST_F(OffscreenEffects, BlackedOutObjectIsDrawnDarkAndPartSlotsTintParts) {
    engine::Material locked{"Locked", Color::white()};
    locked.SetFloat(engine::shaderprops::kBlackOut, 1);
    engine::MaterialLibrary::Register(locked);
    engine::MaterialLibrary::Register({"Plain", Color::white()});
    engine::MaterialLibrary::Register({"Green", {0, 1, 0, 1}});
    // Moves back from z -6 so that both boxes, 1.2 to either side of the centre, are in view.
    camera_->transform().SetPosition({0, 1, -10});
    Object("Locked", {-1.2f, 0, 0});
    // The slot list takes the place of the single "Plain" material for the box's part.
    Object("Plain", {1.2f, 0, 0})->materials = {"Green"};
    engine_.StepFrames(1);
    const SDL_Color dark = Seen({-1.2f, 1, -0.5f}), tinted = Seen({1.2f, 1, -0.5f});
    // The sum has a floor as well as a ceiling, so an object that was not drawn at all, leaving
    // the black backdrop, fails too.
    EXPECT_LT(dark.r + dark.g + dark.b, 90);
    EXPECT_GT(dark.r + dark.g + dark.b, 10) << "dark, not gone";
    // Colours multiply: the part's (1, 0.2, 0.2) times green (0, 1, 0) gives (0, 0.2, 0). Green is
    // then about 51 of 255 before lighting, which is why the bounds are 20 and 120 rather than
    // near full.
    EXPECT_LT(tinted.r, 60) << "red part times a green slot material";
    EXPECT_GT(tinted.g, 20);
    EXPECT_LT(tinted.g, 120);
}

TEST_F(OffscreenEffects, RenderTextureShowsWhatItsCameraSeesInsideARawImage) {
    constexpr int kIslandLayer = 8;
    // The last value is the texture's background colour; its blue of 0.9 is about 230 of 255, the
    // sky looked for at the corner.
    engine::RenderTextures::Create({"IslandView", 128, 128, {0.1f, 0.3f, 0.9f, 1}});
    engine::MaterialLibrary::Register({"Plain", Color::white()});
    engine::MeshRenderer* statue = Object("Plain", {100, 0, 0});
    statue->gameObject().SetLayer(kIslandLayer);
    // The two masks are opposites for this layer: the main camera drops bit 8 and the island
    // camera keeps nothing else. Without this the mesh count of 0 below would not follow from the
    // layer.
    camera_->cullingMask &= ~(1u << kIslandLayer);
    GameObject* islandCam = GameObject::Create("IslandCamera");
    islandCam->transform().SetPosition({100, 1, -4});
    auto* island = islandCam->AddComponent<engine::Camera>();
    island->targetTexture = "IslandView";
    island->cullingMask = 1u << kIslandLayer;

    canvas_->SetActive(true);
    GameObject* view = GameObject::Create("IslandImage", canvas_);
    // A 400 unit square centred 300 below the canvas centre covers x 340 to 740 and y 460 to 860,
    // with y counted upwards. The corner sample at (360, 480) is therefore 20 units inside the
    // edge.
    engine::RectTransform::Of(*view).SetSizeDelta({400, 400});
    view->transform().SetLocalPosition({0, -300, 0});
    view->AddComponent<engine::RawImage>()->texture = "IslandView";
    engine_.StepFrames(1);

    EXPECT_EQ(renderer_->stats().textureCameras, 1);
    EXPECT_EQ(renderer_->stats().meshes, 0) << "the main camera does not draw the island layer";
    const SDL_Color centre = At(540, 960 - 300), corner = At(540 - 180, 960 - 300 - 180);
    EXPECT_GT(centre.r, 150) << "the statue in the middle of the image";
    EXPECT_LT(centre.b, 120);
    EXPECT_GT(corner.b, 180) << "the texture's sky around it";
    EXPECT_LT(At(540, 960 + 300).b, 10) << "nothing outside the image";
}

TEST_F(OffscreenEffects, ARenderTexturesPixelsLiveAsLongAsACameraDrawsIntoIt) {
    engine::RenderTextures::Create({"IslandView", 128, 128, {0.1f, 0.3f, 0.9f, 1}});
    GameObject* islandCam = GameObject::Create("IslandCamera");
    auto* island = islandCam->AddComponent<engine::Camera>();
    island->targetTexture = "IslandView";
    // A separate set of targets, driven by hand through `render`, so the test decides when cameras
    // are drawn and can look at the result between passes.
    desktop::RenderTargets targets(sdl_.get());
    desktop::GeometryBatch batch;
    const auto render = [&] { return targets.Render(engine_.world(), desktop::Lighting{}, batch); };
    EXPECT_EQ(render(), 1);
    SDL_Texture* picture = targets.Find("IslandView");
    ASSERT_NE(picture, nullptr);
    // Switched off (the panel closed): the last picture stays for the image.
    island->SetEnabled(false);
    EXPECT_EQ(render(), 0);
    // The same pointer, not just some texture: a disabled camera that still names the target keeps
    // its pixels without redrawing them.
    EXPECT_EQ(targets.Find("IslandView"), picture);
    // Gone with its scene: so are the pixels.
    engine::Destroy(islandCam);
    // The step lets the destruction take effect in the world. The targets notice at the next
    // Render, which is why it is called once more before looking.
    engine_.StepFrames(1);
    render();
    EXPECT_EQ(targets.Find("IslandView"), nullptr);
    EXPECT_EQ(targets.size(), 0u);
}

TEST_F(OffscreenEffects, CanvasParticlesAreDrawnAndMoveFromFrameToFrame) {
    canvas_->SetActive(true);
    GameObject* fx = GameObject::Create("Sparkles", canvas_);
    engine::RectTransform::Of(*fx).SetSizeDelta({100, 100});
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->bursts = {{0, 40}};
    ps->spreadAngle = 180;
    ps->startSpeed = {300, 600};
    // Equal ends make size and lifetime fixed. With 3 s to live, the particles are all still there
    // 0.3 s later, so a changed picture comes from movement and not from their vanishing.
    ps->startSize = {30, 30};
    ps->startLifetime = {3, 3};
    ps->sprite = engine::particlesprites::kSquare;
    engine_.StepFrames(2);
    auto lit = [this] {
        std::vector<int> on;
        // Looks at every fourth pixel each way. A particle 30 canvas units wide covers about 15
        // pixels, so the coarse grid does not step over it.
        for (int y = 0; y < kH; y += 4)
            for (int x = 0; x < kW; x += 4) {
                // Rows are found through the pitch, which may be larger than the width times 4
                // bytes.
                const auto* p =
                    static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
                // Stores the position as a single number, so two pictures can be compared as plain
                // lists.
                if (p[0] > 128) on.push_back(y * kW + x);
            }
        return on;
    };
    const std::vector<int> first = lit();
    EXPECT_GT(first.size(), 10u) << "particles on screen";
    engine_.Advance(0.3);
    EXPECT_NE(lit(), first) << "and they move";
}

TEST_F(OffscreenEffects, GradientMaterialBlendsThreeColoursFromTopToBottom) {
    canvas_->SetActive(true);
    engine::Material sky{"Sky", Color::white()};
    sky.SetColor(engine::shaderprops::kTopColor, {1, 0, 0, 1});
    sky.SetColor(engine::shaderprops::kMidColor, {0, 1, 0, 1});
    sky.SetColor(engine::shaderprops::kBottomColor, {0, 0, 1, 1});
    engine::MaterialLibrary::Register(sky);
    GameObject* bg = GameObject::Create("Sky", canvas_);
    engine::RectTransform::Of(*bg).SetSizeDelta({1080, 1920});
    // The image refers to the material by name, so it must be registered under that same name.
    bg->AddComponent<engine::Image>()->material.name = "Sky";
    engine_.StepFrames(1);
    // At counts y upwards: 1910 is just under the top edge, 960 the middle and 10 just above the
    // bottom, giving red, green and blue in turn.
    EXPECT_GT(At(540, 1910).r, 230);
    EXPECT_GT(At(540, 960).g, 230);
    EXPECT_GT(At(540, 10).b, 230);
}

}  // namespace
