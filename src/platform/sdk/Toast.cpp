/// @file Toast.cpp
#include "platform/sdk/Toast.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace sdk {
namespace {

// Logs each toast and, when an engine is running, shows it on a single reused strip. Toast::Show
// looks for the ToastStrip in the current world, has MakeStrip build one if there is none, and
// calls Present, which sets the text, switches the strip on and schedules its hiding. The
// component sits on the root object, while the visible part is a child that is switched on and
// off.
constexpr std::string_view kStripName = "Toast";
constexpr std::string_view kLabelName = "ToastText";
/// Above every canvas of the game.
constexpr int kToastSortingOrder = 1000;

ToastStrip* MakeStrip() {
    engine::GameObject* root = engine::GameObject::Create(std::string(kStripName));
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kToastSortingOrder;
    canvas->overrideSorting = true;

    // This must stay the root's first child, since Present and its timer reach it with
    // GetChild(0).
    engine::GameObject* strip = engine::GameObject::Create("ToastStrip", root);
    engine::RectTransform& rect = engine::RectTransform::Of(*strip);
    rect.SetSizeDelta({960, 120});
    rect.SetAnchoredPosition({0, -700});
    auto* background = strip->AddComponent<engine::Image>();
    background->color = engine::Color{0.1f, 0.1f, 0.1f, 0.85f};
    // Neither the background nor the label takes pointer hits, so the toast does not block what
    // lies under it.
    background->raycastTarget = false;

    engine::GameObject* label = engine::GameObject::Create(std::string(kLabelName), strip);
    engine::RectTransform::Of(*label).StretchToParent();
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 36;
    text->color = engine::Color::white();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->richText = false;
    text->raycastTarget = false;
    return root->AddComponent<ToastStrip>();
}

}  // namespace

void Toast::Show(std::string_view text) {
    engine::Log::Info(std::string(kToastLogPrefix) + std::string(text));
    engine::Engine* running = engine::Engine::TryCurrent();
    if (!running) return;
    // Searching the world instead of keeping a pointer means that a new engine gets a strip of its
    // own.
    ToastStrip* strip = running->world().FindObjectOfType<ToastStrip>(true);
    if (!strip) strip = MakeStrip();
    strip->Present(text);
}

void ToastStrip::Present(std::string_view text) {
    text_ = std::string(text);
    // After an earlier toast the label sits under a switched-off strip, so the search has to
    // include inactive children.
    engine::Text* label = gameObject().GetComponentInChildren<engine::Text>(true);
    if (label) label->text = text_;
    // The canvas stays on; only the strip under it comes and goes.
    engine::Transform& root = gameObject().transform();
    if (root.childCount() > 0) root.GetChild(0)->gameObject().SetActive(true);
    // Drops the previous toast's timer. With toasts at 0 s and 1.5 s, the old timer would hide the
    // second after only 0.5 s; now it stays until 3.5 s.
    CancelInvoke(hide_);
    hide_ = Invoke(
        [this] {
            engine::Transform& t = gameObject().transform();
            if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(false);
        },
        kToastSeconds, engine::TimeMode::Realtime);
}

}  // namespace sdk
