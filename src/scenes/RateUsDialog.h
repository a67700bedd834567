/// @file RateUsDialog.h
/// The game's rating dialog (portrait and landscape layouts, five stars,
/// "Not Now" / "Submit" and a close button), kept across scene loads with
/// the services; the facade switches it on at the review level.
#pragma once

#include "platform/engine/core/GameObject.h"

namespace scenes {

inline constexpr const char* kRateUsDialogName = "RateUsDialog";
inline constexpr const char* kRateUsPortraitName = "RateUsPortrait";
inline constexpr const char* kRateUsLandscapeName = "RateUsLandscape";
/// Buttons of a layout: "RateUsStar1" … "RateUsStar5", the Not Now / Submit
/// button and the close button (names shared by both layouts).
inline constexpr const char* kRateUsStarPrefix = "RateUsStar";
inline constexpr const char* kRateUsFiveStarsName = "RateUsStar5";
inline constexpr const char* kRateUsNotNowName = "RateUsNotNowButton";
inline constexpr const char* kRateUsCloseName = "RateUsCloseButton";

/// Builds the dialog, switched off.
engine::GameObject* BuildRateUsDialog();

}  // namespace scenes
