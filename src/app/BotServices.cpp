/// @file BotServices.cpp
#include "app/BotServices.h"

#include "level/AdBreakHandler.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/AppUpdate.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/StoreReview.h"
#include "platform/sdk/TestAd.h"
#include "scenes/AdBreakPanels.h"
#include "scenes/RateUsDialog.h"
#include "scenes/ServicesScene.h"
#include "services/Corvanta.h"
#include "services/RateUSManager.h"

namespace app {

bool WidgetShows(std::string_view name) {
    const engine::GameObject* widget = engine::ui::FindWidget(name);
    return widget && widget->activeInHierarchy();
}

// The widget's objects are found by the part after the last slash. With no slash, rfind gives
// npos, and npos + 1 wraps to 0, so the whole name is kept. Both fields are views, so the text
// behind the name must outlive the watch.
WidgetWatch::WidgetWatch(std::string_view name)
    : name_(name), last_(name.substr(name.rfind('/') + 1)) {}

bool WidgetWatch::Shows() {
    const engine::World& world = engine::Engine::Current().world();
    // The list is fetched again on the first call, in another world or after the lists of names
    // changed; otherwise named_ could point at a list that no longer holds. world_ is only
    // compared, never followed.
    if (!named_ || world_ != &world || lists_ != engine::World::NameListChanges()) {
        world_ = &world;
        lists_ = engine::World::NameListChanges();
        named_ = &world.ObjectsNamed(last_);
    }
    // The look-up finds nothing while none of them is active and staying.
    for (const engine::GameObject* object : *named_)
        if (!object->destroyPending() && object->activeInHierarchy()) return WidgetShows(name_);
    return false;
}

CoveringWatch::CoveringWatch()
    : consent(sdk::kConsentButtonName), testAdClose(sdk::kTestAdCloseButtonName) {}

ServicesAnswer AnswerCoveringDialogs(CoveringWatch& watch) {
    // The first dialog found decides the answer, so the order of these checks is the order of
    // priority.
    if (watch.consent.Shows()) return {true, sdk::kConsentButtonName, true};
    const Corvanta* facade = Corvanta::Instance();
    const auto up = [](const engine::Ref<engine::GameObject>& dialog) {
        return dialog && dialog->activeInHierarchy();
    };
    // While offline the tap is empty but the answer is still busy, so the bot waits instead of
    // playing underneath.
    if (facade && up(facade->NoInternetDialog))
        return {true, sdk::Reachability::IsReachable() ? scenes::kNoInternetRetryName : ""};
    if (sdk::StoreReview::DialogShowing()) return {true, sdk::kStoreReviewSubmitName};
    // While an accepted update downloads, play goes on.
    if (sdk::AppUpdate::DialogShowing() && WidgetShows(sdk::kAppUpdateAcceptName))
        return {true, sdk::kAppUpdateAcceptName};
    const AdBreakHandler* breaks = AdBreakHandler::current.get();
    if (breaks && up(breaks->adBreakPanel_With_Inapps)) return {true, scenes::kILikeAdsButtonName};
    if (facade && up(facade->RateUsDialog)) {
        const engine::GameObject* button = engine::ui::FindWidget(scenes::kRateUsNotNowName);
        // The caption is the button's first child. If any link of this chain is missing, label
        // stays null and the answer falls through to the stars.
        const engine::GameObject* caption = button ? button->GetChild(0) : nullptr;
        const engine::Text* label = caption ? caption->GetComponent<engine::Text>() : nullptr;
        // Five stars first; the button then reads "Submit".
        if (label && label->text == RateUSManager::kSubmit)
            return {true, scenes::kRateUsNotNowName};
        // The rating takes two answers: this one until the caption changes, then the button on a
        // later call.
        return {true, scenes::kRateUsFiveStarsName};
    }
    // A format ad on the ad screen shares the close button's name; the bot
    // decides when that one goes while it watches the ad.
    if (!sdk::AdScreen::Current() && watch.testAdClose.Shows())
        return {true, sdk::kTestAdCloseButtonName, true};
    return {};
}

}  // namespace app
