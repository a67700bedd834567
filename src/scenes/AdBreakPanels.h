/// @file AdBreakPanels.h
/// The ad-break countdown card and its remove-ads dialog on the level
/// screen, and the handler that runs them.
#pragma once

#include "platform/engine/core/GameObject.h"

class AdBreakHandler;

namespace scenes {

inline constexpr const char* kAdBreakPanelName = "AdBreakPanel";
inline constexpr const char* kAdBreakCountdownName = "AdBreakCountdown";
inline constexpr const char* kAdBreakDialogName = "AdBreakDialog";
inline constexpr const char* kILikeAdsButtonName = "ILikeAdsButton";
inline constexpr const char* kAdBreakRemoveAdsButtonName = "AdBreakRemoveAdsButton";
inline constexpr const char* kAdBreakDialogCloseName = "AdBreakDialogClose";

/// Builds both on `canvas` and the `AdBreakHandler` that drives them.
AdBreakHandler* BuildAdBreak(engine::GameObject* canvas);

}  // namespace scenes
