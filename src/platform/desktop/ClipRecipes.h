/// @file ClipRecipes.h
/// The game's sound clips, each a small synthesis recipe keyed by the exact
/// clip name the game plays.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace desktop {

inline constexpr int kClipSampleRate = 44100;

/// The looping background tune.
inline constexpr std::string_view kBackgroundMusicClip = "BackgroundMusic";

/// Every clip name a recipe exists for, in catalogue order.
std::span<const std::string_view> ClipNames();

/// Synthesises the clip (mono, kClipSampleRate); empty for an unknown name.
std::vector<float> SynthesizeClip(std::string_view name);

}  // namespace desktop
