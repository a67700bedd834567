/// @file Input.cpp
#include "platform/engine/input/Input.h"

#include <deque>
#include <memory>
#include <utility>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiQueries.h"

namespace engine {
namespace {

/// Script times are sums of frame steps; a little slack keeps an event
/// written at 1.25 s from slipping a frame on rounding.
constexpr double kScriptTimeSlack = 1e-6;

using Hook = void (Component::*)(const PointerEventData&);

/// Calls `hook` on every enabled component of `object`, in order. Refs keep
/// this safe when a hook destroys components or loads a scene.
void Deliver(GameObject* object, Hook hook, const PointerEventData& e) {
    if (!object || object->destroyPending() || !object->activeInHierarchy()) return;
    // One kept list per depth of delivery (a hook may deliver again): a drag
    // delivers every frame and must not allocate.
    thread_local std::deque<std::vector<Ref<Component>>> lists;
    thread_local std::size_t depth = 0;
    if (depth == lists.size()) lists.emplace_back();
    std::vector<Ref<Component>>& components = lists[depth];
    for (const auto& c : object->components())
        if (!c->destroyPending()) components.emplace_back(c.get());
    struct Leave {
        std::vector<Ref<Component>>& list;
        ~Leave() {
            list.clear();
            --depth;
        }
    } leave{components};
    ++depth;
    Ref<GameObject> alive(object);
    for (const Ref<Component>& ref : components) {
        if (!alive || !alive->activeInHierarchy() || alive->destroyPending()) return;
        Component* c = ref.get();
        if (c && c->enabled()) (c->*hook)(e);
    }
}

/// Some component of `object` would do something on a click. When none
/// would, what lies under the release need not be looked for: delivering
/// the click would call only empty hooks.
bool TakesClicks(const GameObject* object) {
    if (!object) return false;
    for (const auto& c : object->components())
        if (c->handlesPointerClick()) return true;
    return false;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {}

Input::~Input() = default;

Input& Input::Current() {
    return Engine::Current().input();
}

void Input::InjectPointerDown(Vector2 screen) {
    queue_.push_back({RawKind::Down, screen});
}
void Input::InjectPointerMove(Vector2 screen) {
    queue_.push_back({RawKind::Move, screen});
}
void Input::InjectPointerUp(Vector2 screen) {
    queue_.push_back({RawKind::Up, screen});
}
void Input::InjectKeyDown(Key key) {
    queue_.push_back({RawKind::KeyDown, {}, key});
}
void Input::InjectKeyUp(Key key) {
    queue_.push_back({RawKind::KeyUp, {}, key});
}
void Input::InjectKeyTap(Key key) {
    queue_.push_back({RawKind::KeyTap, {}, key});
}

void Input::PlayScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
    scriptStart_ = engine_.time().scriptTime();
}

void Input::StopScript() {
    script_.reset();
}

bool Input::scriptPlaying() const {
    return script_ && scriptNext_ < script_->events.size();
}

void Input::ProcessFrame() {
    pointerDown_ = pointerUp_ = pressedThisFrame_ = false;
    keysDown_.reset();
    keysUp_.reset();

    // A tapped key stays down for exactly one frame.
    // (A key going up queues nothing.)
    for (Key k : releaseNextFrame_) Apply({RawKind::KeyUp, {}, k});
    releaseNextFrame_.clear();
    PumpScript();
    // Hooks may inject more events (the bot tapping from a click handler);
    // those wait for the next frame. The two lists trade places, keeping
    // their storage.
    applying_.clear();
    std::swap(applying_, queue_);
    for (const RawEvent& e : applying_) Apply(e);

    if (held_ && !pressedThisFrame_) Drag(position_);
}

void Input::PumpScript() {
    if (!script_) return;
    const double elapsed = engine_.time().scriptTime() - scriptStart_;
    const auto& events = script_->events;
    // Scripts speak canvas units: the same script plays on every screen.
    const CanvasMapping screen = CanvasMapping::Current();
    while (scriptNext_ < events.size() && events[scriptNext_].time <= elapsed + kScriptTimeSlack) {
        const InputScriptEvent& e = events[scriptNext_++];
        switch (e.action) {
            case InputScriptAction::PointerDown:
                InjectPointerDown(screen.CanvasToScreen(e.position));
                break;
            case InputScriptAction::PointerMove:
                InjectPointerMove(screen.CanvasToScreen(e.position));
                break;
            case InputScriptAction::PointerUp:
                InjectPointerUp(screen.CanvasToScreen(e.position));
                break;
            case InputScriptAction::KeyTap:
                InjectKeyTap(e.key);
                break;
            case InputScriptAction::KeyDown:
                InjectKeyDown(e.key);
                break;
            case InputScriptAction::KeyUp:
                InjectKeyUp(e.key);
                break;
            case InputScriptAction::Focus:
                engine_.SendApplicationFocus(e.on);
                break;
            case InputScriptAction::Network:
                if (networkHandler_) networkHandler_(e.on);
                break;
        }
    }
}

void Input::Apply(const RawEvent& e) {
    const auto bit = static_cast<std::size_t>(e.key);
    switch (e.kind) {
        case RawKind::Down:
            Press(e.position);
            break;
        case RawKind::Move:
            position_ = e.position;
            break;
        case RawKind::Up:
            Release(e.position, true);
            break;
        case RawKind::KeyDown:
        case RawKind::KeyTap:
            // Auto-repeat of a held key is not a new press.
            if (!keysHeld_.test(bit)) {
                keysHeld_.set(bit);
                keysDown_.set(bit);
            }
            if (e.kind == RawKind::KeyTap) releaseNextFrame_.push_back(e.key);
            break;
        case RawKind::KeyUp:
            if (keysHeld_.test(bit)) {
                keysHeld_.reset(bit);
                keysUp_.set(bit);
            }
            break;
    }
}

void Input::Press(Vector2 at) {
    if (held_) Release(at, false);
    held_ = true;
    pointerDown_ = true;
    pressedThisFrame_ = true;
    position_ = pressPosition_ = lastDragPosition_ = at;
    press_ = TargetAt(at);
    const PointerEventData e = EventAt(at, {});
    if (ScrollRect* scroll = press_.scroll.get()) scroll->BeginPointer(e);
    Deliver(press_.target.get(), &Component::OnPointerDown, e);
}

void Input::Drag(Vector2 at) {
    const PointerEventData e = EventAt(at, at - lastDragPosition_);
    lastDragPosition_ = at;
    if (ScrollRect* scroll = press_.scroll.get()) scroll->DragPointer(e);
    Deliver(press_.target.get(), &Component::OnPointerDrag, e);
}

void Input::Release(Vector2 at, bool mayClick) {
    position_ = at;
    if (!held_) return;
    if (!(at == lastDragPosition_)) Drag(at);
    held_ = false;
    pointerUp_ = true;
    const PressTarget pressed = std::exchange(press_, {});
    bool scrolled = false;
    if (ScrollRect* scroll = pressed.scroll.get()) {
        scrolled = scroll->dragging();
        scroll->EndPointer();
    }
    const PointerEventData e = EventAt(at, {});
    GameObject* target = pressed.target.get();
    Deliver(target, &Component::OnPointerUp, e);
    if (!mayClick || scrolled || !target || !TakesClicks(pressed.target.get())) return;
    const PressTarget under = TargetAt(at);
    if (under.ui == pressed.ui && under.target.get() == pressed.target.get())
        Deliver(pressed.target.get(), &Component::OnPointerClick, e);
}

Input::PressTarget Input::TargetAt(Vector2 screen) const {
    PressTarget t;
    if (Graphic* g = ui::RaycastGraphic(screen)) {
        t.ui = true;
        t.target = ui::PressTargetFor(*g);
        // A slider's drag sets its value; it must not also scroll the list around it.
        if (!t.target->GetComponent<Slider>()) t.scroll = ui::ScrollAreaFor(*g);
        return t;
    }
    Camera* camera = Camera::main();
    if (!camera) return t;
    RaycastHit hit;
    if (Physics::Raycast(camera->ScreenPointToRay(screen), hit, Physics::kInfinity, layerMask_))
        t.target = hit.gameObject();
    return t;
}

PointerEventData Input::EventAt(Vector2 at, Vector2 delta) const {
    PointerEventData e;
    e.screenPosition = at;
    e.canvasPosition = CanvasMapping::Current().ScreenToCanvas(at);
    e.pressPosition = pressPosition_;
    e.delta = delta;
    return e;
}

bool Input::IsPointerOverUI() const {
    return ui::IsOverUI(position_);
}

}  // namespace engine
