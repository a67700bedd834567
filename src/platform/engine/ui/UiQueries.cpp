/// @file UiQueries.cpp
#include "platform/engine/ui/UiQueries.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {
namespace {

const Rect kCanvasBounds{0, 0, kCanvasReferenceSize.x, kCanvasReferenceSize.y};

struct Layer {
    int order = 0;
    std::vector<DrawItem> items;
    Graphic* hit = nullptr;  ///< the last graphic found taking a press at the point
};

/// Walks the canvases once, building one layer per root canvas and per nested
/// canvas with overrideSorting, each in hierarchy order. Given a point, it
/// only looks for the graphics there that take presses: what a press hits
/// is asked every frame a finger is down, and needs no colours.
class DrawListBuilder {
public:
    DrawListBuilder() = default;
    explicit DrawListBuilder(Vector2 point) : hitTest_(true), point_(point) {}

    std::vector<DrawItem> Build() {
        Walk();
        std::stable_sort(layers_.begin(), layers_.end(),
                         [](const Layer& a, const Layer& b) { return a.order < b.order; });
        std::unordered_map<const Graphic*, Color> tints;
        for (const Selectable* s : selectables_)
            if (const Graphic* g = s->TargetGraphic()) tints[g] = s->StateTint();
        std::vector<DrawItem> out;
        for (Layer& layer : layers_) {
            for (DrawItem& item : layer.items) {
                if (auto it = tints.find(item.graphic); it != tints.end()) {
                    item.color.r *= it->second.r;
                    item.color.g *= it->second.g;
                    item.color.b *= it->second.b;
                    item.color.a *= it->second.a;
                }
                out.push_back(item);
            }
        }
        return out;
    }

    /// The last hit of the topmost layer, as the sorted draw list has it:
    /// layers by order, a later layer of the same order above.
    Graphic* Hit() {
        Walk();
        const Layer* top = nullptr;
        for (const Layer& layer : layers_)
            if (layer.hit && (!top || layer.order >= top->order)) top = &layer;
        return top ? top->hit : nullptr;
    }

private:
    struct Clip {
        bool on = false;
        Rect rect;
    };

    static bool Visible(const GameObject& o) { return o.activeSelf() && !o.destroyPending(); }

    /// The outermost canvases in hierarchy order (roots in creation order,
    /// then depth first), each drawn from its top: the objects between them
    /// (the board and its thousands of tiles) are not walked.
    void Walk() {
        struct Top {
            std::vector<std::uint64_t> path;  ///< root's creation id, then sibling indices
            Canvas* canvas;
        };
        std::vector<Top> tops;
        for (Canvas* c : Engine::Current().world().FindObjectsOfType<Canvas>(true)) {
            const GameObject& o = c->gameObject();
            if (o.GetComponent<Canvas>() != c) continue;  // an object's first canvas speaks for it
            Top top{{}, c};
            bool reached = true;
            for (const GameObject* at = &o; at && reached; at = at->parent()) {
                // Hidden on the way down, or under a canvas of its own: a nested one.
                reached = Visible(*at) && (at == &o || !at->GetComponent<Canvas>());
                top.path.push_back(
                    at->parent() ? static_cast<std::uint64_t>(at->transform().GetSiblingIndex())
                                 : at->InstanceId());
            }
            if (!reached) continue;
            std::reverse(top.path.begin(), top.path.end());
            tops.push_back(std::move(top));
        }
        std::sort(tops.begin(), tops.end(),
                  [](const Top& a, const Top& b) { return a.path < b.path; });
        for (const Top& top : tops) {
            if (!top.canvas->enabled()) continue;
            const size_t layer = NewLayer(top.canvas->sortingOrder);
            VisitInside(top.canvas->gameObject(), CanvasFrame::Root(), layer, Clip{});
        }
    }

    void Look(Graphic& g, const CanvasFrame& frame, size_t layer, const Clip& clip) {
        if (!g.raycastTarget || !frame.rect().Contains(point_)) return;
        if (clip.on && !clip.rect.Contains(point_)) return;
        if (g.TakesPresses()) layers_[layer].hit = &g;
    }

