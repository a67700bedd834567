/// @file Camera.cpp
#include "platform/engine/physics/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/render/RenderTexture.h"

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
    return camera && camera->enabled() && camera->targetTexture.empty() ? camera : nullptr;
}

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

/// Every camera component that exists, awake or not: the main camera is
/// asked for many times a frame, and looking through these few beats
/// walking every object of the world.
std::vector<Camera*>& Constructed() {
    static std::vector<Camera*> cameras;
    return cameras;
}

/// Of the objects carrying one of `Constructed()` (tagged `kMainCameraTag`
/// when `tagged`), the first created whose camera counts as main.
Camera* FirstEnabledCamera(const World& world, bool tagged) {
    Camera* best = nullptr;
    std::uint64_t bestId = 0;
    for (const Camera* c : Constructed()) {
        const GameObject& o = c->gameObject();
        if (&o.world() != &world || (best && o.InstanceId() >= bestId)) continue;
        if (tagged && !o.CompareTag(kMainCameraTag)) continue;
        if (Camera* camera = EnabledCamera(o)) {
            best = camera;
            bestId = o.InstanceId();
        }
    }
    return best;
}

/// Points at the camera's own plane have no screen position; nudging them
/// keeps the division finite.
float SafeDepth(float depth) {
    constexpr float kMin = 1e-6f;
    return std::fabs(depth) < kMin ? std::copysign(kMin, depth) : depth;
}

/// The last answer of Camera::main and what it was worked out from: the
/// world, the state changes of the cameras' objects (watched from then on),
/// and whether the cameras that would count but for their texture draw into
/// one (a field anyone may set). Others cannot become main by theirs alone.
struct MainAnswer {
    static constexpr size_t kKept = 4;
    const World* world = nullptr;
    std::uint64_t changes = 0;
    size_t kept = 0;
    const Camera* cameras[kKept] = {};
    bool textured[kKept] = {};
    Camera* camera = nullptr;

    bool Holds(const World& now) const {
        if (world != &now || changes != GameObject::StateChanges()) return false;
        for (size_t i = 0; i < kept; ++i)
            if (cameras[i]->targetTexture.empty() == textured[i]) return false;
        return true;
    }
};
MainAnswer g_main;

}  // namespace

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    const World& world = engine->world();
    if (g_main.Holds(world)) return g_main.camera;
    MainAnswer answer;
    answer.world = &world;
    bool keep = true;
    for (const Camera* c : Constructed()) {
        GameObject& o = c->gameObject();
        if (&o.world() != &world) continue;
        o.WatchState();
        if (!LiveAndActive(o) || o.GetComponent<Camera>() != c || !c->enabled()) continue;
        if (answer.kept == MainAnswer::kKept) {
            keep = false;  // too many to look at each time: asked afresh
            continue;
        }
        answer.cameras[answer.kept] = c;
        answer.textured[answer.kept++] = !c->targetTexture.empty();
    }
    Camera* camera = FirstEnabledCamera(world, true);
    if (!camera) camera = FirstEnabledCamera(world, false);
    answer.camera = camera;
    answer.changes = GameObject::StateChanges();
    g_main = keep ? answer : MainAnswer{};
    return camera;
}

Camera::Camera() {
    Constructed().push_back(this);
    GameObject::CountStateChange();
}

Camera::~Camera() {
    std::erase(Cameras(), this);
    std::erase(Constructed(), this);
    GameObject::CountStateChange();
    if (g_main.camera == this) g_main = {};
}

void Camera::Awake() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end())
        Cameras().push_back(this);
}

void Camera::OnDestroy() {
    std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::All() {
    return Cameras();
}

int Camera::pixelWidth() const {
    if (!targetTexture.empty())
        if (const RenderTexture* t = RenderTextures::Find(targetTexture)) return t->width;
    return Screen::width();
}

int Camera::pixelHeight() const {
    if (!targetTexture.empty())
        if (const RenderTexture* t = RenderTextures::Find(targetTexture)) return t->height;
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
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
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    return {(p.x / halfWidth + 1.f) * 0.5f * w, (p.y / halfHeight + 1.f) * 0.5f * h, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return CameraToScreenPoint(WorldToCameraPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const float ndcX = 2.f * s.x / static_cast<float>(pixelWidth()) - 1.f;
    const float ndcY = 2.f * s.y / static_cast<float>(pixelHeight()) - 1.f;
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
