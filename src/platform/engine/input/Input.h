/// @file Input.h
/// Pointer and keyboard input: raw events from the platform become pointer
/// hooks on the UI widget or world object pressed, and per-frame state game
/// code can poll.
#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/Key.h"

namespace engine {

class Engine;
class ScrollRect;

/// The input of one engine (reach the running one with Input::Current()).
///
/// The platform (desktop window, input script, tests, the bot) injects raw
/// events at any time; they queue up and are applied, in order, in the
/// engine's input phase (after scene loads, before Start/Update), so
/// everything a frame's Update polls was settled before it ran.
///
/// A press goes to the UI first: the topmost graphic under the pointer that
/// takes presses (Graphic::TakesPresses; topmost in draw order), and from it
/// to the nearest Selectable above it (ui::PressTargetFor). Only when no
/// widget takes it does the press go to the world: the object whose collider
/// the main camera's ray through the point hits first (layers in
/// pointerLayerMask). The enabled components of the pressed object then get:
///  - OnPointerDown on the press;
///  - OnPointerDrag once every later frame while the pointer is held,
///    moving or not (the frame of the press gets none), and once more just
///    before the release when the pointer moved since the last one;
///  - OnPointerUp on the release, wherever the pointer is then;
///  - OnPointerClick right after, when the release is over the same object
///    (and, in a scroll area, the list was not dragged).
/// A second press without a release first releases the earlier one (no click).
class Input {
public:
    /// Layer 2 is the conventional "Ignore Raycast" layer: the pointer never
    /// presses objects on it.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultPointerLayerMask = ~(1 << kIgnoreRaycastLayer);

    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The input of the running engine.
    static Input& Current();

    // Raw events (screen pixels, origin bottom-left, y up).
    void InjectPointerDown(Vector2 screen);
    void InjectPointerMove(Vector2 screen);
    void InjectPointerUp(Vector2 screen);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    /// A key pressed now and released on the following frame.
    void InjectKeyTap(Key key);

    /// Replays `script`, its times counted in game time from now; replaces
    /// any script already playing.
    void PlayScript(InputScript script);
    /// What a script's `network off|on` does (the platform's reachability
    /// stand-in); without one the action does nothing.
    void SetNetworkHandler(std::function<void(bool)> handler) {
        networkHandler_ = std::move(handler);
    }
    void StopScript();
    /// True until the last event of the script has been injected.
    bool scriptPlaying() const;

    /// Layers the press ray sees.
    void SetPointerLayerMask(int mask) { layerMask_ = mask; }
    int pointerLayerMask() const { return layerMask_; }

    /// Engine frame hook: applies the queued events and delivers the hooks.
    void ProcessFrame();

    // Polling, valid for the whole frame (Update, sequences, LateUpdate).

    /// A press began this frame.
    bool GetPointerDown() const { return pointerDown_; }
    /// A press ended this frame.
    bool GetPointerUp() const { return pointerUp_; }
    /// The pointer is held down.
    bool GetPointer() const { return held_; }
    /// Last known pointer position in screen pixels.
    Vector2 pointerPosition() const { return position_; }
    bool GetKeyDown(Key key) const { return Bit(keysDown_, key); }
    bool GetKey(Key key) const { return Bit(keysHeld_, key); }
    bool GetKeyUp(Key key) const { return Bit(keysUp_, key); }
    /// True when a press at the current pointer position would land on the UI.
    bool IsPointerOverUI() const;
    /// What the current press landed on (widget or world object), or null.
    GameObject* pressedObject() const { return press_.target.get(); }

private:
    enum class RawKind { Down, Move, Up, KeyDown, KeyUp, KeyTap };
    struct RawEvent {
        RawKind kind;
        Vector2 position;
        Key key = Key::A;
    };
    struct PressTarget {
        Ref<GameObject> target;
        Ref<ScrollRect> scroll;
        bool ui = false;
    };

    static bool Bit(const std::bitset<kKeyCount>& bits, Key key) {
        return bits.test(static_cast<std::size_t>(key));
    }
    void PumpScript();
    void Apply(const RawEvent& e);
    void Press(Vector2 at);
    void Release(Vector2 at, bool mayClick);
    void Drag(Vector2 at);
    PressTarget TargetAt(Vector2 screen) const;
    PointerEventData EventAt(Vector2 at, Vector2 delta) const;

    Engine& engine_;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> applying_;  ///< the events being applied this frame
    std::vector<Key> releaseNextFrame_;
    int layerMask_ = kDefaultPointerLayerMask;

    bool held_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pressedThisFrame_ = false;
    Vector2 position_;
    Vector2 pressPosition_;
    Vector2 lastDragPosition_;
    PressTarget press_;

    std::bitset<kKeyCount> keysHeld_, keysDown_, keysUp_;

    std::optional<InputScript> script_;
    std::size_t scriptNext_ = 0;
    std::function<void(bool)> networkHandler_;
    double scriptStart_ = 0;
};

}  // namespace engine
