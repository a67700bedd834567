/// @file SpriteIconsTest.cpp
#include "platform/desktop/SpriteIcons.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/WindowHaptics.h"

namespace {

using desktop::SpriteKind;

// Words are found in any of the usual spellings, so coinIcon and CoinButton are both coins. A name
// without a known word falls back to Panel, as Tree_03 does. The letters "ad" inside a longer word
// must not count: loading, Shadow and BadgeCircle are not ad signs.
TEST(SpriteIcons, NamesMapToShapesByTheirWords) {
    struct Case {
        const char* sprite;
        SpriteKind kind;
    };
    const Case cases[] = {
        {"", SpriteKind::Plain},
        {"Panel", SpriteKind::Panel},
        {"PopupBackground", SpriteKind::Panel},
        {"Tree_03", SpriteKind::Panel},
        {"coinIcon", SpriteKind::Coin},
        {"CoinButton", SpriteKind::Coin},
        {"Hexagon", SpriteKind::Hexagon},
        {"star_gold", SpriteKind::Star},
        {"Lock", SpriteKind::Lock},
        {"HammerPowerUp", SpriteKind::Hammer},
        {"swipe", SpriteKind::Swipe},
        {"ResetIcon", SpriteKind::Reset},
        {"btnSettings", SpriteKind::Gear},
        {"AdSign", SpriteKind::AdSign},
        {"NoAds", SpriteKind::AdSign},
        {"Shadow", SpriteKind::Shadow},
        {"ArrowLeft", SpriteKind::Arrow},
        {"TutorialHand", SpriteKind::Hand},
        {"BadgeCircle", SpriteKind::Circle},
        {"loading", SpriteKind::Panel},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::ClassifySprite(c.sprite), c.kind) << c.sprite;
    // Angles in degrees: left is 180, and a name that gives no such side is 0.
    EXPECT_FLOAT_EQ(desktop::ArrowDirection("ArrowLeft"), 180);
    EXPECT_FLOAT_EQ(desktop::ArrowDirection("next_arrow"), 0);
}

TEST(Letterbox, KeepsThePortraitShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        desktop::ViewportRect expected;
    };
    // The shape is 540:960. A 1080 x 960 window is limited by its height and leaves (1080 - 540) /
    // 2 = 270 at each side; 540 x 1200 leaves (1200 - 960) / 2 = 120 above and below. In a 1 x 1
    // window the width would be 0.56, yet it must not become 0.
    const Case cases[] = {{540, 960, {0, 0, 540, 960}},
                          {1080, 960, {270, 0, 540, 960}},
                          {540, 1200, {0, 120, 540, 960}},
                          {1, 1, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        const desktop::ViewportRect r = desktop::LetterboxViewport(c.w, c.h);
        EXPECT_TRUE(r.x == c.expected.x && r.y == c.expected.y && r.w == c.expected.w &&
                    r.h == c.expected.h)
            << c.w << "x" << c.h << " -> " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(WindowHaptics, LogsEachRequestAndTheGlowFadesOut) {
    // The default amplitude is left out of the line; any other, such as 120 below, is named.
    EXPECT_EQ(desktop::VibrationLogLine(50, engine::kDefaultVibrationAmplitude), "Vibrate: 50 ms");
    EXPECT_EQ(desktop::VibrationLogLine(30, 120), "Vibrate: 30 ms at amplitude 120");
    desktop::WindowHaptics haptics;
    EXPECT_EQ(haptics.Strength(SDL_GetTicks64()), 0.f);
    haptics.Vibrate(50, engine::kDefaultVibrationAmplitude);
    // Taken after the request, so adding kMinVisibleMs + 1 is sure to lie past the end of the
    // glow, with no need to sleep.
    const Uint64 now = SDL_GetTicks64();
    EXPECT_GT(haptics.Strength(now), 0.5f);
    EXPECT_EQ(haptics.Strength(now + desktop::WindowHaptics::kMinVisibleMs + 1), 0.f);
}

}  // namespace
