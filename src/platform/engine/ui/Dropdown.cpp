/// @file Dropdown.cpp
#include "platform/engine/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace engine {
namespace {

// Keeps the chosen index inside the option list, mirrors it in the caption and builds the pop-up
// list on demand. Index changes funnel through Set, which clamps, refreshes and then notifies.
// Show creates a full-size transparent blocker and then the list under the root canvas, and
// remembers both; Hide tears both down after a press on the blocker, a choice or a disable. Rows
// are built from the options as they stand during Show, so later option changes do not reach an
// open list.
constexpr Color kListColor{1, 1, 1, 1};
constexpr Color kItemTextColor{0.2f, 0.2f, 0.2f, 1};
constexpr Color kChosenItemColor{0.85f, 0.9f, 1, 1};

// Walks all the way up and keeps the last hit, so a dropdown inside a nested canvas still gets the
// outermost one. Null when no Canvas is found.
GameObject* RootCanvasObject(GameObject& from) {
    GameObject* top = nullptr;
    for (GameObject* o = &from; o; o = o->parent())
        if (o->GetComponent<Canvas>()) top = o;
    return top;
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Clamps the old index to the new list: with value_ 4 and three options it becomes 2 and
    // listeners hear it. An index that still fits stays silent, even if its text differs.
    Set(value_, true);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // Appending cannot push the index out of range, so only the caption may need to change, as
    // when the first option arrives.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    Set(0, true);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    // An empty list gives 0 rather than -1, which keeps the bounds of clamp in order.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    index = std::clamp(index, 0, last);
    const bool changed = index != value_;
    value_ = index;
    RefreshShownValue();
    // Comes last so that listeners already see the new index and caption.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text = options_.empty() ? std::string{} : options_[static_cast<size_t>(value_)];
}

std::string Dropdown::ItemName(int index, std::string_view option) {
    return "Item " + std::to_string(index) + ": " + std::string(option);
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    GameObject* canvas = RootCanvasObject(gameObject());
    if (!canvas) {
        Log::Warning("Dropdown '" + gameObject().name() + "' is not on a canvas; list not shown");
        return;
    }
    World& world = gameObject().world();
    const Rect own = RectTransform::Of(gameObject()).CanvasRect();
    const float rowHeight = itemHeight > 0 ? itemHeight : std::max(own.height, 1.f);
    const float listHeight = rowHeight * static_cast<float>(options_.size());
    // The listeners below live on objects outside the dropdown's own subtree, so they hold a Ref
    // and check it instead of capturing this.
    Ref<Dropdown> self(this);

    // Created last under the root canvas, so they draw over (and take presses
    // before) everything else on it.
    GameObject* blocker = world.CreateObject(kBlockerName, canvas);
    RectTransform::Of(*blocker).StretchToParent();
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    blocker_ = blocker;

    GameObject* list = world.CreateObject(kListName, canvas);
    RectTransform& listRect = RectTransform::Of(*list);
    listRect.SetAnchors({0, 0}, {0, 0});
    // Opens downwards only if the whole list stays above the canvas's bottom edge. With own.y 300
    // and rows of 60, four rows leave 60 and hang below; six would reach -60, so the list grows up
    // from yMax instead.
    const bool below = own.y - listHeight >= 0;
    listRect.SetPivot(below ? Vector2{0, 1} : Vector2{0, 0});
    listRect.SetSizeDelta({own.width, listHeight});
    listRect.SetAnchoredPosition(below ? Vector2{own.x, own.y} : Vector2{own.x, own.yMax()});
    list->AddComponent<Image>()->color = kListColor;
    list_ = list;

    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        const std::string& option = options_[static_cast<size_t>(i)];
        GameObject* item = world.CreateObject(ItemName(i, option), list);
        RectTransform& r = RectTransform::Of(*item);
        r.SetAnchors({0, 1}, {1, 1});
        r.SetPivot({0.5f, 1});
        r.SetSizeDelta({0, rowHeight});
        // Offsets run down from the list's top edge: with rows of 60, row 2 sits at -120.
        r.SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
        item->AddComponent<Image>()->color = i == value_ ? kChosenItemColor : kListColor;
        item->AddComponent<Button>()->onClick.AddListener([self, i] {
            if (Dropdown* d = self.get()) {
                d->SetValue(i);
                d->Hide();
            }
        });
        GameObject* label = world.CreateObject("Item Label", item);
        RectTransform::Of(*label).StretchToParent();
        auto* text = label->AddComponent<Text>();
        text->text = option;
        text->alignment = TextAnchor::MiddleLeft;
        text->color = kItemTextColor;
        // Leaves the press to the row's own image and Button.
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    World& world = gameObject().world();
    // Harmless when nothing is open, since empty refs are skipped.
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->get()) {
            // Inert at once: the destroy itself waits for the end of the frame.
            o->SetActive(false);
            world.Destroy(o);
        }
        part->reset();
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (pressAccepted()) Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, so disabling the dropdown would not take it away by
    // itself.
    Hide();
}

}  // namespace engine
