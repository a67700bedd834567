/// @file MetaWindowTest.cpp
/// Islands and monuments in the real window under Xvfb, driven by input
/// scripts: holding the fill button reveals the island's object further, and
/// the upgrade button gives the Statue its first look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop/VirtualDisplay.h"
#include "support/AppProcess.h"
#include "support/FolderTest.h"
#include "support/Screenshots.h"
#include "support/WindowProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

struct MetaShot {
    testsupport::RgbaSurface surface;
    explicit MetaShot(const fs::path& path) : surface(testsupport::LoadRgba(path)) {}
    bool ok() const { return surface != nullptr; }
    SDL_Color At(int x, int y) const {
        x = std::clamp(x, 0, surface->w - 1);
        y = std::clamp(y, 0, surface->h - 1);
        const Uint8* p = testsupport::RgbaPixel(*surface, x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

/// Pixels of the rectangle (window pixels, origin top left, as a fraction of
/// the window) whose colour differs clearly between the two shots.
int Differing(const MetaShot& a, const MetaShot& b, float x0, float y0, float x1, float y1) {
    const int w = a.surface->w, h = a.surface->h;
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            const SDL_Color p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return n;
}

class MetaWindowTest : public testsupport::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = dir;
        fs::create_directories(dir_ / "shots");
    }
    /// Runs the window with `args` and a script; returns the F12 shot and the end shot.
    std::vector<fs::path> RunWindow(std::vector<std::string> args, const std::string& script,
                                    double after) {
        std::ofstream(dir_ / "input.script") << script;
        auto display = desktop::VirtualDisplay::Start();
        EXPECT_TRUE(display) << "Xvfb did not start";
        if (!display) return {};
        std::vector<std::string> all = {TILECAIRN_EXE,
                                        "--data-dir",
                                        (dir_ / "data").string(),
                                        "--seed",
                                        "7",
                                        "--fixed-step",
                                        "--unpaced",
                                        "--input-script",
                                        (dir_ / "input.script").string(),
                                        "--screenshot",
                                        (dir_ / "after.png").string(),
                                        "--after",
                                        std::to_string(after)};
        all.insert(all.end(), args.begin(), args.end());
        const int code = testsupport::RunWindowProgram(all, display->name(), 90,
                                                       dir_ / "window.log", dir_ / "shots");
        EXPECT_EQ(code, 0) << ReadFile(dir_ / "window.log");
        std::vector<fs::path> shots;
        for (const auto& e : fs::directory_iterator(dir_ / "shots")) shots.push_back(e.path());
        shots.push_back(dir_ / "after.png");
        return shots;
    }
    nlohmann::json Prefs() const {
        return nlohmann::json::parse(
            testsupport::RunCommand(std::string(TILECAIRN_EXE) + " --prefs-dump --data-dir " +
                                    (dir_ / "data").string() + " 2>/dev/null")
                .out);
    }
    fs::path dir_;
};

TEST_F(MetaWindowTest, HoldingTheFillButtonRevealsTheIslandObjectFurther) {
    // Three won levels leave 240 units and the unlocking to show.
    const auto play = testsupport::RunTilecairn(
        "--start-scene Game --headless --autoplay --levels 3 "
        "--seed 7 --report " +
        (dir_ / "r.json").string() + " --data-dir " + (dir_ / "data").string());
    ASSERT_EQ(play.status, 0) << play.out;
    // The menu opens the island screen by itself; the fill button is held for two seconds.
    const auto shots = RunWindow({"--start-scene", "MainMenu"},
                                 "0.9 key F12\n1.0 down 540 340\n3.0 up 540 340\n", 3.3);
    ASSERT_EQ(shots.size(), 2u) << ReadFile(dir_ / "window.log");
    const MetaShot before(shots[0]), after(shots[1]);
    ASSERT_TRUE(before.ok() && after.ok());
    // The beach hut stands left of the island's middle.
    EXPECT_GT(Differing(before, after, 0.05f, 0.35f, 0.5f, 0.55f), 400);
    const int left = Prefs()["Currency"]["value"];
    EXPECT_LT(left, 240 - 60);  // one unit a frame while held
    EXPECT_GT(left, 0);
    EXPECT_NE(ReadFile(dir_ / "window.log").find("MouseDown"), std::string::npos);
}

TEST_F(MetaWindowTest, TheUpgradeButtonGivesTheStatueItsFirstLook) {
    // Two won levels: the player is on level 2. The developer's key opens the
    // panel that level 2's win opens; the upgrade button is tapped.
    const auto play = testsupport::RunTilecairn(
        "--start-scene Game --headless --autoplay --levels 2 "
        "--seed 7 --report " +
        (dir_ / "r.json").string() + " --data-dir " + (dir_ / "data").string());
    ASSERT_EQ(play.status, 0) << play.out;
    const auto shots =
        RunWindow({"--start-scene", "Game", "--dev"},
                  "0.5 key M\n1.6 key F12\n1.7 down 200 800\n1.75 up 200 800\n", 3.4);
    ASSERT_EQ(shots.size(), 2u) << ReadFile(dir_ / "window.log");
    const MetaShot before(shots[0]), after(shots[1]);
    ASSERT_TRUE(before.ok() && after.ok());
    // The Statue stands in the left third of the panel's picture.
    EXPECT_GT(Differing(before, after, 0.05f, 0.2f, 0.36f, 0.45f), 300);
    EXPECT_EQ(Prefs()["MonumentProgress"]["value"], "1,0,0");
}

}  // namespace
