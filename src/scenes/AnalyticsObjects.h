/// @file AnalyticsObjects.h
/// The analytics side of the persistent services objects: the ByteBrew
/// helper (switched on by the facade), attribution, the developer event
/// view, the remote-values object and the daily notification.
#pragma once

class Corvanta;
namespace engine {
class GameObject;
}

namespace scenes {

/// Builds them next to `facade`'s object; they survive scene loads. The
/// remote-values object is returned; built switched off (`remoteValuesOn`
/// false) it waits for the splash to switch it on.
engine::GameObject* BuildAnalyticsObjects(Corvanta& facade, bool remoteValuesOn = true);

}  // namespace scenes
