/// @file WindowTest.cpp
/// The real window under Xvfb: the demo executable replays a drag, and its
/// screenshots must show the prisms in their colours and the moved stack.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/Screenshots.h"
#include "support/WindowProcess.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/desktop/WorldRenderer.h"
#include "platform/desktop_demo/DemoScene.h"
#include "platform/desktop_demo/EffectsScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// The drag script's screen line, Screen::SetSize in the headless builds and the literal 540x960
// passed with --size must all agree with these numbers. Png::At does no scaling, so a different
// size in one place would make the tests read the wrong pixels.
constexpr int kWidth = 540, kHeight = 960;
// A wanted channel of 200 accepts 186 to 214.
constexpr int kTolerance = 14;  // per channel, out of 255

/// The demo executable: from the build (compile definition), the
/// environment, or next to this test binary.
std::string DemoPath() {
#ifdef TILECAIRN_DESKTOP_DEMO
    // When the build defines this path it wins, and the environment variable of the same name is
    // not consulted.
    return TILECAIRN_DESKTOP_DEMO;
#else
    if (const char* env = std::getenv("TILECAIRN_DESKTOP_DEMO")) return env;
    // The error_code overload keeps a failed lookup from throwing. It yields an empty path
    // instead, so the result becomes plain "desktop_demo" and the existence check in SetUp decides
    // whether that will do.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "desktop_demo").string();
#endif
}

// Owns one loaded screenshot. Check ok() before calling At() or reading the surface, because both
// dereference the pointer.
struct Png {
    testsupport::RgbaSurface surface;

    explicit Png(const fs::path& path) : surface(testsupport::LoadRgba(path)) {}
    bool ok() const { return surface != nullptr; }
    SDL_Color At(Vector2 screen) const {
        const int x = static_cast<int>(std::lround(screen.x));
        // Screen points count y up from the bottom while surface rows count down from the top: in
        // a 960 high image y = 960 is row 0 and y = 1 is row 959. Nothing is clamped, so the point
        // must lie inside the image.
        const int y = static_cast<int>(std::lround(static_cast<float>(surface->h) - screen.y));
        // The pitch is the length of a row in bytes and may exceed width * 4, so rows are stepped
        // in bytes before the pixel offset is added.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Compares red, green and blue one by one and ignores alpha.
bool Near(SDL_Color got, const Color& want) {
    const SDL_Color w = desktop::ToSdlColor(want);
    return std::abs(got.r - w.r) <= kTolerance && std::abs(got.g - w.g) <= kTolerance &&
           std::abs(got.b - w.b) <= kTolerance;
}

std::string Describe(SDL_Color c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")";
}

// The colour expected on screen is the material's colour after the default lighting, not the raw
// palette entry. The id indexes the palette directly, so it must be 0 to 5.
Color TopColour(int colourId) {
    return desktop::TopFaceCentreColour(
        desktop::Lighting{}, desktop::DemoTileColours()[static_cast<std::size_t>(colourId)]);
}

/// Where things of the demo land on a 540 x 960 screen, worked out from the
/// same scene built headless.
struct Expected {
    Vector2 offerTop;
    Vector2 targetTop;
    int offerColour = 0;
    // Each stack's top centre on screen, paired with the colour id of its uppermost tile.
    std::vector<std::pair<Vector2, int>> boardTops;
};

// The result holds only points and colour ids, no scene pointers, so it stays usable after the
// local engine is destroyed on return.
Expected Predict() {
    engine::Engine engine;
    engine::Screen::SetSize(kWidth, kHeight);
    // Relies on the default arguments (9 stacks, 6 tiles, widgets on) matching those desktop_demo
    // uses when given no options. The layout comes from a fixed seed, so both processes then build
    // the same board.
    const desktop::DemoScene scene = desktop::BuildDemoScene();
    const engine::Camera* camera = engine::Camera::main();
    auto screen = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    };
    Expected e;
    const Vector3 top = desktop::StackTopCenter(scene.offered);
    e.offerTop = screen(top);
    const Vector3 cell = scene.cellCenters[static_cast<std::size_t>(scene.freeCell)];
    // A dropped stack rests with its base at the height it was offered at, so the target keeps the
    // offered top's y and takes only x and z from the cell.
    e.targetTop = screen({cell.x, top.y, cell.z});
    e.offerColour = scene.offered.tiles.back();
    for (const desktop::DemoStack& s : scene.boardStacks)
        e.boardTops.emplace_back(screen(desktop::StackTopCenter(s)), s.tiles.back());
    return e;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        demo_ = DemoPath();
        ASSERT_TRUE(fs::exists(demo_)) << "desktop_demo not found at " << demo_;
        // The process id keeps test runs going on at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("tilecairn-window-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        display_ = desktop::VirtualDisplay::Start();
        ASSERT_TRUE(display_) << "Xvfb did not start";
    }
    void TearDown() override {
        display_.reset();
        std::error_code ec;
        // The directory name is still empty when SetUp skipped or failed early. After a failure
        // the logs and screenshots are kept for inspection, as they are when the variable is set.
        if (!dir_.empty() && !HasFailure() && !std::getenv("TILECAIRN_KEEP_SHOTS"))
            fs::remove_all(dir_, ec);
    }

