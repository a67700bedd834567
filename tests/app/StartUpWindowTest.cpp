/// @file StartUpWindowTest.cpp
/// The real executable starting in its window under Xvfb. The first session
/// shows the splash counting up and a consent form that an input script
/// answers, and goes on to the menu; the second shows the launch app-open
/// test ad, which the script closes, and a focus off / on pair half a
/// minute later brings a resume ad.
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "support/AppProcess.h"
#include "support/Screenshots.h"
#include "support/WindowChecks.h"
#include "support/WindowProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

using testsupport::kWindowHeight;
using testsupport::kWindowWidth;

/// A screenshot's pixels, read with the origin at the top left.
class Shot {
public:
    explicit Shot(const fs::path& path) : surface_(testsupport::LoadRgba(path)) {}
    bool ok() const {
        return surface_ && surface_->w == kWindowWidth && surface_->h == kWindowHeight;
    }
    SDL_Color At(int x, int y) const {
        const Uint8* p = testsupport::RgbaPixel(*surface_, x, y);
        return {p[0], p[1], p[2], 255};
    }

private:
    testsupport::RgbaSurface surface_;
};

bool Near(SDL_Color a, SDL_Color b, int tolerance = 16) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Rgb(SDL_Color c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")";
}

/// How many of a grid of points over the whole picture show `colour`, out of 100.
int CoveredBy(const Shot& shot, SDL_Color colour) {
    int covered = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) covered += Near(shot.At(27 + 54 * i, 48 + 96 * j), colour, 6);
    return covered;
}

/// Where the log holds `text` (npos when it does not).
size_t Find(const std::string& log, const std::string& text, size_t from = 0) {
    return log.find(text, from);
}

// The splash's progress bar spans x 70..470 at y 740..760 of the window.
constexpr int kBarY = 750, kBarStartX = 90, kBarEndX = 450;
// The consent form's "Consent" button and the test ad's page and close button.
constexpr int kConsentX = 140, kConsentY = 570;
constexpr SDL_Color kConsentBlue{41, 115, 230, 255};
constexpr SDL_Color kTestAdPage{20, 23, 31, 255};
// Canvas units for the script (1080 x 1920, origin bottom left).
constexpr const char* kConsentTap = "540 780";
constexpr const char* kCloseTap = "970 1820";

class StartUpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() / ("tilecairn-startup-window-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data" / "server");
        // The consent stand-in asks for its form on this device.
        std::ofstream(dir_ / "data" / "server" / "stand-ins.json")
            << R"({"consent":{"formRequired":true}})"
            << "\n";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure() && !std::getenv("TILECAIRN_KEEP_SHOTS"))
            fs::remove_all(dir_, ec);
    }

    /// One session in the window with `script`, taking `shots` (name, game
    /// time) as dir_/NAME.png; returns its log.
    std::string RunSession(const std::string& name, const std::string& script,
                           const std::vector<std::pair<std::string, double>>& shots) {
        std::ofstream(dir_ / (name + ".script")) << script;
        auto display = desktop::VirtualDisplay::Start();
        EXPECT_TRUE(display) << "Xvfb did not start";
        if (!display) return {};
        std::vector<std::string> args = {TILECAIRN_EXE,
                                         "--data-dir",
                                         (dir_ / "data").string(),
                                         "--seed",
                                         "3",
                                         "--fixed-step",
                                         "--unpaced",
                                         "--input-script",
                                         (dir_ / (name + ".script")).string()};
        for (const auto& [shot, at] : shots) {
            args.push_back("--screenshot");
            args.push_back((dir_ / (shot + ".png")).string());
            args.push_back("--after");
            args.push_back(std::to_string(at));
        }
        const fs::path log = dir_ / (name + ".log");
        EXPECT_EQ(testsupport::RunWindowProgram(args, display->name(), 120, log), 0)
            << "the window run failed; its log is in " << log;
        return testsupport::ReadFile(log);
    }

    fs::path dir_;
};

