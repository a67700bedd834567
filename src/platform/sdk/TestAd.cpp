/// @file TestAd.cpp
#include "platform/sdk/TestAd.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/Time.h"
#include "platform/sdk/StandInUi.h"

namespace sdk {
namespace {

/// Above the game and the consent form, below toasts.
constexpr int kTestAdSortingOrder = 980;

}  // namespace

TestAd* TestAd::Present(std::string_view network, std::string_view format, std::string_view unit,
                        std::function<void()> closed) {
    using engine::Color;
    engine::GameObject* root = ui::OverlayCanvas(std::string(kTestAdName), kTestAdSortingOrder);
    engine::GameObject* page = ui::Panel("TestAdPage", root, {}, {}, Color{0.08f, 0.09f, 0.12f, 1});
    const std::string text = "TEST AD \u2014 " + std::string(network) + " " + std::string(format) +
                             " \u2014 " + std::string(unit);
    ui::Caption(std::string(kTestAdLabelName), page, {0, 200}, {1000, 300}, text, 44);
    engine::Button* close = ui::TextButton(std::string(kTestAdCloseButtonName), page, {430, 860},
                                           {160, 120}, Color{0.3f, 0.3f, 0.35f, 1}, "X");
    // Hidden at first; Update switches it on once kTestAdCloseAfter has passed.
    close->gameObject().SetActive(false);
    auto* ad = root->AddComponent<TestAd>();
    ad->closed_ = std::move(closed);
    ad->closeButton_ = &close->gameObject();
    ad->shownAt_ = engine::Time::unscaledTime();
    // The handler holds a Ref instead of a bare pointer, so a press that arrives after the ad is
    // gone does nothing.
    close->onClick.AddListener([ad = engine::Ref<TestAd>(ad)] {
        if (ad) ad->Close();
    });
    engine::Log::Info("Test ad shown: " + text);
    engine::Engine& e = engine::Engine::Current();
    // Focus goes first and the pause follows; Close undoes them in the opposite order.
    e.SendApplicationFocus(false);
    e.SetApplicationPaused(true);
    return ad;
}

bool TestAd::Showing() {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return false;
    // An ad that has begun to close no longer counts, even if the world still lists it.
    for (TestAd* ad : e->world().FindObjectsOfType<TestAd>())
        if (!ad->closing_) return true;
    return false;
}

void TestAd::Update() {
    // Unscaled time keeps the wait independent of the game's time scale. The 1e-9 absorbs
    // rounding: an elapsed 0.9999999995 s already counts as the full second.
    if (engine::Time::unscaledTime() - shownAt_ + 1e-9 < kTestAdCloseAfter) return;
    if (engine::GameObject* close = closeButton_.get(); close && !close->activeSelf())
        close->SetActive(true);
}

void TestAd::Close() {
    if (closing_) return;
    // Set before the callback runs, so a Close call made from inside it returns at once and the
    // pause and focus calls are not repeated.
    closing_ = true;
    engine::Log::Info("Test ad closed");
    engine::Destroy(&gameObject());
    // The member is emptied before the call, so the callback can run once at most.
    if (closed_) std::exchange(closed_, {})();
    engine::Engine& e = engine::Engine::Current();
    e.SetApplicationPaused(false);
    e.SendApplicationFocus(true);
}

}  // namespace sdk
