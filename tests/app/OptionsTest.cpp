/// @file OptionsTest.cpp
#include "app/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(OptionsTest, ParsesEveryOptionTheToolsRelyOn) {
    auto r = ParseOptions({"--headless",     "--autoplay",   "--levels", "3",
                           "--seed",         "42",           "--report", "r.json",
                           "--data-dir",     "/tmp/d",       "--dev",    "--screenshot",
                           "s.png",          "--after",      "2.5",      "--fixed-step",
                           "--input-script", "in.txt",       "--lose",   "--sound-report",
                           "sound.txt",      "--trace-text", "CashText", "--trace-text",
                           "LevelText"});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.dev && o.fixedStep && o.seedGiven && o.lose);
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.reportFile, "r.json");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.soundReport, "sound.txt");
    EXPECT_EQ(o.traceTexts, (std::vector<std::string>{"CashText", "LevelText"}));
}

TEST(OptionsTest, ScreenshotsPairWithTheirTimesInEitherOrder) {
    auto r = ParseOptions({"--screenshot", "a.png", "--after", "1", "--after", "2.5",
                           "--screenshot", "b.png", "--screenshot", "c.png", "--after", "4"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& shots = r.options->screenshots;
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].file, "a.png");
    EXPECT_DOUBLE_EQ(shots[0].after, 1);
    EXPECT_EQ(shots[1].file, "b.png");
    EXPECT_DOUBLE_EQ(shots[1].after, 2.5);
    EXPECT_EQ(shots[2].file, "c.png");
    EXPECT_DOUBLE_EQ(shots[2].after, 4);
    EXPECT_EQ(r.options->screenshotFile, "a.png");
}

TEST(OptionsTest, RejectsMalformedValuesWithAReason) {
    for (std::vector<std::string> bad : {std::vector<std::string>{"--levels", "0"},
                                         {"--levels", "x"},
                                         {"--seed"},
                                         {"--after", "-1"},
                                         {"--bogus"},
                                         {"--seed", "12abc"},
                                         {"--sound-report"},
                                         {"--trace-text", ""}}) {
        auto r = ParseOptions(bad);
        EXPECT_FALSE(r.options) << bad[0];
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace app
