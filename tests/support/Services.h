/// @file Services.h
/// Test helpers around the services layer: its show requests as the format
/// managers saw them, rewarded videos scripted on the network stand-ins, the shipped ads
/// configuration with changes, and a fresh process state.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/Engine.h"
#include "platform/engine/media/TextResources.h"
#include "platform/sdk/AdNetworks.h"
#include "services/Corvanta.h"
#include "services/InterestitialsManager.h"
#include "services/RVManager.h"

namespace support {

/// Show requests that reached the interstitial and rewarded managers.
inline int AdRequestsAt(std::string_view format, CorvantaPlaceholders at) {
    int n = 0;
    for (const auto* list :
         {InterestitialsManager::Instance() ? &InterestitialsManager::Instance()->adRequests()
                                            : nullptr,
          RVManager::Instance() ? &RVManager::Instance()->adRequests() : nullptr})
        if (list)
            for (const AdRequest& r : *list) n += r.format == format && r.placement == at;
    return n;
}
inline size_t AdRequestCount() {
    size_t n = 0;
    if (InterestitialsManager* m = InterestitialsManager::Instance()) n += m->adRequests().size();
    if (RVManager* m = RVManager::Instance()) n += m->adRequests().size();
    return n;
}

/// What the viewer of the next rewarded videos does.
enum class VideoAnswer {
    /// Watched to the end: the reward is earned and the video closes
    /// `closeAfter` real seconds after the show (never on its frame).
    Completed,
    /// Closed before the reward, `closeAfter` seconds after the show.
    ClosedEarly,
};
/// Scripts the rewarded units of both networks: they fill at once, report
/// on the game loop as they happen, and every later show answers `answer`.
/// A video is loaded before this returns.
inline void ScriptVideos(VideoAnswer answer, double closeAfter = 0) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    sdk::Attempt fill;
    fill.delivery = sdk::Delivery::Inline;
    sdk::ShowAnswer show;
    show.viewer =
        answer == VideoAnswer::Completed ? sdk::Viewer::WatchedToEnd : sdk::Viewer::ClosedEarly;
    show.closeAfter = closeAfter;
    show.delivery = sdk::Delivery::Inline;
    for (auto [scripts, unit] :
         {std::pair{&sdk::MaxScripts(), facade->ApplovoinRewardedVideoUnitID},
          std::pair{&sdk::AdmobScripts(), facade->AdmobRVideoID}}) {
        scripts->load().SetUnit(unit, fill);
        scripts->ScriptShow(unit, show);
    }
    RVManager* manager = RVManager::Instance();
    if (!manager) return;
    manager->loadRewardedVideoAds();
    // A load still in flight from before answers first.
    auto ready = [&] {
        return sdk::MaxSdk::IsAdReady(facade->ApplovoinRewardedVideoUnitID) ||
               (manager->rewardedVideoAd && manager->rewardedVideoAd->CanShowAd());
    };
    for (int frame = 0; frame < 600 && !ready(); ++frame) {
        engine::Engine::Current().StepFrames(1);
        manager->loadRewardedVideoAds();
    }
}

/// No rewarded video from now on: the loaded ones expire and loads find no fill.
inline void NoVideos() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    sdk::Attempt none;
    none.delivery = sdk::Delivery::Inline;
    none.outcome = sdk::Outcome::Failure(3, "No fill");
    sdk::MaxScripts().load().SetUnit(facade->ApplovoinRewardedVideoUnitID, none);
    sdk::AdmobScripts().load().SetUnit(facade->AdmobRVideoID, none);
    // A load already sent answers as it was scripted then; it lands first.
    for (int frame = 0; frame < 600 && sdk::MaxSdk::IsLoading(facade->ApplovoinRewardedVideoUnitID);
         ++frame)
        engine::Engine::Current().StepFrames(1);
    sdk::MaxSdk::ExpireAd(facade->ApplovoinRewardedVideoUnitID);
    if (RVManager* manager = RVManager::Instance(); manager && manager->rewardedVideoAd)
        manager->rewardedVideoAd->Expire();
}

/// The shipped ads configuration as a document.
inline nlohmann::json ShippedAdsConfig() {
    for (const auto& resource : engine::detail::EmbeddedTextResources())
        if (resource.name == "AdsConfig") return nlohmann::json::parse(resource.text);
    return nlohmann::json::object();
}
/// The shipped configuration with `change` made to it, as text.
inline std::string AdsConfigWith(const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json document = ShippedAdsConfig();
    change(document);
    return document.dump(2);
}
/// Installs it as this process's local "AdsConfig".
inline void UseAdsConfig(const std::function<void(nlohmann::json&)>& change) {
    engine::TextResources::Override("AdsConfig", AdsConfigWith(change));
}

}  // namespace support
