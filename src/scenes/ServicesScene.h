/// @file ServicesScene.h
/// The services layer's scene objects: the facade's object (with its format
/// managers) and the blocking no-connection dialog it raises.
#pragma once

class Corvanta;

namespace scenes {

/// Name of the no-connection dialog's object.
inline constexpr const char* kNoInternetDialogName = "NoInternetDialog";
/// Name of the developer's ads panel's object.
inline constexpr const char* kAdsDevPanelName = "AdsDevPanel";

/// Creates the facade's object, its dialog and the developer's ads panel,
/// all surviving scene loads.
Corvanta* BuildServicesObjects();

}  // namespace scenes
