/// @file AdTypes.h
/// The banner sizes and positions the ad networks take, as the game names them.
#pragma once

namespace sdk {

/// AdMob banner positions.
enum class AdmobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// An AdMob banner size in density-independent pixels.
struct AdmobAdSize {
    int width = 320;
    int height = 50;
    /// The standard 320 x 50 banner.
    static constexpr AdmobAdSize Banner() { return {320, 50}; }
    static constexpr AdmobAdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdmobAdSize&) const = default;
};

/// MAX banner positions.
enum class MaxBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

}  // namespace sdk
