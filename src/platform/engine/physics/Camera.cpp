/// @file Camera.cpp
#include "platform/engine/physics/Camera.h"

#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Screen.h"

namespace engine {
namespace {

bool LiveAndActive(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf() || o->destroyPending()) return false;
    return true;
}

Camera* EnabledCamera(const GameObject& object) {
    if (!LiveAndActive(object)) return nullptr;
    Camera* camera = object.GetComponent<Camera>();
    return camera && camera->enabled() ? camera : nullptr;
}

/// Points at the camera's own plane have no screen position; nudging them
/// keeps the division finite.
float SafeDepth(float depth) {
    constexpr float kMin = 1e-6f;
    return std::fabs(depth) < kMin ? std::copysign(kMin, depth) : depth;
}

}  // namespace

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    const auto& objects = engine->world().objects();
    for (const auto& o : objects)
        if (o->CompareTag(kMainCameraTag))
            if (Camera* camera = EnabledCamera(*o)) return camera;
    for (const auto& o : objects)
        if (Camera* camera = EnabledCamera(*o)) return camera;
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::forward() const {
    return transform().forward();
}

Matrix4 Camera::worldToCameraMatrix() const {
    return Matrix4::TRS(transform().position(), transform().rotation(), Vector3::one())
        .InverseAffine();
}

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
    return transform().rotation().Inverse() * (world - transform().position());
}

float Camera::ViewDepth(Vector3 world) const {
    return WorldToCameraPoint(world).z;
}

Vector3 Camera::CameraToScreenPoint(Vector3 p) const {
    float halfHeight = orthographicSize;
    if (!orthographic) halfHeight = std::tan(fieldOfView * 0.5f * kDeg2Rad) * SafeDepth(p.z);
    const float halfWidth = halfHeight * aspect();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {(p.x / halfWidth + 1.f) * 0.5f * w, (p.y / halfHeight + 1.f) * 0.5f * h, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return CameraToScreenPoint(WorldToCameraPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const float ndcX = 2.f * s.x / static_cast<float>(Screen::width()) - 1.f;
    const float ndcY = 2.f * s.y / static_cast<float>(Screen::height()) - 1.f;
    float halfHeight = orthographicSize;
    if (!orthographic) halfHeight = std::tan(fieldOfView * 0.5f * kDeg2Rad) * s.z;
    const Vector3 cameraPoint{ndcX * halfHeight * aspect(), ndcY * halfHeight, s.z};
    return transform().position() + transform().rotation() * cameraPoint;
}

Ray Camera::ScreenPointToRay(Vector2 screenPixels) const {
    const Vector3 origin = ScreenToWorldPoint({screenPixels.x, screenPixels.y, nearClipPlane});
    if (orthographic) return Ray(origin, forward());
    // Through the point at depth 1 rather than from the camera's position, so
    // a near plane at 0 still gives a direction.
    const Vector3 atUnitDepth = ScreenToWorldPoint({screenPixels.x, screenPixels.y, 1.f});
    return Ray(origin, atUnitDepth - transform().position());
}

}  // namespace engine
