/// @file RendererTest.cpp
/// The renderer drawing into an off-screen software surface: no window, so
/// these run everywhere; pixels are read straight from the surface.
#include "platform/desktop/DesktopRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/desktop/OffscreenSurface.h"
#include "platform/desktop/RendererChoice.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/desktop_demo/DemoScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

namespace {
// Raised just around the frames being measured, so that the set-up and the test framework do not
// add to the count. Both variables are atomic because operator new can be called from any thread.
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};
/// A place for a debugger breakpoint when the count is not zero.
[[gnu::noinline, maybe_unused]] void CountAllocation() {
    // Runs inside operator new while counting is on, so it must not allocate: that would call
    // operator new again without end.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Counts C++ allocations while a test asks, to show a warm frame makes none.
// The sanitizer build keeps its own allocator, so the count is taken only in
// plain builds.
#if !defined(__SANITIZE_ADDRESS__)
#define TILECAIRN_COUNTS_ALLOCATIONS 1
// These replace the global pair with malloc and free; once GCC inlines them
// into a new-expression it takes the free for a mismatched deallocation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_countAllocations.load(std::memory_order_relaxed)) CountAllocation();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    // A throwing new must not return null, since callers do not test for it.
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_countAllocations.load(std::memory_order_relaxed)) CountAllocation();
    // The nothrow form reports failure by returning null instead.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
    // The array forms go through the single-object ones, so an array is counted once and the
    // zero-size rule holds for it too.
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    // Pairs with the malloc above; free accepts null, as delete must.
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    // The size is not needed, as free finds the extent of the block itself.
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    // Called when a constructor throws inside a nothrow new-expression, so it has to release in
    // the same way as the others.
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int kW = 540, kH = 960;

class OffscreenRenderer : public OffscreenSurface {
protected:
    /// A white image of `size` canvas units centred `offset` from the canvas centre.
    GameObject* Box(GameObject* parent, Vector2 offset, Vector2 size,
                    const std::string& sprite = "") {
        GameObject* o = GameObject::Create("Box", parent);
        engine::RectTransform::Of(*o).SetSizeDelta(size);
        // The offset is relative to the parent. A box placed at (0, 500) directly on the canvas
        // therefore has its centre at canvas units (540, 1460), which is how the tests work out
        // where to sample.
        o->transform().SetLocalPosition({offset.x, offset.y, 0});
        o->AddComponent<engine::Image>()->sprite = sprite;
        return o;
    }
};

TEST_F(OffscreenRenderer, CanvasGroupFadesEverythingBelowIt) {
    GameObject* group = GameObject::Create("Group", canvas_);
    group->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Box(group, {0, 0}, {400, 400});
    // Outside the group, as the control: it must stay fully white while the other fades.
    Box(canvas_, {0, 500}, {200, 200});
    engine_.StepFrames(1);
    // White at alpha 0.5 over the black backdrop is 127.5; the tolerance allows for rounding in
    // the blend.
    EXPECT_NEAR(At(540, 960).r, 128, 3);
    EXPECT_EQ(At(540, 1460).r, 255);
}

TEST_F(OffscreenRenderer, ScrollAreaClipsItsContent) {
    GameObject* area = GameObject::Create("Scroll", canvas_);
    engine::RectTransform::Of(*area).SetSizeDelta({400, 400});
    // The content spans x 140..940 while the area shows 340..740. A sample at 840 is inside the
    // content but outside the area, so it is black only if the clipping works; 660 tests the same
    // below the area.
    GameObject* content = Box(area, {0, 0}, {800, 800});
    auto* scroll = area->AddComponent<engine::ScrollRect>();
    scroll->content = &engine::RectTransform::Of(*content);
    engine_.StepFrames(1);
    EXPECT_EQ(At(540, 960).r, 255);
    EXPECT_EQ(At(540 + 300, 960).r, 0) << "content drawn outside the viewport";
    EXPECT_EQ(At(540, 960 - 300).r, 0);
}

