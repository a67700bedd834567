/// @file Services.h
/// Test helpers around the services layer: its show requests as the format
/// managers saw them, scripted rewarded videos, the shipped ads
/// configuration with changes, and a fresh process state.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/media/TextResources.h"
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

using VideoAnswer = RVManager::TestRewardedAnswer;
inline void ScriptVideos(VideoAnswer answer, double closeAfter = 0) {
    RVManager::Instance()->TestScriptRewardedVideos(answer, closeAfter);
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
