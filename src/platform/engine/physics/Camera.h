/// @file Camera.h
/// The camera component: how the world maps onto the screen and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Physics.h"

namespace engine {

inline constexpr const char* kMainCameraTag = "MainCamera";

/// Looks along its object's +z with +y up (left-handed, like the world); the
/// object's scale is ignored. The aspect ratio comes from Screen (or the
/// target texture). Screen
/// points are pixels with the origin at the bottom left, y up; their z is the
/// depth along the view direction in world units.
class Camera final : public Component {
public:
    bool orthographic = false;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    /// Half the height of the view in world units (orthographic).
    float orthographicSize = 5.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    /// Layers this camera draws, one bit per layer (all by default).
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Name of a render texture (RenderTextures) to draw into instead of the
    /// screen; such a camera is never the main camera and its screen points
    /// are the texture's pixels.
    std::string targetTexture;

    Camera();
    ~Camera() override;
    void Awake() override;
    void OnDestroy() override;

    /// Every camera that exists, in creation order (renderers find the ones
    /// drawing into textures here).
    static const std::vector<Camera*>& All();
    /// Whether objects on `layer` are drawn by this camera.
    bool Sees(int layer) const { return layer < 0 || layer > 31 || ((cullingMask >> layer) & 1u); }
    /// Size in pixels of what the camera draws: its texture, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;

    /// The first enabled camera, in creation order, on an active object
    /// tagged "MainCamera"; failing that the first enabled active camera;
    /// null when there is none. Cameras drawing into a texture never count.
    static Camera* main();

    /// Screen width over height.
    float aspect() const;
    Vector3 forward() const;

    /// The ray from the camera through a screen point: it starts on the near
    /// plane and runs away from the camera.
    Ray ScreenPointToRay(Vector2 screenPixels) const;
    /// Screen pixels of a world point; z is its depth in front of the camera
    /// (negative behind it, where x and y mean nothing).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at screen pixels (x, y) and depth z.
    Vector3 ScreenToWorldPoint(Vector3 screenPixelsWithDepth) const;

    // For renderers, which transform each vertex once and then project it.

    /// World to camera space: x right, y up, z the depth along the view.
    Matrix4 worldToCameraMatrix() const;
    Vector3 WorldToCameraPoint(Vector3 world) const;
    /// Screen pixels of a camera-space point, its depth kept as z.
    Vector3 CameraToScreenPoint(Vector3 cameraPoint) const;
    /// Depth of a world point along the view direction; sort back to front
    /// by drawing larger depths first.
    float ViewDepth(Vector3 world) const;
};

}  // namespace engine