TEST_F(OffscreenRenderer, FillsShowOnlyTheirShare) {
    auto* radial = Box(canvas_, {-250, 400}, {400, 400})->GetComponent<engine::Image>();
    radial->fillMethod = engine::FillMethod::Radial360;
    radial->fillAmount = 0.25f;  // twelve to three o'clock
    auto* bar = Box(canvas_, {0, -400}, {800, 100}, "BarFill")->GetComponent<engine::Image>();
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    engine_.StepFrames(1);
    // The centre of the radial image: the canvas centre (540, 960) plus its offset (-250, 400).
    // The samples lie 100 units off it diagonally, well inside three of its quadrants, and only
    // the upper right one is filled.
    const float cx = 290, cy = 1360;
    EXPECT_EQ(At(cx + 100, cy + 100).r, 255);
    EXPECT_EQ(At(cx - 100, cy + 100).r, 0);
    EXPECT_EQ(At(cx + 100, cy - 100).r, 0);
    // The bar spans x 140..940 and is filled up to 540, so 340 lies in the filled half and 740 in
    // the empty one.
    EXPECT_GT(At(540 - 200, 560).r, 200);
    EXPECT_LT(At(540 + 200, 560).r, 30);  // at most the panel's soft shadow
}

TEST_F(OffscreenRenderer, PressedButtonShrinksAndDarkens) {
    GameObject* button = Box(canvas_, {0, 0}, {400, 400}, "ButtonPanel");
    button->AddComponent<engine::Button>();
    engine_.StepFrames(1);
    // The button reaches x 740 at rest, so 732 is just inside its edge. Scaled below 0.96 it ends
    // short of 732 and the sample falls off it.
    const SDL_Color nearEdge = At(540 + 192, 960);
    const SDL_Color centre = At(540, 960 - 40);
    EXPECT_GT(nearEdge.r, 200);

    // Pointer positions are in screen pixels, not canvas units: (270, 480) is the middle of the
    // 540 x 960 screen and of the button.
    engine_.input().InjectPointerDown({270, 480});
    engine_.StepFrames(2);
    EXPECT_LT(At(540 + 192, 960).r, 60) << "pressed button kept its size";
    // Compared with the colour at rest, so the test does not depend on the exact shade of the
    // panel.
    EXPECT_LT(At(540, 960 - 40).r, centre.r - 30) << "pressed button kept its colour";

    engine_.input().InjectPointerUp({270, 480});
    engine_.StepFrames(2);
    EXPECT_GT(At(540 + 192, 960).r, 200);
}

TEST_F(OffscreenRenderer, NearerPrismCoversTheOneBehindItInItsLitColour) {
    engine::MaterialLibrary::Register({"Near", {1, 0, 0, 1}});
    engine::MaterialLibrary::Register({"Far", {0, 0, 1, 1}});
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(engine::kMainCameraTag);
    cam->AddComponent<engine::Camera>()->fieldOfView = 40;
    cam->transform().SetPosition({0, 6, -6});
    cam->transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    // Created near first, so only the depth sort can put it on top.
    for (auto [name, z] : {std::pair{"Near", -0.3f}, std::pair{"Far", 0.3f}}) {
        GameObject* prism = GameObject::Create(name);
        prism->transform().SetPosition({0, 0, z});
        prism->AddComponent<engine::MeshRenderer>()->material = name;
    }
    // Leaves the world alone in the frame.
    canvas_->SetActive(false);
    engine_.StepFrames(1);
    // The middle of the near prism's top face, one unit above its position. The far prism must not
    // show here, although it was created later.
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({0, 1, -0.3f});
    // The projection gives screen pixels and At takes canvas units, hence the factor of two.
    const SDL_Color top = At(s.x * 2, s.y * 2);
    // The expected colour comes from the renderer's own lighting function with default lighting,
    // so the test checks which prism is in front and not a fixed shade.
    const SDL_Color want =
        desktop::ToSdlColor(desktop::TopFaceCentreColour(desktop::Lighting{}, {1, 0, 0, 1}));
    EXPECT_NEAR(top.r, want.r, 3);
    EXPECT_NEAR(top.b, want.b, 3);
    // Both prisms count as drawn even though they overlap on the screen.
    EXPECT_EQ(renderer_->stats().meshes, 2);
}

