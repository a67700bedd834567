/// @file ColourVision.h
/// How a picture looks to a person with deuteranopia (the full-severity
/// simulation of Machado, Oliveira and Fernandes, on linear light), and the
/// CIE lightness a colour has, for the colour-blind tests.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace testsupport {

inline float LinearLight(float srgb) {
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}
inline float Srgb(float linear) {
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

/// CIE L* (0 … 100) of a linear-light colour.
inline float Lightness(const std::array<float, 3>& linear) {
    const float y = 0.2126f * linear[0] + 0.7152f * linear[1] + 0.0722f * linear[2];
    const float f = y > 0.008856f ? std::cbrt(y) : 7.787f * y + 16.f / 116.f;
    return 116.f * f - 16.f;
}

/// A pixel as a deuteranope sees it, in linear light.
inline std::array<float, 3> Deuteranope(SDL_Color p) {
    static constexpr float m[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                      {0.280085f, 0.672501f, 0.047413f},
                                      {-0.011820f, 0.042940f, 0.968881f}};
    const float in[3] = {LinearLight(p.r / 255.f), LinearLight(p.g / 255.f),
                         LinearLight(p.b / 255.f)};
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] =
            std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.f, 1.f);
    return out;
}

/// The same as an sRGB pixel, to write a picture of it.
inline SDL_Color DeuteranopePixel(SDL_Color p) {
    const std::array<float, 3> d = Deuteranope(p);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Srgb(v) * 255.f)); };
    return {byte(d[0]), byte(d[1]), byte(d[2]), p.a};
}

/// What a deuteranope sees as the lightness of a pixel.
inline float DeuteranopeLightness(SDL_Color p) {
    return Lightness(Deuteranope(p));
}

}  // namespace testsupport
