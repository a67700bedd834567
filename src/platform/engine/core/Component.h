/// @file Component.h
/// Behaviour attached to a GameObject, with the engine's lifecycle hooks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/time/Scheduler.h"
#include "platform/engine/time/Sequence.h"

namespace engine {

class GameObject;
class Transform;

/// A pointer event as a world object or widget receives it.
struct PointerEventData {
    int pointerId = 0;
    Vector2 screenPosition;  ///< screen pixels, origin bottom-left, y up
    Vector2 canvasPosition;  ///< UI reference units (1080 x 1920), origin bottom-left
    Vector2 pressPosition;   ///< screen position where the press began
    Vector2 delta;           ///< screen movement since the previous event
};

/// Lifecycle (documented order):
///  - Awake: once, when the component is added to an active object (or when
///    its object first becomes active); inside a scene load or Instantiate,
///    after the whole tree exists.
///  - OnEnable: right after Awake, and whenever it becomes enabled and active.
///  - Start: once, before its first Update, at the start of the next frame's
///    update phase while enabled and active.
///  - Update / LateUpdate: every frame while enabled and its object is active.
///  - OnDisable: when disabled, deactivated or destroyed while enabled.
///  - OnDestroy: when destroyed (end of frame), if Awake had run. Once
///    Destroy is called the object gets no further Update or LateUpdate.
/// Pointer hooks run in the input phase, before Update.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The world visits only components whose class has its own Update or
    /// LateUpdate (GameObject::AddComponent tells from the class).
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application hooks, sent to every live component (see Engine).
    /// The application gained (true) or lost (false) the foreground.
    virtual void OnApplicationFocus(bool) {}
    /// The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool) {}
    /// The application is about to end.
    virtual void OnApplicationQuit() {}
    /// Components that keep running while the application is paused: only
    /// what stands in for the system above the game (a full-screen ad).
    virtual bool UpdatesWhileApplicationPaused() const { return false; }

    // Pointer hooks, delivered to the object pressed (see Input).
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Released over the same object it was pressed on.
    virtual void OnPointerClick(const PointerEventData&) {}

    /// Starts a timed sequence owned by this component. Refused (logged, null
    /// handle) when the object is inactive.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    /// Calls `fn` after `seconds` (real time unless told otherwise); the call
    /// dies with this component.
    CallHandle Invoke(std::function<void()> fn, double seconds, TimeMode mode = TimeMode::Realtime);
    /// Calls `fn` after `first` seconds and then every `interval` seconds.
    CallHandle InvokeRepeating(std::function<void()> fn, double first, double interval,
                               TimeMode mode = TimeMode::Realtime);
    void CancelInvoke(CallHandle handle);
    void CancelAllInvokes();

    bool awoken() const { return awoken_; }
    /// Destroy was called; the component goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    bool started() const { return started_; }
    /// Its class overrides OnPointerClick (unknown classes count as doing so).
    bool handlesPointerClick() const { return hasPointerClick_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool hasPointerClick_ = true;  ///< its class overrides OnPointerClick
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran without a matching OnDisable
    bool destroyPending_ = false;
    bool startQueued_ = false;
    bool hasUpdate_ = true;      ///< its class overrides Update
    bool hasLateUpdate_ = true;  ///< its class overrides LateUpdate
    bool listed_ = false;        ///< in the world's updater lists (World::Live)
};

/// `dynamic_cast<T*>(component)`, remembered per concrete class: the cast
/// is worked out once for each class of component met and then read from a
/// small table, because GetComponent and the UI passes ask the same few
/// questions about the same few classes many times a frame.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static constexpr size_t kSlots = 64;
    thread_local std::array<Entry, kSlots> table{};
    const std::type_info* type = &typeid(*component);
    const size_t start = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (size_t k = 0; k < kSlots; ++k) {
        Entry& e = table[(start + k) % kSlots];
        if (e.type == type) {
            if (!e.is) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + e.offset);
        }
        if (e.type) continue;
        // First meeting with this class: ask the language, keep the answer.
        T* cast = dynamic_cast<T*>(component);
        e.type = type;
        e.is = cast != nullptr;
        if (cast) e.offset = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
        return cast;
    }
    return dynamic_cast<T*>(component);
}

template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