TEST_F(OffscreenRenderer, RichTextShowsItsColouredRun) {
    if (!renderer_->text()) GTEST_SKIP() << "DejaVu Sans is not installed";
    GameObject* label = GameObject::Create("Label", canvas_);
    engine::RectTransform::Of(*label).SetSizeDelta({900, 200});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "<color=#FF0000>RED</color> white";
    text->fontSize = 120;
    text->alignment = engine::TextAnchor::MiddleCenter;
    engine_.StepFrames(1);
    int red = 0, white = 0;
    // The label's 900 x 200 units are 450 x 100 pixels about the centre (270, 480), so this scans
    // its rows 430..529 and nearly all of its width.
    for (int y = 430; y < 530; ++y)
        for (int x = 50; x < 490; ++x) {
            const auto* p =
                static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
            // Red needs a low green and white needs all three channels high, so no pixel counts
            // for both, and dim blended glyph edges count for neither.
            red += p[0] > 200 && p[1] < 60 ? 1 : 0;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(white, 200);
}

TEST_F(OffscreenRenderer, AWarmFrameAllocatesNothingAndRasterisesNoText) {
    canvas_->SetActive(false);
    desktop::BuildDemoScene(40, 10, true);
    // The first frames may fill caches and grow buffers; the measurement must start after that.
    engine_.StepFrames(3);
    const std::uint64_t rasterized = renderer_->text() ? renderer_->text()->rasterized() : 0;
    g_allocations = 0;
    g_countAllocations = true;
    // Calls the renderer directly rather than stepping the engine, so allocations in the engine's
    // update are not counted.
    for (int i = 0; i < 5; ++i) renderer_->RenderFrame(engine_);
    // Counting stops before the checks, because the test framework may allocate in them.
    g_countAllocations = false;
#ifdef TILECAIRN_COUNTS_ALLOCATIONS
    EXPECT_EQ(g_allocations.load(), 0);
#endif
    if (renderer_->text()) {
        EXPECT_EQ(renderer_->text()->rasterized(), rasterized);
    }
    // Guards against an empty pass: a frame with hardly anything in it would allocate nothing
    // either.
    EXPECT_GT(renderer_->stats().meshes, 200);
    EXPECT_GT(renderer_->stats().widgets, 10);
}

TEST_F(OffscreenRenderer, TextsOverTheByteBudgetGoOldestFirstButNeverThoseJustDrawn) {
    desktop::TextCache* text = renderer_->text();
    if (!text) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto draw = [&](int value) { return text->Get(std::to_string(value), 48, true, false); };
    // A count-up: one value a frame.
    for (int v = 0; v < 40; ++v) {
        ASSERT_TRUE(draw(v));
        text->EndFrame();
    }
    // The average size of an entry. Values of one and two digits differ in width, so a budget of
    // eight averages does not fix how many entries survive, and the test asks for at least three.
    const std::size_t one = text->bytes() / text->size();
    text->SetByteBudget(one * 8);
    text->EndFrame();
    EXPECT_LE(text->bytes(), one * 8);
    EXPECT_GE(text->size(), 3u);
    // The counter goes up when a text has to be rasterised, so an unchanged count means the text
    // was found in the cache and a rise of one means it had been dropped.
    std::uint64_t rasterized = text->rasterized();
    draw(39);  // the latest values are still there
    EXPECT_EQ(text->rasterized(), rasterized);
    draw(0);  // the first are gone
    EXPECT_EQ(text->rasterized(), rasterized + 1);

    // A screen that shows more than the budget keeps all of it.
    text->EndFrame();
    text->EndFrame();
    text->EndFrame();
    // Twenty texts in one frame against a budget of eight average ones. The end of the frame must
    // spare them all, or a screen this full would rasterise its texts again every frame.
    for (int v = 100; v < 120; ++v) ASSERT_TRUE(draw(v));
    text->EndFrame();
    rasterized = text->rasterized();
    for (int v = 100; v < 120; ++v) draw(v);
    EXPECT_EQ(text->rasterized(), rasterized);
    text->EndFrame();
}

/// A camera looking down at 50 degrees onto the origin, as the board's does.
GameObject* BoardCamera() {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(engine::kMainCameraTag);
    cam->AddComponent<engine::Camera>()->fieldOfView = 40;
    // At (0, 6, -6) and pitched down by 45 degrees, the camera looks straight at the origin, so
    // what stands there appears at the middle of the screen, At(540, 960). Smaller z is nearer to
    // the camera.
    cam->transform().SetPosition({0, 6, -6});
    cam->transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    return cam;
}

// The material's name also names the object; the tests register the material first. `at` is where
// the base stands: Build puts a cell 0.1 high at y 0 and the first tile at y 0.1.
GameObject* Prism(const char* material, engine::Vector3 at, engine::Vector3 scale = {1, 1, 1}) {
    GameObject* prism = GameObject::Create(material);
    prism->transform().SetPosition(at);
    prism->transform().SetLocalScale(scale);
    prism->AddComponent<engine::MeshRenderer>()->material = material;
    return prism;
}

TEST_F(OffscreenRenderer, AStillFrameIsCopiedAndAnyChangeIsDrawnAfresh) {
    engine::MaterialLibrary::Register({"Still", {0.2f, 0.8f, 0.3f, 1}});
    GameObject* cam = BoardCamera();
    GameObject* prism = Prism("Still", {0, 0, 0});
    GameObject* box = Box(canvas_, {0, -700}, {300, 200});
    GameObject* label = GameObject::Create("Label", canvas_);
    engine::RectTransform::Of(*label).SetSizeDelta({600, 120});
    label->transform().SetLocalPosition({0, 700, 0});
    label->AddComponent<engine::Text>()->text = "12";
    // Lets the scene come to rest, so that the last of these frames can be a copy.
    engine_.StepFrames(3);
    ASSERT_TRUE(renderer_->stats().frameFromCache) << "nothing moved, yet the frame was redrawn";
    const SDL_Color prismTop = At(540, 960);

    // Each change must reach the screen in the frame it happens.
    struct Change {
        const char* what;
        std::function<void()> apply;
        // Whether the change touches the 3D scene. If it does, the kept picture of the world must
        // not be used; if just the canvas changes, it must be.
        bool worldChanges;
    };
    // The changes add up: each starts from the scene the ones before it left, and the final pixel
    // checks depend on the first and the fourth.
    const Change changes[] = {
        {"a mesh moves",
         [&] {
             prism->transform().SetPosition({2.5f, 0, 0});
         },
         true},
        {"a mesh fades", [&] { prism->GetComponent<engine::MeshRenderer>()->alpha = 0.5f; }, true},
        {"the camera turns",
         [&] { cam->transform().SetRotation(engine::Quaternion::Euler(50, 5, 0)); }, true},
        {"an image changes colour",
         [&] { box->GetComponent<engine::Image>()->color = Color::black(); }, false},
        {"a label changes its text", [&] { label->GetComponent<engine::Text>()->text = "13"; },
         false},
    };
    for (const Change& change : changes) {
        change.apply();
        // A single frame, so a change that shows up one frame late fails the test.
        engine_.StepFrames(1);
        EXPECT_FALSE(renderer_->stats().frameFromCache) << change.what;
        EXPECT_EQ(renderer_->stats().worldFromCache, !change.worldChanges) << change.what;
        // With nothing changing any more, the renderer must go back to copying the whole frame.
        engine_.StepFrames(2);
        EXPECT_TRUE(renderer_->stats().frameFromCache) << change.what << ", then rests";
    }
    const SDL_Color moved = At(540, 960);
    EXPECT_NE(moved.g, prismTop.g) << "the cached frame still shows the prism where it was";
    // The image's centre is 700 units below the canvas centre, at y 260, and it was turned black
    // above.
    EXPECT_LT(At(540, 260).r, 40) << "the cached frame still shows the image white";
}

TEST_F(OffscreenRenderer, TheWorldGoesWithItsCamera) {
    engine::MaterialLibrary::Register({"Gone", {0.2f, 0.8f, 0.3f, 1}});
    GameObject* cam = BoardCamera();
    Prism("Gone", {0, 0, 0});
    engine_.StepFrames(3);
    // Without this the last check could pass because the prism was never at this spot.
    ASSERT_GT(At(540, 960).g, 100) << "the prism is not where the check looks";
    cam->SetActive(false);
    engine_.StepFrames(3);
    // With no active camera the black backdrop remains, so green must be exactly 0.
    EXPECT_EQ(At(540, 960).g, 0) << "the kept picture still shows the world";
}

/// Stacks of three on a grid of cells, and a held stack of four (a symbol on
/// its top) that `Place` carries behind, over and in front of them and
/// under a widget.
class MovingStackScene : public OffscreenRenderer {
protected:
    // Coloured, unlike the fixture's black, so that a spot the stack has left shows a difference
    // if its background is not restored. All renderers being compared must be given this same
    // backdrop.
    const desktop::Backdrop sky_{
        {0.3f, 0.5f, 0.9f, 1}, {0.7f, 0.5f, 0.9f, 1}, {1, 1, 1, 0.2f}, {0, 0, 0, 1}};
    // Lowest first, since Place takes the height from the index.
    std::vector<GameObject*> held_;

    void Build() {
        engine::MaterialLibrary::Register({"Cell", {0.55f, 0.6f, 0.7f, 1}});
        engine::MaterialLibrary::Register({"Tile", {0.9f, 0.4f, 0.2f, 1}});
        engine::MaterialLibrary::Register({"Held", {0.2f, 0.5f, 0.9f, 1}});
        renderer_->backdrop = sky_;
        BoardCamera();
        // Five by four cells, each with three tiles, make 80 prisms; x runs from -1.8 to 1.8 and z
        // from -0.8 to 1.6.
        for (int gx = -2; gx <= 2; ++gx)
            for (int gz = -1; gz <= 2; ++gz) {
                const engine::Vector3 at{0.9f * static_cast<float>(gx), 0,
                                         0.8f * static_cast<float>(gz)};
                Prism("Cell", at, {0.95f, 0.1f, 0.95f});
                // Tiles are 0.12 high and placed 0.12 apart, so they touch without overlapping:
                // bases at 0.1, 0.22 and 0.34, top at 0.46.
                for (int k = 0; k < 3; ++k)
                    Prism("Tile", {at.x, 0.1f + 0.12f * static_cast<float>(k), at.z},
                          {0.85f, 0.12f, 0.85f});
            }
        for (int k = 0; k < 4; ++k) {
            held_.push_back(Prism("Held", {}, {0.85f, 0.12f, 0.85f}));
            // Just the topmost tile carries a symbol.
            held_.back()->GetComponent<engine::MeshRenderer>()->topSymbol = k == 3 ? 2 : -1;
        }
        Box(canvas_, {-100, 150}, {500, 120}, "ButtonPanel");
        Place(0);
    }
    /// Step `t` of 0..1 along the path.
    void Place(float t) {
        // From (-2, 2.2), behind the back row at z 1.6, to (2, -1), in front of the front row at z
        // -0.8; halfway it is at (0, 0.6), over the grid. Its base at 0.8 clears the stacks, which
        // end at 0.46.
        const float x = -2.f + 4.f * t, z = 2.2f - 3.2f * t;
        for (std::size_t k = 0; k < held_.size(); ++k)
            held_[k]->transform().SetPosition({x, 0.8f + 0.12f * static_cast<float>(k), z});
    }
    /// Carries the stack along, and checks each frame `kept` draws (with the
    /// pictures it keeps; the engine draws with the fixture's) against one
    /// drawn whole by a renderer that keeps none. `read` and `whole` return
    /// the frames' pixels (4 bytes each).
    void ExpectSameFrames(desktop::DesktopRenderer& kept,
                          const std::function<std::vector<Uint8>()>& read,
                          const std::function<std::vector<Uint8>()>& whole) {
        int drawnInAreas = 0;
        for (int step = 0; step < 12; ++step) {
            // Twelve steps divided by 11, so the path includes both ends, 0 and 1.
            Place(static_cast<float>(step) / 11.f);
            engine_.StepFrames(1);
            // The engine has already drawn with the fixture's renderer. Drawing with that one a
            // second time would find nothing changed, and its stats would no longer describe the
            // moving frame.
            if (&kept != renderer_.get()) kept.RenderFrame(engine_);
            // Must be read before `whole` runs, because in the window test both draw to the same
            // target.
            const std::vector<Uint8> a = read();
            drawnInAreas += kept.stats().freshAreas > 0 ? 1 : 0;
            const std::vector<Uint8> b = whole();
            ASSERT_EQ(a.size(), b.size());
            int differ = 0;
            // A difference of up to 2 per byte is accepted, which leaves room for rounding in
            // blends.
            for (std::size_t i = 0; i < a.size(); ++i) differ += std::abs(a[i] - b[i]) > 2 ? 1 : 0;
            EXPECT_EQ(differ, 0) << "step " << step;
        }
        // Step 0 puts the stack where Build already had it, so nothing moves in that frame. That
        // leaves 11 moving frames, of which 10 must be drawn in parts.
        EXPECT_GE(drawnInAreas, 10) << "the moving stack made the whole frame be drawn afresh";
    }
};

// Copies row by row because the pitch may be wider than the pixels. The result is tightly packed,
// 540 * 960 * 4 = 2073600 bytes here, the same layout as the window test reads. It expects 4 bytes
// a pixel.
std::vector<Uint8> Pixels(const SDL_Surface& surface) {
    std::vector<Uint8> out;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
        out.insert(out.end(), row, row + surface.w * 4);
    }
    return out;
}

