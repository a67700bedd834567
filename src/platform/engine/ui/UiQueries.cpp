/// @file UiQueries.cpp
#include "platform/engine/ui/UiQueries.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ComponentRoles.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {
namespace {

const Rect kCanvasBounds{0, 0, kCanvasReferenceSize.x, kCanvasReferenceSize.y};

bool Visible(const GameObject& o) {
    return o.activeSelf() && !o.destroyPending();
}

/// GetComponent<Canvas>() != nullptr.
bool HasCanvas(const GameObject& o) {
    for (const auto& c : o.components())
        if ((roles::Of(*c) & roles::kCanvas) && !c->destroyPending()) return true;
    return false;
}

/// An outermost canvas and where it stands in hierarchy order.
struct TopCanvas {
    std::vector<std::uint64_t> path;  ///< root's creation id, then sibling indices
    Canvas* canvas = nullptr;
};

/// The outermost canvases in hierarchy order (roots in creation order, then
/// depth first), into the first `count` entries of `tops`, whose paths keep
/// their storage from call to call. Each is drawn from its top: the objects
/// between them (the board and its thousands of tiles) are not walked.
void FindTopCanvases(std::vector<TopCanvas>& tops, size_t& count) {
    count = 0;
    for (Canvas* c : Engine::Current().world().FindObjectsOfType<Canvas>(true)) {
        const GameObject& o = c->gameObject();
        if (o.GetComponent<Canvas>() != c) continue;  // an object's first canvas speaks for it
        // Hidden on the way down, or under a canvas of its own: a nested one.
        bool reached = Visible(o);
        for (const GameObject* at = o.parent(); at && reached; at = at->parent())
            reached = Visible(*at) && !HasCanvas(*at);
        if (!reached) continue;
        if (count == tops.size()) tops.emplace_back();
        TopCanvas& top = tops[count];
        top.path.clear();
        top.canvas = c;
        for (const GameObject* at = &o; at; at = at->parent())
            top.path.push_back(at->parent()
                                   ? static_cast<std::uint64_t>(at->transform().GetSiblingIndex())
                                   : at->InstanceId());
        std::reverse(top.path.begin(), top.path.end());
        ++count;
    }
    std::sort(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(count),
              [](const TopCanvas& a, const TopCanvas& b) { return a.path < b.path; });
}

/// Calls `visit` for each enabled outermost canvas, in hierarchy order;
/// `scratch` keeps the look-up's storage.
template <class Visit>
void ForEachTopCanvas(std::vector<TopCanvas>& scratch, Visit visit) {
    size_t count = 0;
    FindTopCanvases(scratch, count);
    for (size_t i = 0; i < count; ++i)
        if (Canvas& canvas = *scratch[i].canvas; canvas.enabled()) visit(canvas);
}

struct Clip {
    bool on = false;
    Rect rect;
};

/// Walks the canvases once, building one layer per root canvas and per nested
/// canvas with overrideSorting, each in hierarchy order.
class DrawListBuilder {
public:
    std::vector<DrawItem> Build() {
        std::vector<TopCanvas> tops;
        ForEachTopCanvas(tops, [&](Canvas& canvas) {
            const size_t layer = NewLayer(canvas.sortingOrder);
            VisitInside(canvas.gameObject(), CanvasFrame::Root(), layer, Clip{});
        });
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

private:
    struct Layer {
        int order = 0;
        std::vector<DrawItem> items;
    };

    void VisitInside(GameObject& o, const CanvasFrame& frame, size_t layer, Clip clip) {
        if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->isRootCanvas()) {
            if (!nested->enabled()) return;
            if (nested->overrideSorting) layer = NewLayer(nested->sortingOrder);
        }
        for (const auto& component : o.components()) {
            if (auto* g = ComponentCast<Graphic>(component.get()); g && g->enabled()) {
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
            if (auto* s = ComponentCast<Selectable>(component.get()); s && s->enabled())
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
};

/// An object's canvas frame, worked out from its parent's the first time
/// something asks: most objects a press walk passes hold nothing that takes
/// presses, and their frames would be thrown away. The same function of the
/// same inputs as the draw list's, so the rectangles agree to the bit.
class LazyFrame {
public:
    LazyFrame() : done_(true), frame_(CanvasFrame::Root()) {}
    /// `rect` is the object's RectTransform (null without one).
    LazyFrame(const LazyFrame& parent, const GameObject& object, const RectTransform* rect)
        : parent_(&parent), object_(&object), rect_(rect) {}
    const CanvasFrame& get() const {
        if (!done_) {
            frame_ = ChildCanvasFrame(parent_->get(), *object_, rect_);
            done_ = true;
        }
        return frame_;
    }

private:
    const LazyFrame* parent_ = nullptr;
    const GameObject* object_ = nullptr;
    const RectTransform* rect_ = nullptr;
    mutable bool done_ = false;
    mutable CanvasFrame frame_;
};

/// The topmost graphic at a canvas point that takes presses: the last one
/// of the topmost layer, as the sorted draw list has them. It walks what the
/// draw list walks, but works out a frame only for a graphic that could take
/// the press and for the way down to it, and skips the graphics under a
/// canvas group that lets presses through.
class HitTester {
public:
    explicit HitTester(Vector2 point) : point_(point) {}

    Graphic* Run() {
        thread_local std::vector<TopCanvas> tops;
        thread_local std::vector<LayerHit> layers;
        layers.clear();
        layers_ = &layers;
        ForEachTopCanvas(tops, [&](Canvas& canvas) {
            const size_t layer = NewLayer(canvas.sortingOrder);
            Visit(canvas.gameObject(), nullptr, layer, Clip{}, false, true);
        });
        const LayerHit* top = nullptr;
        for (const LayerHit& layer : layers)
            if (layer.hit && (!top || layer.order >= top->order)) top = &layer;
        return top ? top->hit : nullptr;
    }

private:
    struct LayerHit {
        int order = 0;
        Graphic* hit = nullptr;  ///< the last graphic found taking a press at the point
    };

    /// `blocked`: a canvas group above lets presses through (so no graphic
    /// here takes one, see GroupsBlockRaycasts); false when not known.
    /// `above` is the parent's frame, null for a root canvas.
    void Visit(GameObject& o, const LazyFrame* above, size_t layer, const Clip& clipAbove,
               bool blocked, bool top) {
        const auto& components = o.components();
        const size_t n = components.size();
        constexpr size_t kKept = 8;
        std::array<std::uint8_t, kKept> kept{};
        std::uint8_t any = 0;
        Canvas* canvas = nullptr;
        const RectTransform* rect = nullptr;
        bool letsThrough = false;
        bool stops = false;
        for (size_t i = 0; i < n; ++i) {
            Component& c = *components[i];
            const std::uint8_t r = roles::Of(c);
            if (i < kKept) kept[i] = r;
            any |= r;
            // What GetComponent and GetComponents would find.
            if (!r || c.destroyPending()) continue;
            if ((r & roles::kCanvas) && !canvas) canvas = static_cast<Canvas*>(&c);
            if ((r & roles::kRect) && !rect) rect = static_cast<const RectTransform*>(&c);
            if ((r & roles::kGroup) && c.enabled()) {
                const auto& group = static_cast<const CanvasGroup&>(c);
                letsThrough = letsThrough || !group.blocksRaycasts;
                stops = stops || group.ignoreParentGroups;
            }
        }
        if (canvas && !top) {
            if (!canvas->enabled()) return;
            if (canvas->overrideSorting) layer = NewLayer(canvas->sortingOrder);
        }
        blocked = letsThrough || (blocked && !stops);
        const LazyFrame frame = above ? LazyFrame(*above, o, rect) : LazyFrame();
        const Clip* clip = &clipAbove;
        Clip own;
        if (any & (roles::kGraphic | roles::kScroll)) {
            for (size_t i = 0; i < n; ++i) {
                Component& c = *components[i];
                const std::uint8_t r = i < kKept ? kept[i] : roles::Of(c);
                if ((r & roles::kGraphic) && !blocked && c.enabled())
                    Look(static_cast<Graphic&>(c), frame, layer, *clip);
                if ((r & roles::kScroll) && c.enabled()) {
                    const Rect view = static_cast<const ScrollRect&>(c).ViewportCanvasRect();
                    own.rect = clip->on ? Rect::Intersect(clip->rect, view) : view;
                    own.on = true;
                    clip = &own;
                }
            }
        }
        for (Transform* child : o.transform().children()) {
            GameObject& c = child->gameObject();
            if (Visible(c)) Visit(c, &frame, layer, *clip, blocked, false);
        }
    }

    void Look(Graphic& g, const LazyFrame& frame, size_t layer, const Clip& clip) {
        if (!g.raycastTarget || !frame.get().rect().Contains(point_)) return;
        if (clip.on && !clip.rect.Contains(point_)) return;
        if (g.TakesPresses()) (*layers_)[layer].hit = &g;
    }

    size_t NewLayer(int order) {
        layers_->push_back(LayerHit{order, nullptr});
        return layers_->size() - 1;
    }

    Vector2 point_;
    std::vector<LayerHit>* layers_ = nullptr;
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
    return HitTester(CanvasMapping::Current().ScreenToCanvas(screen)).Run();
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
