/// @file ServicesScene.h
/// The services layer's scene objects: the facade's object (with its format
/// managers), the blocking no-connection dialog it raises and the game's
/// rating dialog.
#pragma once

class Corvanta;

namespace scenes {

/// Name of the no-connection dialog's object.
inline constexpr const char* kNoInternetDialogName = "NoInternetDialog";
inline constexpr const char* kNoInternetRetryName = "NoInternetRetryButton";
inline constexpr const char* kNoInternetQuitName = "NoInternetQuitButton";
/// Name of the developer's ads panel's object.
inline constexpr const char* kAdsDevPanelName = "AdsDevPanel";

/// Name of the full-screen backdrop behind app-open ads.
inline constexpr const char* kOpenAdBackdropName = "OpenAdBG";

/// Creates the facade's object (with AddsCalling and the format managers),
/// its dialogs, the app-open backdrop and the developer's ads panel. Switched off (`active` false)
/// the object waits in the splash until switched on; once on, it survives loads.
Corvanta* BuildServicesObjects(bool active);

}  // namespace scenes
