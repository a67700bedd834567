/// @file OptionsTest.cpp
#include "app/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Checks the command line in two stages. ParseOptions turns the words into a result that holds
// either options or an error text, and refuses bad values and repeated options. RefusedCombination
// then looks at options that parsed well and returns a reason when they make no sense together, or
// an empty string when they do. The second stage is told whether a display exists, so the tests
// need none.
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
    // seedGiven is kept apart from seed, so a seed given by the user can be told from a default,
    // whatever its number.
    EXPECT_TRUE(o.headless && o.autoplay && o.dev && o.fixedStep && o.seedGiven && o.lose);
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.reportFile, "r.json");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.soundReport, "sound.txt");
    // A repeated --trace-text adds to the list, in the order given.
    EXPECT_EQ(o.traceTexts, (std::vector<std::string>{"CashText", "LevelText"}));
}

// The n-th --screenshot goes with the n-th --after, however they are interleaved. The files a, b,
// c and the times 1, 2.5, 4 give a at 1, b at 2.5 and c at 4, although 2.5 comes before b on the
// line.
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
    // The single-picture field holds the first picture, not the last.
    EXPECT_EQ(r.options->screenshotFile, "a.png");
}

TEST(OptionsTest, RejectsMalformedValuesWithAReason) {
    // The first entry spells out its type so that the element type of the list can be deduced; the
    // plain braces after it convert to that type. The rows cover a value below the minimum, a
    // missing value, an unknown option, trailing letters and an empty text.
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

TEST(OptionsTest, AnOptionMeantOnceIsRefusedTheSecondTime) {
    // The last row puts another option between the two, so comparing neighbouring words would not
    // be enough. Each row must start with its repeated option, because the expected error is built
    // from twice[0].
    for (std::vector<std::string> twice : {std::vector<std::string>{"--headless", "--headless"},
                                           {"--data-dir", "a", "--data-dir", "b"},
                                           {"--levels", "2", "--autoplay", "--levels", "3"}}) {
        const auto r = ParseOptions(twice);
        EXPECT_FALSE(r.options) << twice[0];
        EXPECT_EQ(r.error, twice[0] + " is given twice");
    }
    // Labels to trace and pictures to take may come again and again.
    EXPECT_TRUE(ParseOptions({"--trace-text", "A", "--trace-text", "B"}).options);
    EXPECT_TRUE(
        ParseOptions({"--screenshot", "a", "--after", "1", "--screenshot", "b", "--after", "2"})
            .options);
}

TEST(OptionsTest, CombinationsARunWouldIgnoreAreRefused) {
    struct Case {
        std::vector<std::string> args;
        // Handed to RefusedCombination as its second argument, in place of looking at the real
        // environment.
        bool display;
        const char* refused;  ///< a fragment of the reason; null: accepted
    };
    const Case cases[] = {
        {{"--autoplay", "--levels", "2", "--lose", "--report", "r"}, false, nullptr},
        {{"--autoplay", "--screenshot", "a.png", "--after", "3"}, true, nullptr},
        {{"--autoplay", "--unpaced", "--sound-report", "s"}, true, nullptr},
        {{"--fixed-step", "--unpaced", "--input-script", "i"}, true, nullptr},
        {{"--headless", "--seconds", "2", "--trace-text", "CashText"}, false, nullptr},
        {{"--prefs-dump", "--data-dir", "d"}, false, nullptr},
        {{"--record-script", "s"}, true, "--record-script is for the bot"},
        {{"--autoplay", "--input-script", "i"}, true, "the bot makes its own input"},
        {{"--autoplay", "--seconds", "5"}, false, "the bot plays --levels"},
        {{"--seconds", "5"}, true, "--seconds times a headless run"},
        {{"--unpaced"}, true, "--unpaced needs --fixed-step"},
        {{"--headless", "--unpaced"}, false, "a headless run is never paced"},
        {{"--headless", "--sound-report", "s"}, true, "cannot be used with --headless"},
        {{"--headless", "--autoplay", "--trace-text", "CashText"}, true, "it prints no log"},
        {{"--prefs-dump", "--seed", "3"}, false, "it takes no option but --data-dir"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseOptions(c.args);
        // Every row must parse, the refused ones included: a bad combination is not a parse error.
        // A failure here ends the whole test, as parsed.options is dereferenced next.
        ASSERT_TRUE(parsed.options) << parsed.error;
        const std::string reason = RefusedCombination(*parsed.options, c.display);
        // An accepted row needs at least two words, since its message prints args[1]. A refused
        // row may have one, such as --unpaced, and prints only args[0].
        if (!c.refused)
            EXPECT_EQ(reason, "") << c.args[0] << " " << c.args[1];
        else
            EXPECT_NE(reason.find(c.refused), std::string::npos)
                << c.args[0] << " -> '" << reason << "'";
    }
}

}  // namespace
}  // namespace app
