/// @file PurchaseObjects.h
/// The purchaser that outlives every scene, with its product list and its
/// thank-you dialog.
#pragma once

#include <string_view>

class InAppPurchaser;

namespace scenes {

inline constexpr std::string_view kAckDialogName = "AckDialog";
inline constexpr std::string_view kAckTextName = "AckText";
inline constexpr std::string_view kAckOkButtonName = "AckOkButton";

/// Creates the purchaser (once per run) and its dialog; both survive loads.
InAppPurchaser* BuildPurchaseObjects();

}  // namespace scenes
