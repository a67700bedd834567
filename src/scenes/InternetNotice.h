/// @file InternetNotice.h
/// The game's own connectivity notice and the old clip player that sounds
/// its alert; both survive scene loads, and building them again changes nothing.
#pragma once

namespace scenes {

inline constexpr const char* kInternetManagerName = "InternetManager";
inline constexpr const char* kNoInternetNoticeName = "NoInternetNotice";

/// Builds `InternetManager` with its panel (and `AudioManagerOld` when there is none).
void BuildInternetNotice();

}  // namespace scenes
