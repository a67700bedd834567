/// @file Easing.cpp
#include "platform/engine/tween/Easing.h"

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr int kFlashStrokes = 3;  // odd, so a flash ends where it was heading

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
// clang-format on

/// t^p to the last bit as the game has always played it (recorded runs hold
/// those bits): a square is t * t, as the optimiser has always made it, a
/// higher power what std::pow gives, which a product of p factors does not
/// match in a fair share of cases. Higher powers are remembered for the
/// arguments seen last: tweens started on the same frame step ask for the
/// same values over and over.
[[gnu::noinline]] float Pow(float t, int p) {
    if (p == 2) return t * t;
    struct Entry {
        std::uint32_t bits = 0;
        int power = 0;  // 0: empty
        float value = 0;
    };
    thread_local std::array<Entry, 1024> remembered{};
    const auto bits = std::bit_cast<std::uint32_t>(t);
    Entry& entry = remembered[((bits * 2654435761u) >> 22) ^ static_cast<std::uint32_t>(p)];
    if (entry.power != p || entry.bits != bits)
        entry = {bits, p, std::pow(t, static_cast<float>(p))};
    return entry.value;
}

/// The power known at compile time: squares (the quads and flashes, most of a
/// frame's eases) inline to their product, higher powers go through Pow.
template <int P>
float PowOf(float t) {
    if constexpr (P == 2) {
        return t * t;
    } else {
        return Pow(t, P);
    }
}

// The power families share one shape: In = t^p, Out mirrors it, InOut joins
// a half-size In and a half-size Out at t = 0.5.
template <int P>
float InPow(float t) {
    return PowOf<P>(t);
}
template <int P>
float OutPow(float t) {
    return 1.f - PowOf<P>(1.f - t);
}
template <int P>
float InOutPow(float t) {
    return t < 0.5f ? PowOf<P>(2.f * t) * 0.5f : 1.f - PowOf<P>(2.f - 2.f * t) * 0.5f;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Strokes(float t) {
    float u = t * kFlashStrokes;
    float k = std::floor(u);
    float f = u - k;
    return static_cast<int>(k) % 2 == 0 ? f : 1.f - f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(kPi * t));
        case Ease::InQuad:
            return InPow<2>(t);
        case Ease::OutQuad:
            return OutPow<2>(t);
        case Ease::InOutQuad:
            return InOutPow<2>(t);
        case Ease::InCubic:
            return InPow<3>(t);
        case Ease::OutCubic:
            return OutPow<3>(t);
        case Ease::InOutCubic:
            return InOutPow<3>(t);
        case Ease::InQuart:
            return InPow<4>(t);
        case Ease::OutQuart:
            return OutPow<4>(t);
        case Ease::InOutQuart:
            return InOutPow<4>(t);
        case Ease::InQuint:
            return InPow<5>(t);
        case Ease::OutQuint:
            return OutPow<5>(t);
        case Ease::InOutQuint:
            return InOutPow<5>(t);
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f)
                            : 1.f - 0.5f * std::exp2(10.f - 20.f * t);
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                            : 0.5f * (1.f + std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)));
        case Ease::InElastic: {
            constexpr float c = 2.f * kPi / 3.f;
            return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.f * kPi / 3.f;
            return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * c) + 1.f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.f * kPi / 4.5f;
            float s = std::sin((20.f * t - 11.125f) * c);
            return t < 0.5f ? -0.5f * std::exp2(20.f * t - 10.f) * s
                            : 0.5f * std::exp2(10.f - 20.f * t) * s + 1.f;
        }
        case Ease::InBack: {
            constexpr float c = kBackOvershoot;
            return (c + 1.f) * t * t * t - c * t * t;
        }
        case Ease::OutBack: {
            constexpr float c = kBackOvershoot;
            float u = t - 1.f;
            return 1.f + (c + 1.f) * u * u * u + c * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackOvershoot * 1.525f;
            if (t < 0.5f) {
                float u = 2.f * t;
                return 0.5f * u * u * ((c + 1.f) * u - c);
            }
            float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((c + 1.f) * u + c) + 2.f);
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                            : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
        case Ease::Flash:
            return Strokes(t);
        case Ease::InFlash:
            return Strokes(InPow<2>(t));
        case Ease::OutFlash:
            return Strokes(OutPow<2>(t));
        case Ease::InOutFlash:
            return Strokes(InOutPow<2>(t));
    }
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Expo and Elastic only approach their ends; pinning them keeps a finished
    // tween exactly on its end value.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{"Linear"};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    char folded[24];
    size_t n = 0;
    for (char ch : name) {
        if (ch == ' ' || ch == '-' || ch == '_') continue;
        if (n == sizeof folded) return std::nullopt;
        folded[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    std::string_view key(folded, n);
    for (size_t i = 0; i < kNames.size(); ++i) {
        std::string_view candidate = kNames[i];
        if (candidate.size() != key.size()) continue;
        bool same = true;
        for (size_t k = 0; k < key.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(candidate[k])) == key[k];
        if (same) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