    std::string demo_;
    fs::path dir_;
    std::unique_ptr<desktop::VirtualDisplay> display_;
};

TEST_F(DesktopWindow, DraggedStackAppearsOnItsNewCellAndPrismsShowTheirColours) {
    const Expected e = Predict();

    const fs::path script = dir_ / "drag.txt";
    {
        // The stream lives in its own block so that the script is flushed and closed before the
        // demo process reads it.
        std::ofstream out(script);
        out << "# press the middle offered stack, drag it onto the free cell, let go\n";
        out << "screen " << kWidth << " " << kHeight << "\n";
        out << "0.60 down " << e.offerTop.x << " " << e.offerTop.y << "\n";
        // Ten equal steps at 0.68 s to 1.40 s, the last exactly on the target, so the release at
        // 1.50 s happens where the pointer already is.
        for (int i = 1; i <= 10; ++i) {
            const Vector2 p = Vector2::Lerp(e.offerTop, e.targetTop, static_cast<float>(i) / 10.f);
            out << 0.6 + 0.08 * i << " move " << p.x << " " << p.y << "\n";
        }
        out << "1.50 up " << e.targetTop.x << " " << e.targetTop.y << "\n";
    }
    const fs::path before = dir_ / "before.png", after = dir_ / "after.png";
    // Each --after belongs to the --screenshot before it, so their order matters. The first
    // picture, at 0.4 s, precedes the press at 0.60 s; the second, at 2.2 s, follows the release.
    const int code = testsupport::RunWindowProgram(
        {demo_, "--fixed-step", "--unpaced", "--no-audio", "--driver", "software", "--size",
         "540x960", "--input-script", script.string(), "--screenshot", before.string(), "--after",
         "0.4", "--screenshot", after.string(), "--after", "2.2"},
        display_->name(), 90, dir_ / "demo.log");
    ASSERT_EQ(code, 0) << "desktop_demo failed; its log is in " << (dir_ / "demo.log");

    Png first(before), second(after);
    ASSERT_TRUE(first.ok() && second.ok()) << "screenshots missing in " << dir_;
    ASSERT_EQ(first.surface->w, kWidth);
    ASSERT_EQ(first.surface->h, kHeight);

    const Color offerTop = TopColour(e.offerColour);
    EXPECT_TRUE(Near(first.At(e.offerTop), offerTop))
        << "offered stack before: " << Describe(first.At(e.offerTop));
    // Without this check a target that showed the colour from the start would let the later match
    // pass with no drag at all.
    EXPECT_FALSE(Near(first.At(e.targetTop), offerTop))
        << "target cell already covered before the drag";

    // Taller stacks in front may hide a top or two; the rest must show
    // their own colour where the camera puts them.
    int matching = 0;
    for (const auto& [point, colour] : e.boardTops)
        matching += Near(first.At(point), TopColour(colour)) ? 1 : 0;
    // With the default nine board stacks at least seven must match.
    EXPECT_GE(matching, static_cast<int>(e.boardTops.size()) - 2)
        << matching << " of " << e.boardTops.size() << " board stacks show their top colour";

    EXPECT_TRUE(Near(second.At(e.targetTop), offerTop))
        << "target cell after: " << Describe(second.At(e.targetTop));
    // Together with the match on the target this shows that the stack moved rather than being
    // drawn in both places.
    EXPECT_FALSE(Near(second.At(e.offerTop), offerTop))
        << "the stack is still where it was offered";
}

