/// @file AnalyticsObjects.h
/// The analytics side of the persistent services objects: the ByteBrew
/// helper (switched on by the facade), attribution, the developer event
/// view, the remote-values object and the daily notification.
#pragma once

class Corvanta;

namespace scenes {

/// Builds them next to `facade`'s object; they survive scene loads.
void BuildAnalyticsObjects(Corvanta& facade);

}  // namespace scenes
