/// @file PowerUpsWindowTest.cpp
/// The real executable in a window under its own Xvfb: an input script uses
/// a hammer and a swipe in a level, and the saved counts and the screenshot
/// must show it. The script is worked out from the same seeded level built
/// here headless, and replayed here first, so a failure says whether the
/// script or the window went wrong.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/Screenshots.h"
#include "support/WindowProcess.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/core/Screen.h"
#include "platform/engine/input/InputScript.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "powerups/PowerUpsFixture.h"

#if __has_include(<SDL_image.h>)
#include <SDL.h>
#include <SDL_image.h>
// Defined only when the SDL_image header is found at compile time. Without it the pixel comparison
// at the end of the test drops out, and the saved counts and the PNG header are still checked.
#define TILECAIRN_READS_PNG 1
#endif

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

namespace {

// One size serves the headless screen, the script's "screen" line and the PNG check. The tap
// points are worked out for it, so all three must agree.
constexpr int kWidth = 540, kHeight = 960;
constexpr std::uint64_t kSeed = 7;
constexpr int kLevel = 7;
// The last scripted event is the release at 11.4 s, so this leaves 1.6 s for the stack to land.
// Replay runs for the same time, so both look at the same moment.
constexpr double kShotAfter = 13.0;
// Falls between the 7.5 s the plan allows for the intro and the first press at 8.0 s, so the
// picture shows the board untouched.
constexpr double kBeforeShotAfter = 7.8;

/// The executable: from the build (compile definition) or the environment.
std::string ExecutablePath() {
#ifdef TILECAIRN_EXE
    return TILECAIRN_EXE;
#else
    const char* env = std::getenv("TILECAIRN_EXE");
    // An unset variable gives an empty path, which the test turns into a skip.
    return env ? env : "";
#endif
}

bool XvfbInstalled() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

/// An Xvfb server of this test's own, stopped when it goes.
class Xvfb {
public:
    // Tries display numbers 170 to 239 in turn and returns the first server that comes up, or null
    // when fork fails or no number works.
    static std::unique_ptr<Xvfb> Start() {
        for (int n = 170; n < 240; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            // A socket or a lock file marks the number as taken. Another process can still claim
            // it after this check, so the wait below also watches for the child exiting early.
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string name = ":" + std::to_string(n);
            const pid_t pid = fork();
            if (pid < 0) return nullptr;
            if (pid == 0) {
                const int devnull = open("/dev/null", O_RDWR);
                if (devnull >= 0) {
                    dup2(devnull, STDOUT_FILENO);
                    dup2(devnull, STDERR_FILENO);
                }
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x1024x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                // Reached only if execlp fails. _exit leaves the child without running the exit
                // handlers or flushing the output buffers it shares by copy with the test process.
                _exit(127);
            }
            // Up to 250 waits of 20 ms, so about 5 s for the socket to appear.
            for (int wait = 0; wait < 250; ++wait) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // lost this number
                if (fs::exists(socket)) {
                    usleep(100000);
                    return std::unique_ptr<Xvfb>(new Xvfb(pid, name));
                }
                usleep(20000);
            }
            // Reached when the server quit or never opened its socket; it is cleared away before
            // the next number is tried.
            Stop(pid);
        }
        return nullptr;
    }
    ~Xvfb() { Stop(pid_); }
    const std::string& name() const { return name_; }

private:
    Xvfb(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
    // Asks politely first, polls for about 2 s (100 waits of 20 ms), then kills. The last waitpid
    // blocks so that no zombie process stays behind.
    static void Stop(pid_t pid) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            // Non-zero means the child has just been reaped, or is no longer there to wait for
            // (-1) because Start already reaped it.
            if (waitpid(pid, nullptr, WNOHANG) != 0) return;
            usleep(20000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid_;
    std::string name_;
};

/// What the player does, and where its effects show.
struct Plan {
    // Stays empty when no plan could be made, which is how the test tells a failed MakePlan; the
    // cell indices stay -1 until they are found.
    std::string script;
    int hammerCell = -1, swipeFrom = -1, swipeTo = -1;
    // Screen points where the two pictures are compared: on the hammered stack, and at the top of
    // the moved stack once it rests on its new cell.
    Vector2 hammerTop, landingTop;
};

// Set both in the headless level and in the store the window opens. If the two differed, the
// script could aim at a board the window does not show.
constexpr std::array<std::pair<const char*, int>, 6> kStartingPrefs = {{
    {"_clevel", kLevel},
    {"HammerPref", 1},
    {"SwipePref", 1},
    {"ResetPref", 1},
    {"HammerHandPref", 1},
    {"SwipeHandPref", 1},
}};

class PowerUpsWindow : public fixture::PowerUpsFixture {
protected:
    void TearDown() override {
        PowerUpsFixture::TearDown();
        // The screen size is static and outlives the test, so the default goes back for whatever
        // runs next.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    /// The seeded level as the window will show it, at the window's size.
    void StartWindowLevel() {
        // The test starts this level twice, for the plan and for the replay; clearing first keeps
        // the values of one run out of the other.
        engine::PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : kStartingPrefs) engine::PlayerPrefs::SetInt(key, value);
        engine::Screen::SetSize(kWidth, kHeight);
        StartLevel(kLevel, kSeed);
    }
    int CellIndex(const engine::GameObject* cell) {
        for (size_t k = 0; k < gm().Tiles.size(); ++k)
            if (gm().Tiles[k].get() == cell) return static_cast<int>(k);
        return -1;
    }
    // Finds an enabled stack among the direct children of a cell, or null. The index is not
    // checked, so callers must pass a real cell, not -1.
    TilesHolder* StackOn(int cell) {
        engine::GameObject* object = gm().Tiles[static_cast<size_t>(cell)].get();
        for (int c = 0; c < object->childCount(); ++c)
            if (auto* stack = object->GetChild(c)->GetComponent<TilesHolder>();
                stack && stack->enabled())
                return stack;
        return nullptr;
    }
    static Vector2 Centre(std::string_view widget) {
        Vector2 at;
        EXPECT_TRUE(engine::ui::WidgetScreenCenter(*engine::ui::FindWidget(widget), at)) << widget;
        return at;
    }

    // Picks a stack to hammer, another to move and a lonely free cell, then writes the taps as a
    // timed script. Any failed choice returns early with the script still empty.
    Plan MakePlan() {
        StartWindowLevel();
        Advance(7.5);  // the intro is over
        // Stacks a tap low on their body reaches (no taller stack in front).
        const engine::Camera& camera = *engine::Camera::main();
        std::vector<TilesHolder*> standing;
        for (size_t k = 0; k < gm().Tiles.size(); ++k) {
            TilesHolder* stack = StackOn(static_cast<int>(k));
            engine::RaycastHit hit;
            if (stack &&
                engine::Physics::Raycast(camera.ScreenPointToRay(ScreenOfStack(*stack)), hit) &&
                hit.gameObject() == &stack->gameObject())
                standing.push_back(stack);
        }
        EXPECT_GE(standing.size(), 2u);
        Plan plan;
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, hence the explicit return.
        if (standing.size() < 2) return plan;
        // First and last of at least two stacks, so the hammer and the swipe never share one.
        TilesHolder* hammered = standing.front();
        TilesHolder* moved = standing.back();
        plan.hammerCell = CellIndex(hammered->groundTile.get());
        plan.swipeFrom = CellIndex(moved->groundTile.get());
        // A free cell with no stack around, so nothing merges after the move.
        const scenes::BoardLayout& layout = Layout();
        for (size_t k = 0; k < layout.cells.size() && plan.swipeTo < 0; ++k) {
            if (!gm().Tiles[k]->CompareTag(kGroundTileTag)) continue;
            bool alone = true;
            // Distance 0 is the cell itself and 1 its neighbours. The stack to be moved still
            // stands on its old cell here, so the target is never next to that cell either.
            for (size_t j = 0; j < layout.cells.size(); ++j)
                if (scenes::HexDistance(layout.cells[k], layout.cells[j]) <= 1 &&
                    StackOn(static_cast<int>(j)))
                    alone = false;
            if (alone) plan.swipeTo = static_cast<int>(k);
        }
        EXPECT_GE(plan.swipeTo, 0) << "no lonely free cell";
        if (plan.swipeTo < 0) return plan;

        const Vector2 hammerButton = Centre("HammerButton");
        const Vector2 swipeButton = Centre("SwipeButton");
        plan.hammerTop = ScreenOfStack(*hammered);
        const Vector2 pick = ScreenOfStack(*moved);
        // Where the held stack floats over the target, from the press the
        // swipe component will take.
        const Vector3 from = moved->transform().position();
        const float depth = camera.WorldToScreenPoint(from).z;
        // The gap between the stack and the pointer's world point at the stack's depth. SwipeOver
        // subtracts it again to find where the pointer must go for the stack to float over the
        // target.
        const Vector3 offset = from - camera.ScreenToWorldPoint({pick.x, pick.y, depth});
        const engine::GameObject& target = *gm().Tiles[static_cast<size_t>(plan.swipeTo)];
        const Vector2 drop = SwipeOver(offset, depth, target);
        // A stack rests 0.25 above its cell and each tile adds 0.25: three tiles give 0.25 + 0.75
        // = 1.0.
        plan.landingTop =
            ScreenOf(target.transform().position() +
                     Vector3{0, 0.25f + 0.25f * static_cast<float>(moved->GetListSize()), 0});

        std::ostringstream s;
        // Each line is a time in seconds, an action and a point. The button is released 0.4 s
        // before its stack is pressed, so the mode is on by then.
        s << "screen " << kWidth << " " << kHeight << "\n"
          << "# hammer: button, then the stack\n"
          << "8.0 down " << hammerButton.x << " " << hammerButton.y << "\n"
          << "8.1 up " << hammerButton.x << " " << hammerButton.y << "\n"
          << "8.5 down " << plan.hammerTop.x << " " << plan.hammerTop.y << "\n"
          << "8.6 up " << plan.hammerTop.x << " " << plan.hammerTop.y << "\n"
          << "# swipe: button, then carry a stack to a free cell\n"
          << "10.0 down " << swipeButton.x << " " << swipeButton.y << "\n"
          << "10.1 up " << swipeButton.x << " " << swipeButton.y << "\n"
          << "10.5 down " << pick.x << " " << pick.y << "\n";
        // Six even steps, at 10.6 to 11.1 s: i = 3 is halfway at 10.8 s and i = 6 is exactly the
        // drop point. The pointer then rests there for 0.3 s before the release.
        for (int i = 1; i <= 6; ++i) {
            const Vector2 p = Vector2::Lerp(pick, drop, static_cast<float>(i) / 6.f);
            s << 10.5 + 0.1 * i << " move " << p.x << " " << p.y << "\n";
        }
        s << "11.4 up " << drop.x << " " << drop.y << "\n";
        plan.script = s.str();
        return plan;
    }

    /// Plays the script on the seeded level here; empty when it did what it
    /// is meant to, else what went wrong.
    std::string Replay(const Plan& plan) {
        // Starts the level afresh, so the script's times count from the same start as in the plan.
        StartWindowLevel();
        const engine::InputScriptResult script = engine::ParseInputScript(plan.script);
        if (!script.ok()) return script.error->ToString();
        engine().input().PlayScript(*script.script);
        Advance(kShotAfter);
        // Stored gives -99 for a missing key, so a count that was never written fails here too.
        if (Stored("Hammer") != 0) return "no hammer was used";
        if (Stored("Swipe") != 0) return "no swipe was used";
        if (StackOn(plan.hammerCell)) return "the hammered cell still holds a stack";
        if (StackOn(plan.swipeFrom)) return "the swiped stack did not leave its cell";
        if (!StackOn(plan.swipeTo)) return "the swiped stack did not land on its cell";
        return {};
    }

    std::unique_ptr<Xvfb> display_;
};

TEST_F(PowerUpsWindow, HammerAndSwipeUsedThroughTheWindowShowInTheStoreAndTheScreenshot) {
    const std::string exe = ExecutablePath();
    if (exe.empty()) GTEST_SKIP() << "set TILECAIRN_EXE to the tilecairn executable";
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(fs::exists(exe)) << exe;

    const Plan plan = MakePlan();
    ASSERT_FALSE(plan.script.empty());
    // A replay that goes wrong ends the test here, before any window is opened.
    ASSERT_EQ(Replay(plan), "") << plan.script;

    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("tilecairn-powerups-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path scriptFile = dir / "hammer-and-swipe.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program reads it.
    std::ofstream(scriptFile) << plan.script;
    auto seedStore = [&](const fs::path& data) {
        fs::create_directories(data);
        auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(data));
        ASSERT_TRUE(opened.ok()) << opened.message;
        for (const auto& [key, value] : kStartingPrefs) opened.store->SetInt(key, value);
    };
    // Runs the program with the plan's seed and script and a fixed step, and returns its exit
    // status. The log is named after the picture, so after.png goes with after.log.
    auto play = [&](const fs::path& data, const fs::path& shot, double after) {
        return testsupport::RunWindowProgram(
            {exe, "--start-scene", "Game", "--data-dir", data.string(), "--seed",
             std::to_string(kSeed), "--fixed-step", "--input-script", scriptFile.string(),
             "--screenshot", shot.string(), "--after", std::to_string(after)},
            display_->name(), 90, dir / (shot.stem().string() + ".log"));
    };
    // Held by the fixture, so the server is stopped even when an ASSERT leaves the test early.
    display_ = Xvfb::Start();
    ASSERT_TRUE(display_) << "Xvfb did not start";

    const fs::path data = dir / "data", shot = dir / "after.png";
    seedStore(data);
    ASSERT_EQ(play(data, shot, kShotAfter), 0) << "see " << dir;
    {
        auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(data));
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(opened.store->GetInt("Hammer", -1), 0) << "the window used no hammer";
        EXPECT_EQ(opened.store->GetInt("Swipe", -1), 0) << "the window used no swipe";
    }
    // The PNG's own header: a picture of the window's size.
    std::ifstream png(shot, std::ios::binary);
    // The first 24 bytes of a PNG reach just past the width at offset 16 and the height at offset
    // 20.
    std::array<unsigned char, 24> head{};
    png.read(reinterpret_cast<char*>(head.data()), head.size());
    // A missing file and one shorter than 24 bytes both leave the stream failed.
    ASSERT_TRUE(png) << "no screenshot at " << shot;
    EXPECT_EQ(head[1], 'P');
    // PNG numbers are big-endian: bytes 0, 0, 2, 28 give 2 * 256 + 28 = 540.
    auto be32 = [&](size_t at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);

#ifdef TILECAIRN_READS_PNG
    // Before the hammer and after both moves: the hammered stack's top turns
    // into what lies behind it, and a stack's top appears on the target.
    const fs::path beforeData = dir / "data-before", before = dir / "before.png";
    // The first run spent the hammer and the swipe in its own store, so this one starts from a
    // fresh folder.
    seedStore(beforeData);
    ASSERT_EQ(play(beforeData, before, kBeforeShotAfter), 0) << "see " << dir;
    auto first = testsupport::LoadRgba(before), second = testsupport::LoadRgba(shot);
    ASSERT_TRUE(first && second);
    auto at = [](const SDL_Surface& s, Vector2 p) {
        // Engine points count y up from the bottom and image rows count down from the top: in a
        // picture 960 high, y = 0 is row 959.
        const int x = static_cast<int>(p.x), y = s.h - 1 - static_cast<int>(p.y);
        const auto* px = testsupport::RgbaPixel(s, x, y);
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    auto differs = [](std::array<int, 3> a, std::array<int, 3> b) {
        // The channel differences are summed, so small shifts in shade pass: 20 + 15 + 5 = 40
        // still counts as the same colour, 41 does not.
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
    };
    EXPECT_TRUE(differs(at(*first, plan.hammerTop), at(*second, plan.hammerTop)))
        << "the hammered stack still shows";
    EXPECT_TRUE(differs(at(*first, plan.landingTop), at(*second, plan.landingTop)))
        << "nothing landed on the target cell";
#endif
    // The pictures, logs and stores stay on disk after a failure, or on request through the
    // variable.
    if (!HasFailure() && !std::getenv("TILECAIRN_KEEP_SHOTS")) fs::remove_all(dir);
}

}  // namespace