TEST_F(DesktopWindow, EffectsShowAHalfRevealedMonumentAndATreeThroughARenderTexture) {
    // Where the monument's column is below and above its reveal line, from
    // the same scene built headless.
    Vector2 low, high;
    // Declared outside the block because its image rectangle and sky colour are still read after
    // the headless engine is gone.
    desktop::EffectsScene scene;
    {
        engine::Engine engine;
        engine::Screen::SetSize(kWidth, kHeight);
        scene = desktop::BuildEffectsScene();
        // The reveal is a fraction of the way from base to top: 0 puts the line at the base, 1 at
        // the top. The samples below are taken 0.6 under it and 0.5 over it, clear of the edge
        // itself.
        const float line =
            scene.monumentBase + (scene.monumentTop - scene.monumentBase) * scene.reveal;
        const engine::Camera* camera = engine::Camera::main();
        const Vector3 a = camera->WorldToScreenPoint({0, line - 0.6f, -0.35f});
        const Vector3 b = camera->WorldToScreenPoint({0, line + 0.5f, -0.35f});
        low = {a.x, a.y};
        high = {b.x, b.y};
        engine::MeshLibrary::Clear();
        engine::MaterialLibrary::Clear();
        engine::RenderTextures::Clear();
    }
    // Window pixels are half the canvas units.
    const Vector2 image{(scene.treeImage.x + scene.treeImage.width * 0.5f) * 0.5f,
                        (scene.treeImage.y + scene.treeImage.height * 0.5f) * 0.5f};
    // Twenty canvas units in from the corner is ten window pixels, a spot expected to show the sky
    // rather than the tree.
    const Vector2 imageCorner{(scene.treeImage.x + 20) * 0.5f, (scene.treeImage.y + 20) * 0.5f};

    const fs::path shot = dir_ / "effects.png";
    const int code = testsupport::RunWindowProgram(
        {demo_, "--effects", "--fixed-step", "--unpaced", "--no-audio", "--size", "540x960",
         "--screenshot", shot.string(), "--after", "1.0"},
        display_->name(), 90, dir_ / "effects.log");
    ASSERT_EQ(code, 0) << "desktop_demo failed; its log is in " << (dir_ / "effects.log");
    Png png(shot);
    ASSERT_TRUE(png.ok()) << "screenshot missing in " << dir_;

    const SDL_Color revealed = png.At(low), ghost = png.At(high);
    EXPECT_GT(revealed.r, 150) << "below the line the column's red: " << Describe(revealed);
    // A relative test: with red at 160, green must be under 100, so a bright but pale pixel fails.
    EXPECT_LT(revealed.g, revealed.r - 60) << Describe(revealed);
    EXPECT_LT(std::abs(ghost.r - ghost.g), 60) << "above it a pale ghost: " << Describe(ghost);
    EXPECT_GT(ghost.b, ghost.r) << "the backdrop's blue shows through: " << Describe(ghost);

    const SDL_Color crown = png.At(image), sky = png.At(imageCorner);
    EXPECT_GT(crown.g, crown.r + 50) << "the tree inside the UI image: " << Describe(crown);
    EXPECT_TRUE(Near(sky, scene.treeSky)) << "the render texture's sky: " << Describe(sky);
}

}  // namespace