TEST_F(MovingStackScene, FramesDrawnOverTheRestingPictureLookAsIfDrawnWhole) {
    Build();
    // The surface keeps each frame: the next repaints only what changed.
    renderer_->SetFrameKept(true);
    // Gives the renderer its resting picture before the stack starts to move.
    engine_.StepFrames(3);
    auto whole = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
        SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    ASSERT_TRUE(whole);
    ExpectSameFrames(
        *renderer_, [&] { return Pixels(*surface_); },
        [&] {
            // Clears the last comparison frame, so nothing of it can stand in for something not
            // drawn.
            SDL_FillRect(whole.get(), nullptr, 0);
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(whole.get());
            {
                // A new renderer each time has no picture to reuse. The inner scope ends its life
                // before the SDL renderer it draws with is destroyed.
                desktop::DesktopRenderer fresh(sdl);
                fresh.backdrop = sky_;
                fresh.SetViewport({0, 0, kW, kH}, {0, 0, kW, kH});
                // Draws without stepping the engine, so the scene is exactly the one the other
                // renderer has just drawn.
                fresh.RenderFrame(engine_);
            }
            SDL_DestroyRenderer(sdl);
            return Pixels(*whole);
        });
}

TEST_F(MovingStackScene, AndSoTheyDoWithTheRendererAWindowChooses) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver and D-Bus, loaded into this process with the window, keep
    // allocations the leak checker reports; the plain builds run this check.
    GTEST_SKIP() << "a window in the test process under the sanitizer";
