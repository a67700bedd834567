/// @file InternetManager.cpp
#include "frontend/InternetManager.h"

#include <string>

#include "frontend/AudioManagerOld.h"
#include "platform/engine/core/Log.h"
#include "platform/sdk/Reachability.h"

// Compares reachability with the panel's own active flag on each update and acts only when they
// disagree, so the log line and the alert sound come once per loss of connection instead of on
// every frame, and an unset panel turns the whole check off.
void InternetManager::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
}

void InternetManager::Update() {
    if (!noInternetPanel) return;
    const bool reachable = sdk::Reachability::IsReachable();
    if (reachable && noInternetPanel->activeSelf()) {
        noInternetPanel->SetActive(false);
    } else if (!reachable && !noInternetPanel->activeSelf()) {
        engine::Log::Info(std::string(kNoInternetLog));
        noInternetPanel->SetActive(true);
        if (AudioManagerOld* audio = AudioManagerOld::Instance.get()) audio->Play(kWifiError);
    }
}

void InternetManager::OnDestroy() {
    Instance.Release(this);
}
