/// @file AnalyticsDevView.cpp
#include "analytics/AnalyticsDevView.h"

#include <cstdio>
#include <string>

#include "level/DevMode.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/AnalyticsStandIns.h"

namespace {
/// Above the dialogs, below the toast.
constexpr int kSortingOrder = 950;
}  // namespace

// Builds the whole text afresh from the log and the notification list, both static, so it works
// even when no panel has been built.
std::string AnalyticsDevView::Contents() {
    std::string text = "Analytics (last " + std::to_string(kLines) + ")\n";
    const auto& all = sdk::AnalyticsLog::Recorded();
    // With 25 lines this starts at 5 and shows 5 to 24. The comparison comes first because the
    // sizes are unsigned, and 6 - 20 would wrap to a huge index.
    const size_t from = all.size() > kLines ? all.size() - kLines : 0;
    for (size_t i = from; i < all.size(); ++i) {
        const sdk::AnalyticsLine& line = all[i];
        char t[24];
        std::snprintf(t, sizeof t, "%8.2f ", line.t);
        text += t + line.service + " " + line.kind + " " + line.name;
        for (const auto& [name, value] : line.TextParams()) text += " " + name + "=" + value;
        text += "\n";
    }
    text += "\nScheduled notifications\n";
    const auto& scheduled = sdk::LocalNotifications::scheduled();
    if (scheduled.empty()) text += "(none)\n";
    for (const auto& n : scheduled)
        text += "#" + std::to_string(n.id) + " " + n.channel + " at " + n.fireTime + " every " +
                std::to_string(n.repeatHours) + " h: " + n.title + " - " + n.text + "\n";
    return text;
}

// Creates a canvas, a dark backdrop under it and the label under that, then keeps references to
// the root and the text for Update.
void AnalyticsDevView::Build() {
    engine::GameObject* root = engine::GameObject::Create("AnalyticsDevView", &gameObject());
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->overrideSorting = true;
    engine::GameObject* back = engine::GameObject::Create("AnalyticsDevViewBack", root);
    engine::RectTransform::Of(*back).StretchToParent();
    auto* image = back->AddComponent<engine::Image>();
    image->color = engine::Color{0, 0, 0, 0.85f};
    image->raycastTarget = false;
    engine::GameObject* label = engine::GameObject::Create("AnalyticsDevViewText", back);
    engine::RectTransform& rect = engine::RectTransform::Of(*label);
    rect.StretchToParent();
    // The delta is relative to the stretched parent, leaving the text 40 units narrower and 80
    // shorter than the backdrop.
    rect.SetSizeDelta({-40, -80});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 19;
    text->color = engine::Color::white();
    // Event values are shown literally, so any markup-like characters in them stay visible.
    text->richText = false;
    text->raycastTarget = false;
    panel_ = root;
    text_ = text;
    // Starts hidden because Update flips the state right after building, so the first key press
    // shows the panel.
    root->SetActive(false);
}

// Also false before the first key press, when no panel exists.
bool AnalyticsDevView::shown() const {
    return panel_ && panel_->activeSelf();
}

void AnalyticsDevView::Update() {
    if (!DevMode::enabled()) return;
    if (engine::Engine::Current().input().GetKeyDown(engine::Key::E)) {
        if (!panel_) Build();
        panel_->SetActive(!panel_->activeSelf());
    }
    // Runs after the toggle, so the panel has current text in the frame it opens, and the text is
    // not rebuilt while hidden.
    if (shown() && text_) text_->text = Contents();
}
