/// @file EasingTest.cpp
/// Easing curves: exact end points, the shapes of each family, names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/tween/Easing.h"

namespace engine {
namespace {

// Checks the easing curves through Evaluate, and their names through the lookup. Rows of three
// related curves let one loop test what holds across families: Out is In turned about the centre,
// and InOut is symmetric about (0.5, 0.5). Known values then pin single formulas, and the power
// curves are compared bit for bit with a plain calculation. Index and name checks guard the order
// that stored data relies on.
struct Family {
    Ease in, out, inOut;
    bool inOutJoinsHalves;  ///< InOut = In and Out squeezed into halves (all but Back and Elastic)
};

// Field order decides which curves are compared, so a new row must keep in, out, inOut. Linear and
// Flash have no such trio and so no row.
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactlyAndContinuously) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
        // The formula itself must meet its ends, not only the clamp.
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.f, 5e-3f);
        // The tolerance has to let steep curves through: InCirc, 1 - sqrt(1 - t * t), is still
        // about 0.0014 short of 1 here.
        EXPECT_NEAR(Evaluate(ease, 1.f - 1e-6f), 1.f, 5e-3f);
    }
}

TEST(EasingTest, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(std::string(EaseName(f.in)));
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        for (float t = 0.05f; t < 1.f; t += 0.05f) {
            EXPECT_NEAR(Evaluate(f.out, t), 1.f - Evaluate(f.in, 1.f - t), 1e-4f) << t;
            EXPECT_NEAR(Evaluate(f.inOut, 1.f - t), 1.f - Evaluate(f.inOut, t), 1e-4f) << t;
            if (f.inOutJoinsHalves && t < 0.5f) {
                // Only the first half is checked, as the symmetry check above covers the rest. For
                // the quad family at t = 0.25 this is 0.5 * In(0.5) = 0.125.
                EXPECT_NEAR(Evaluate(f.inOut, t), 0.5f * Evaluate(f.in, 2.f * t), 1e-4f) << t;
            }
        }
    }
}

/// t^p as the game's power curves have always worked it out: a square as one
/// product, higher powers through std::pow (kept out of the optimiser's reach).
[[gnu::noinline]] float PowerAsEver(float t, float p) {
    // The volatile read hides the exponent, so the compiler cannot turn std::pow for a known power
    // into multiplications that round differently.
    volatile float power = p;
    return p == 2 ? t * t : std::pow(t, static_cast<float>(power));
}

TEST(EasingTest, PowerCurvesKeepTheirLastBitsWhateverWasAskedBefore) {
    struct Family {
        Ease in, out, inOut;
        float p;
    };
    const Family families[] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, 2},
                               {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, 3},
                               {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, 4},
                               {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, 5}};
    // Twice over, the families interleaved, so remembered values meet other powers.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 1; k < 4000; ++k) {
            // k runs from 1 to 3999, so t never meets the clamped ends. The second pass shifts t
            // by about 1e-7, a close but different float, for which a value remembered from the
            // first pass could have the wrong last bits.
            const float t = static_cast<float>(k) / 4000.f + static_cast<float>(pass) * 1e-7f;
            for (const Family& f : families) {
                EXPECT_EQ(Evaluate(f.in, t), PowerAsEver(t, f.p)) << t;
                EXPECT_EQ(Evaluate(f.out, t), 1.f - PowerAsEver(1.f - t, f.p)) << t;
                // Doubling and halving lose no bits here, so an exact match is fair. For power 2,
                // t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
                const float inOut = t < 0.5f ? PowerAsEver(2.f * t, f.p) * 0.5f
                                             : 1.f - PowerAsEver(2.f - 2.f * t, f.p) * 0.5f;
                EXPECT_EQ(Evaluate(f.inOut, t), inOut) << t;
            }
        }
    }
}

TEST(EasingTest, KnownValuesAndOvershoots) {
    struct Case {
        Ease ease;
        float t, value;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},   {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::Flash, 1.f / 3.f, 1.f},     {Ease::Flash, 2.f / 3.f, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    // Only the progress is clamped, not the result: these curves pass their ends on the way and
    // must not be cut to 0..1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);
    EXPECT_LT(Evaluate(Ease::InElastic, 0.9f), 0.f);
}

TEST(EasingTest, NamesRoundTripAndLookupIsForgivingButTyped) {
    ASSERT_EQ(kEaseCount, 35);
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // Two eases sharing a name would fail here, since one name can give back only one ease.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    // Scene data stores eases as indices in this order; 29 is its default.
    EXPECT_EQ(static_cast<Ease>(29), Ease::OutBounce);
    EXPECT_EQ(static_cast<Ease>(31), Ease::Flash);
    EXPECT_EQ(EaseFromName("out-back"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("IN_OUT_SINE"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("in out expo"), Ease::InOutExpo);
    // Case and separators are ignored, but the whole name must match: starting with a valid one is
    // not enough.
    EXPECT_EQ(EaseFromName("OutBackwards"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
    EXPECT_EQ(EaseFromName("a name far longer than any curve name at all"), std::nullopt);
}

}  // namespace
}  // namespace engine
