/// @file WindowPanelsTest.cpp
/// The real executable in its window under Xvfb, played from a short input
/// script on a timed level 1: the developer key starts the clock, the pause
/// panel opens, switches the music off and resumes, opens again, and the
/// clock runs out. Screenshots show both pauses and the board between; the
/// sound report shows the clock's warning once and the music silent after
/// it was switched off; the fail panel reads " OUT OF TIME".
#if __has_include(<SDL_image.h>)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/VirtualDisplay.h"
#include "support/WindowChecks.h"
#include "support/WindowProcess.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Png;

using testsupport::kChannelTolerance;
/// Canvas units: the top bar's pause button, and the pause card's buttons.
constexpr const char* kScript = R"(# canvas
6.5 key C
7.0 down 1000 1850
7.02 up 1000 1850
8.0 down 540 660
8.02 up 540 660
8.5 down 540 1120
8.52 up 540 1120
10.0 down 1000 1850
10.02 up 1000 1850
11.0 down 540 1120
11.02 up 540 1120
)";
/// Game seconds of the shots: the first pause, the board after resuming,
/// the second pause, the fail panel.
constexpr double kPause1 = 7.8, kResumed = 9.6, kPause2 = 10.8, kFailed = 19.5;
/// A spot of the pause card beside its buttons, in window pixels (origin
/// bottom left): the card's own colour whenever the panel is open.
constexpr float kCardX = 100, kCardY = 560;

bool IsCardColour(const SDL_Color& c) {
    // The card: rgb(41, 48, 82) (0.16, 0.19, 0.32).
    return std::abs(c.r - 41) <= kChannelTolerance && std::abs(c.g - 48) <= kChannelTolerance &&
           std::abs(c.b - 82) <= kChannelTolerance;
}

TEST(WindowPanelsTest, PauseTwiceSwitchMusicOffAndRunOutOfTime) {
    if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path dir =
        fs::temp_directory_path() / ("tilecairn-window-panels-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    testsupport::StoreLevel(data, 1);
    fs::create_directories(data / "server" / "bytebrew");
    // Level 1 with eight seconds on its clock and a goal no one reaches in time.
    std::ofstream(data / "server" / "bytebrew" / "LevelData")
        << R"({"levelsData":[{"time":8,"target":400}]})";
    std::ofstream(dir / "panels.script") << kScript;

    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    std::vector<std::string> args = {TILECAIRN_EXE,
                                     "--start-scene",
                                     "Game",
                                     "--data-dir",
                                     data.string(),
                                     "--seed",
                                     "3",
                                     "--dev",
                                     "--fixed-step",
                                     "--unpaced",
                                     "--input-script",
                                     (dir / "panels.script").string(),
                                     "--sound-report",
                                     (dir / "sound.txt").string(),
                                     "--trace-text",
                                     "LevelFailReason"};
    for (const auto& [name, at] : {std::pair{"pause1", kPause1}, std::pair{"resumed", kResumed},
                                   std::pair{"pause2", kPause2}, std::pair{"failed", kFailed}}) {
        args.push_back("--screenshot");
        args.push_back((dir / (std::string(name) + ".png")).string());
        args.push_back("--after");
        args.push_back(std::to_string(at));
    }
    ASSERT_EQ(testsupport::RunWindowProgram(args, display->name(), 110, dir / "window.log"), 0)
        << "the window run failed; see " << (dir / "window.log");
    const std::string log = testsupport::ReadFile(dir / "window.log");

    const Png pause1(dir / "pause1.png"), resumed(dir / "resumed.png"), pause2(dir / "pause2.png"),
        failed(dir / "failed.png");
    for (const Png* shot : {&pause1, &resumed, &pause2, &failed}) ASSERT_TRUE(shot->ok());
    EXPECT_TRUE(IsCardColour(pause1.At(kCardX, kCardY))) << "the first pause shows its card";
    EXPECT_FALSE(IsCardColour(resumed.At(kCardX, kCardY))) << "resumed: the card is gone";
    EXPECT_TRUE(IsCardColour(pause2.At(kCardX, kCardY))) << "the second pause shows it again";

    // The clock warned once and the level failed for lack of time.
    const auto heard = testsupport::ReadSoundReport(dir / "sound.txt");
    ASSERT_TRUE(heard.count("ClockSound")) << testsupport::ReadFile(dir / "sound.txt");
    EXPECT_EQ(heard.at("ClockSound").plays, 1);
    EXPECT_GT(heard.at("ClockSound").seconds, 0.02) << "played but not heard";
    const auto reasons = testsupport::TracedTexts(log, "LevelFailReason");
    ASSERT_FALSE(reasons.empty()) << log;
    EXPECT_EQ(reasons.back().second, " OUT OF TIME");

    // The music played until 8 s of a run of 19.5, then nothing of it was
    // heard: well under the share of the run it would fill playing on.
    ASSERT_TRUE(heard.count("BackgroundMusic")) << testsupport::ReadFile(dir / "sound.txt");
    const double music = heard.at("BackgroundMusic").seconds;
    std::ifstream report(dir / "sound.txt");
    std::string line;
    double output = 0;
    while (std::getline(report, line))
        if (line.rfind("# output\t", 0) == 0) output = std::stod(line.substr(9));
    ASSERT_GT(output, 0);
    EXPECT_GT(music, 0.02) << "the music played before it was switched off";
    EXPECT_LT(music / output, 0.75) << "music " << music << " s of " << output << " s";
    if (!::testing::Test::HasFailure() && !std::getenv("TILECAIRN_KEEP_SHOTS")) fs::remove_all(dir);
}

}  // namespace

#endif
