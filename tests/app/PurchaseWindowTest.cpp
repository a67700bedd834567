/// @file PurchaseWindowTest.cpp
/// Buying a cash pack in the real window under Xvfb: the menu's shop, the
/// store's sheet tapped by the replayed script, the thank-you dialog on
/// screen and the cash counter counting up to the new balance.
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuTapPoints.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"
#include "support/Screenshots.h"
#include "support/WindowChecks.h"
#include "support/WindowProcess.h"

namespace fs = std::filesystem;

namespace {

using testsupport::kWindowHeight;
using testsupport::kWindowWidth;

TEST(PurchaseWindowTest, ACashPackBoughtThroughTheSheetShowsThanksAndCountsTheCashUp) {
    if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path dir =
        fs::temp_directory_path() / ("tilecairn-purchase-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto opened = engine::SqlitePreferenceStore::Open(dir / "prefs.sqlite");
        ASSERT_TRUE(opened.ok()) << opened.message;
        opened.store->SetInt("_clevel", 3);
        opened.store->SetInt("Cash", 250);
        // Today's daily bonus is taken, so no pop-up covers the menu.
        opened.store->SetInt("DAILY_BONUS_DONT_SHOW_AGAIN", 0);
    }
    const testsupport::MenuTapPoints taps = testsupport::FindMenuTapPoints();
    const engine::Vector2 points[] = {taps.shop, taps.coins1000, taps.sheetBuy};
    const fs::path script = dir / "buy.script";
    {
        std::ofstream out(script);
        // The shop's panel slides in over half a second; the sheet comes at once.
        const double times[] = {1.0, 2.0, 2.6};
        for (size_t i = 0; i < 3; ++i)
            out << times[i] << " down " << points[i].x << " " << points[i].y << "\n"
                << times[i] + 0.05 << " up " << points[i].x << " " << points[i].y << "\n";
    }
    const fs::path shot = dir / "thanks.png";
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display);
    const int status = testsupport::RunWindowProgram(
        {TILECAIRN_EXE, "--start-scene", "MainMenu", "--data-dir", dir.string(), "--seed", "5",
         "--fixed-step", "--unpaced", "--input-script", script.string(), "--trace-text", "CashText",
         "--trace-text", "AckText", "--screenshot", shot.string(), "--after", "4.2"},
        display->name(), 120, dir / "window.log");
    const std::string log = testsupport::ReadFile(dir / "window.log");
    ASSERT_EQ(status, 0) << log;

    // The counter passes through values between the old and the new balance.
    std::vector<int> shown;
    const std::regex trace(R"re(Trace: CashText "(\d+)" at)re");
    for (std::sregex_iterator it(log.begin(), log.end(), trace), end; it != end; ++it)
        shown.push_back(std::stoi((*it)[1]));
    ASSERT_FALSE(shown.empty()) << log;
    EXPECT_EQ(shown.back(), 1250) << log;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 250 && v < 1250; }),
              3)
        << "counted up, not jumped";
    EXPECT_NE(log.find("Trace: AckText \"Congratulations ! The Product 1000 Cash  is Successfully "
                       "Purchased.\""),
              std::string::npos)
        << log;

    // The thank-you dialog's card fills the middle of the screen.
    const testsupport::RgbaSurface surface = testsupport::LoadRgba(shot);
    ASSERT_TRUE(surface && surface->w == kWindowWidth && surface->h == kWindowHeight);
    // Canvas (140, 710) is inside the card, clear of its texts and button.
    const int x = 70, y = kWindowHeight - 1 - 355;
    const Uint8* p = testsupport::RgbaPixel(*surface, x, y);
    EXPECT_NEAR(p[0], 41, 16);
    EXPECT_NEAR(p[1], 48, 16);
    EXPECT_NEAR(p[2], 82, 16);
    if (!HasFailure())
        fs::remove_all(dir);
    else
        std::fprintf(stderr, "kept %s\n", dir.c_str());
}

}  // namespace

#endif
