/// @file Near.h
/// Vector comparisons for the engine tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/core/Math.h"

namespace testsupport {

/// Each coordinate of `actual` within `eps` of `expected`.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace testsupport