TEST_F(StartUpWindowTest, SplashConsentLaunchAdAndResumeAdOnScreen) {
    // First session: the splash counts, then the consent form is answered.
    const std::string first = RunSession(
        "first", std::string("4.5 down ") + kConsentTap + "\n4.55 up " + kConsentTap + "\n",
        {{"counting", 1.5}, {"counted", 2.6}, {"consent", 4.2}, {"answered", 10.5}});
    ASSERT_FALSE(HasFatalFailure());
    const Shot counting(dir_ / "counting.png"), counted(dir_ / "counted.png"),
        consent(dir_ / "consent.png"), answered(dir_ / "answered.png");
    ASSERT_TRUE(counting.ok() && counted.ok() && consent.ok() && answered.ok())
        << "screenshots missing or not 540 x 960 in " << dir_;

    // Mid-count the bar is filled at its start and not yet at its end; a
    // moment later it is filled to the end.
    const SDL_Color filled = counting.At(kBarStartX, kBarY);
    EXPECT_TRUE(Near(counted.At(kBarStartX, kBarY), filled)) << Rgb(counted.At(kBarStartX, kBarY));
    EXPECT_FALSE(Near(counting.At(kBarEndX, kBarY), filled, 40))
        << "the bar is full at 1.5 s: " << Rgb(counting.At(kBarEndX, kBarY));
    EXPECT_TRUE(Near(counted.At(kBarEndX, kBarY), filled))
        << "the bar is not full at 2.6 s: " << Rgb(counted.At(kBarEndX, kBarY));

    // The form's button, tapped by the script; the answer is stored and the
    // menu loads after it, with the form gone.
    EXPECT_TRUE(Near(consent.At(kConsentX, kConsentY), kConsentBlue))
        << "no Consent button: " << Rgb(consent.At(kConsentX, kConsentY));
    EXPECT_FALSE(Near(answered.At(kConsentX, kConsentY), kConsentBlue)) << "the form stayed";
    const size_t given = Find(first, "Consent: given");
    ASSERT_NE(given, std::string::npos) << first;
    EXPECT_NE(Find(first, "Scene loaded: MainMenu", given), std::string::npos) << first;
    EXPECT_EQ(testsupport::ReadFile(dir_ / "data" / "server" / "consent.json"),
              "{\"canRequestAds\":true}\n");
    EXPECT_EQ(Find(first, "Test ad shown"), std::string::npos) << "no launch ad in a first session";

    // Second session: the launch ad covers the menu until the script closes
    // it; 31 s later the game loses and regains the foreground.
    const std::string second = RunSession("second",
                                          std::string("6.5 down ") + kCloseTap + "\n6.55 up " +
                                              kCloseTap + "\n37.55 focus off\n37.6 focus on\n",
                                          {{"launch-ad", 6}, {"closed", 7.5}, {"resume-ad", 38.5}});
    ASSERT_FALSE(HasFatalFailure());
    const Shot launchAd(dir_ / "launch-ad.png"), closed(dir_ / "closed.png"),
        resumeAd(dir_ / "resume-ad.png");
    ASSERT_TRUE(launchAd.ok() && closed.ok() && resumeAd.ok()) << "screenshots missing in " << dir_;
    const size_t menu = Find(second, "Scene loaded: MainMenu");
    const size_t shown = Find(second, "Test ad shown: TEST AD");
    ASSERT_NE(menu, std::string::npos) << second;
    ASSERT_NE(shown, std::string::npos) << second;
    EXPECT_LT(menu, shown) << "the launch ad shows over the menu";
    EXPECT_GE(CoveredBy(launchAd, kTestAdPage), 90) << "the launch ad does not cover the screen";
    EXPECT_LE(CoveredBy(closed, kTestAdPage), 10) << "the launch ad stayed after its close";
    const size_t closedAt = Find(second, "Test ad closed", shown);
    ASSERT_NE(closedAt, std::string::npos) << second;
    // The next ad is the resume ad the focus pair asked for, after the
    // picture without the launch ad was taken.
    const size_t later =
        Find(second, "Screenshot saved: " + (dir_ / "closed.png").string(), closedAt);
    ASSERT_NE(later, std::string::npos) << second;
    const size_t resume = Find(second, "Showing OpenAd on State Changed.", later);
    ASSERT_NE(resume, std::string::npos) << second;
    EXPECT_NE(Find(second, "Test ad shown: TEST AD \u2014 AdMob app-open", resume),
              std::string::npos)
        << second;
    EXPECT_GE(CoveredBy(resumeAd, kTestAdPage), 80) << "no resume ad on screen";
}

}  // namespace

#endif
