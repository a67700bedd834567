/// @file ClipRecipesTest.cpp
#include "platform/desktop/ClipRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/ClipSynth.h"

namespace {

// Every clip name the game's sound calls ask for, letter for letter.
constexpr std::string_view kGameClips[] = {
    "Click",
    "Win",
    "Retry",
    "TileDestroy",
    "NewTiles2",
    "TilePlace",
    "Vehicle Action -_2_1",
    "scrollingsfx2",
    "SliderUp",
    "Packs Shuffling",
    "whoosh",
    "Panel Pop",
    "finish",
    "Trumpets 2",
    "LevelFailSound",
    "ClockSound",
    "PowerUps Unlocking",
    "PowerUpsUnlocking",
    "Time Freeze",
    "Magnet PowerUp",
    "CashScattering",
    "CashPick",
    "pop",
    "WifiError",
    "scrolling",
};

// The samples are mono, so one float is one step of the sample rate.
double Seconds(const std::vector<float>& s) {
    return static_cast<double>(s.size()) / desktop::kClipSampleRate;
}

// Takes the absolute value so that a wave swinging mostly below zero still counts as loud; an
// empty clip gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

TEST(ClipRecipes, EveryClipTheGamePlaysIsSynthesisedAudibleAndInRange) {
    const auto names = desktop::ClipNames();
    for (std::string_view name : kGameClips) {
        SCOPED_TRACE(std::string(name));
        // A name can be in the catalogue without a working recipe, or the other way round, so the
        // listing and the synthesis are checked separately.
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        const std::vector<float> clip = desktop::SynthesizeClip(name);
        ASSERT_FALSE(clip.empty());
        // The lower bound catches a clip too faint to notice, and the upper one keeps samples
        // within full scale, beyond which they would clip.
        EXPECT_GT(Peak(clip), 0.3f);
        EXPECT_LE(Peak(clip), 1.0f);
        EXPECT_LT(Seconds(clip), 12.0);
    }
}

TEST(ClipRecipes, ShufflingRunsPastTenSecondsSoALateStartStillSounds) {
    // The shuffling call starts (10 - delay) seconds into the clip.
    EXPECT_GT(Seconds(desktop::SynthesizeClip("Packs Shuffling")), 10.2);
}

TEST(ClipRecipes, BackgroundTuneIsLongAndStartsAndEndsNearSilence) {
    const std::vector<float> tune = desktop::SynthesizeClip(desktop::kBackgroundMusicClip);
    ASSERT_GT(Seconds(tune), 10.0);
    // A first or last sample far from zero would be a sudden jump, heard as a click.
    EXPECT_LT(std::fabs(tune.front()), 0.05f);
    EXPECT_LT(std::fabs(tune.back()), 0.05f);
}

TEST(ClipRecipes, UnknownNameSynthesisesNothing) {
    EXPECT_TRUE(desktop::SynthesizeClip("Kazoo").empty());
}

TEST(ClipSynth, ResamplingAtDoublePitchHalvesTheLength) {
    const std::vector<float> clip = desktop::SynthesizeClip("pop");
    // Integer division: an odd sample count rounds down. Stereo output writes two values for each
    // mono sample, hence twice the size.
    EXPECT_EQ(desktop::Resample(clip, 2.f).size(), clip.size() / 2);
    EXPECT_EQ(desktop::ToStereo16(clip).size(), clip.size() * 2);
}

}  // namespace