#endif
    if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
    const auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    // SDL reads DISPLAY when its video part starts, so it must be set before that. `display` is
    // declared ahead of the window and so outlives it.
    setenv("DISPLAY", display->name().c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("moving", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    const desktop::RendererChoice choice = desktop::CreateRenderer(window, 0, "");
    ASSERT_TRUE(choice.renderer) << SDL_GetError();
    {
        Build();
        // The renderer under test draws the window; one that keeps no
        // picture draws the same frame after it, on the same window.
        desktop::DesktopRenderer kept(choice.renderer);
        kept.SetFrameKept(choice.keepsFrame);
        kept.backdrop = sky_;
        kept.SetViewport({0, 0, kW, kH}, {0, 0, kW, kH});
        auto read = [&] {
            std::vector<Uint8> out(static_cast<std::size_t>(kW * kH * 4));
            // Reads the back buffer as RGBA bytes with rows of 540 * 4 = 2160 bytes and no
            // padding, to match the size and order of the other frame.
            SDL_RenderReadPixels(choice.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                                 kW * 4);
            return out;
        };
        // Warms up `kept` itself: stepping the engine would draw with the fixture's renderer
        // instead.
        for (int i = 0; i < 3; ++i) kept.RenderFrame(engine_);
        // Each frame is presented before it is read: what the next frame
        // starts from is what the back buffer kept.
        auto presentAndRead = [&] {
            SDL_RenderPresent(choice.renderer);
            return read();
        };
        ExpectSameFrames(kept, presentAndRead, [&] {
            // This frame is not presented, so it stays in the back buffer until `kept` draws its
            // next one.
            desktop::DesktopRenderer fresh(choice.renderer);
            fresh.backdrop = sky_;
            fresh.SetViewport({0, 0, kW, kH}, {0, 0, kW, kH});
            fresh.RenderFrame(engine_);
            return read();
        });
        SCOPED_TRACE(desktop::Describe(choice));
    }
    // Destroyed in reverse order of creation: renderer, window, then the video subsystem.
    SDL_DestroyRenderer(choice.renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(OffscreenRenderer, FacesATallerPrismInFrontCoversAreLeftOut) {
    engine::MaterialLibrary::Register({"Tall", {1, 0, 0, 1}});
    engine::MaterialLibrary::Register({"Hidden", {0, 0, 1, 1}});
    BoardCamera();
    // The line of sight from the camera at (0, 6, -6) to the middle of the small prism's top, (0,
    // 0.6, 0.4), passes z -0.6 at a height of about 1.44, far below the top of this prism at 3.
    Prism("Tall", {0, 0, -0.6f}, {1.2f, 3, 1.2f});
    Prism("Hidden", {0, 0, 0.4f}, {0.6f, 0.6f, 0.6f});
    canvas_->SetActive(false);
    engine_.StepFrames(1);
    // The pixel check alone would also pass if the small prism were drawn and then painted over;
    // this shows that faces were really skipped.
    EXPECT_GT(renderer_->stats().hiddenFaces, 0);
    int blue = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto* p =
                static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
            // Blue with little red can come only from the small prism: the other one is red and
            // the backdrop black.
            blue += p[2] > 60 && p[0] < 40 ? 1 : 0;
        }
    EXPECT_EQ(blue, 0) << "the hidden prism shows";
}

}  // namespace