    void VisitInside(GameObject& o, const CanvasFrame& frame, size_t layer, Clip clip) {
        if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->isRootCanvas()) {
            if (!nested->enabled()) return;
            if (nested->overrideSorting) layer = NewLayer(nested->sortingOrder);
        }
        for (const auto& component : o.components()) {
            auto* g = ComponentCast<Graphic>(component.get());
            if (hitTest_) {
                if (g && g->enabled()) Look(*g, frame, layer, clip);
            } else if (g && g->enabled()) {
                DrawItem item;
                item.graphic = g;
                item.rect = frame.rect();
                item.color = g->color;
                item.color.a = g->EffectiveAlpha();
                item.rotation = frame.rotation;
                item.pivot = frame.pivot;
                item.clipped = clip.on;
                item.clip = clip.rect;
                layers_[layer].items.push_back(item);
            }
            if (auto* s = ComponentCast<Selectable>(component.get());
                !hitTest_ && s && s->enabled())
                selectables_.push_back(s);
            if (auto* scroll = ComponentCast<ScrollRect>(component.get());
                scroll && scroll->enabled()) {
                const Rect view = scroll->ViewportCanvasRect();
                clip.rect = clip.on ? Rect::Intersect(clip.rect, view) : view;
                clip.on = true;
            }
        }
        for (Transform* child : o.transform().children()) {
            GameObject& c = child->gameObject();
            if (Visible(c)) VisitInside(c, ChildCanvasFrame(frame, c), layer, clip);
        }
    }

    size_t NewLayer(int order) {
        layers_.push_back(Layer{order, {}});
        return layers_.size() - 1;
    }

    std::vector<Layer> layers_;
    std::vector<const Selectable*> selectables_;
    bool hitTest_ = false;
    Vector2 point_;
};

bool OnCanvas(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

bool MatchesPath(const GameObject& o, std::string_view path) {
    const GameObject* at = &o;
    while (true) {
        const size_t slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->parent();
    }
}

}  // namespace

std::vector<DrawItem> DrawList() {
    return DrawListBuilder{}.Build();
}

Graphic* RaycastGraphic(Vector2 screen) {
    return DrawListBuilder(CanvasMapping::Current().ScreenToCanvas(screen)).Hit();
}

bool IsOverUI(Vector2 screen) {
    return RaycastGraphic(screen) != nullptr;
}

GameObject* PressTargetFor(const Graphic& graphic) {
    for (GameObject* o = &graphic.gameObject(); o; o = o->parent()) {
        for (const Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled()) return o;
        if (o->GetComponent<Canvas>() && o->GetComponent<Canvas>()->isRootCanvas()) break;
    }
    return &graphic.gameObject();
}

ScrollRect* ScrollAreaFor(const Graphic& graphic) {
    for (GameObject* o = &graphic.gameObject(); o; o = o->parent())
        for (ScrollRect* s : o->GetComponents<ScrollRect>())
            if (s->enabled()) return s;
    return nullptr;
}

GameObject* FindWidget(std::string_view name) {
    if (name.empty()) return nullptr;
    const size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    for (GameObject* o : Engine::Current().world().ObjectsNamed(last)) {
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        if (MatchesPath(*o, name) && OnCanvas(*o)) return o;
    }
    return nullptr;
}

const char* ToString(UiActionResult result) {
    switch (result) {
        case UiActionResult::Done:
            return "done";
        case UiActionResult::NotFound:
            return "not found";
        case UiActionResult::NoButton:
            return "no button";
        case UiActionResult::NotInteractable:
            return "not interactable";
        case UiActionResult::OffScreen:
            return "off screen";
    }
    return "?";
}

UiActionResult ClickButton(std::string_view name) {
    GameObject* widget = FindWidget(name);
    if (!widget) {
        Log::Warning("UI: no active widget named '" + std::string(name) + "' to click");
        return UiActionResult::NotFound;
    }
    Button* button = widget->GetComponent<Button>();
    if (!button) {
        Log::Warning("UI: widget '" + std::string(name) + "' has no button to click");
        return UiActionResult::NoButton;
    }
    if (!button->Click()) {
        Log::Warning("UI: button '" + std::string(name) + "' is not interactable");
        return UiActionResult::NotInteractable;
    }
    return UiActionResult::Done;
}

bool WidgetScreenCenter(const GameObject& widget, Vector2& screen) {
    Rect visible = Rect::Intersect(CanvasFrameOf(widget).rect(), kCanvasBounds);
    for (const GameObject* o = widget.parent(); o; o = o->parent())
        for (const ScrollRect* s : o->GetComponents<ScrollRect>())
            if (s->enabled()) visible = Rect::Intersect(visible, s->ViewportCanvasRect());
    if (visible.width <= 0 && visible.height <= 0) return false;
    screen = CanvasMapping::Current().CanvasToScreen(visible.center());
    return true;
}

UiActionResult TapWidget(std::string_view name) {
    GameObject* widget = FindWidget(name);
    if (!widget) {
        Log::Warning("UI: no active widget named '" + std::string(name) + "' to tap");
        return UiActionResult::NotFound;
    }
    return TapWidget(*widget);
}

UiActionResult TapWidget(const GameObject& widget) {
    Vector2 at;
    if (!WidgetScreenCenter(widget, at)) {
        Log::Warning("UI: widget '" + widget.name() + "' has no visible part to tap");
        return UiActionResult::OffScreen;
    }
    Input& input = Input::Current();
    input.InjectPointerDown(at);
    input.InjectPointerUp(at);
    return UiActionResult::Done;
}

}  // namespace engine::ui
