/// @file Easing.h
/// The standard easing curves, by enum and by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Easing curves. The first 32 entries are in the order scene data indexes
/// them (Linear = 0 … InOutBounce = 30, Flash = 31), so an ease stored as an
/// integer converts with a static_cast after a range check.
// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Flashes run to the end, back to the start and to the end again (three
    // strokes); the In/Out variants accelerate or settle the whole run.
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

/// Number of curves in Ease.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

/// Eased progress for linear progress `t`. `t` is clamped to [0, 1]; every
/// curve returns exactly 0 at 0 and exactly 1 at 1 (Back and Elastic leave
/// [0, 1] in between).
float Evaluate(Ease ease, float t);

/// The curve's name as written in code and scene data ("InOutSine").
std::string_view EaseName(Ease ease);

/// Looks a curve up by name. Case, spaces, '-' and '_' are ignored, so
/// "OutBack", "outback" and "out-back" all match; unknown names give nullopt.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
