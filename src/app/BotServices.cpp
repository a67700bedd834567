/// @file BotServices.cpp
#include "app/BotServices.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AppUpdate.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/StoreReview.h"
#include "scenes/AdBreakPanels.h"
#include "scenes/RateUsDialog.h"
#include "scenes/ServicesScene.h"
#include "services/RateUSManager.h"

namespace app {
namespace {

bool Visible(std::string_view name) {
    const engine::GameObject* widget = engine::ui::FindWidget(name);
    return widget && widget->activeInHierarchy();
}

}  // namespace

ServicesAnswer AnswerServicesDialogs() {
    if (Visible(scenes::kNoInternetRetryName))
        return {true, sdk::Reachability::IsReachable() ? scenes::kNoInternetRetryName : ""};
    if (Visible(sdk::kStoreReviewSubmitName)) return {true, sdk::kStoreReviewSubmitName};
    if (Visible(sdk::kAppUpdateAcceptName)) return {true, sdk::kAppUpdateAcceptName};
    if (Visible(scenes::kILikeAdsButtonName)) return {true, scenes::kILikeAdsButtonName};
    if (Visible(scenes::kRateUsNotNowName)) {
        const engine::GameObject* button = engine::ui::FindWidget(scenes::kRateUsNotNowName);
        const engine::GameObject* caption = button->GetChild(0);
        const engine::Text* label = caption ? caption->GetComponent<engine::Text>() : nullptr;
        // Five stars first; the button then reads "Submit".
        if (label && label->text == RateUSManager::kSubmit)
            return {true, scenes::kRateUsNotNowName};
        return {true, scenes::kRateUsFiveStarsName};
    }
    return {};
}

}  // namespace app
