/// @file InterestitialsManager.cpp
#include "services/InterestitialsManager.h"

#include "services/AdsConfig.h"
#include "services/Corvanta.h"
#include "services/PlaceholderReader.h"

bool InterestitialsManager::ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    const CorvantaPlaceholders p = facade->Placeholder_Inter;
    adRequests_.push_back({"Inter", p});
    const PlaceholderEntry interTemp = PlaceholderReader::Instance().getPlceHolderObj(p);
    if (facade->_areAdsRemoved) {
        facade->log(kAdsRemovedLog);
        return false;
    }
    // An absent entry reads as all defaults, so after its line it is refused
    // as disabled.
    if (!interTemp) facade->log(kNullEntryLog);
    const AdType& inter = interTemp->Inter;
    if (!inter.Enabled) {
        facade->log(std::string(kDisabledLog) + PlaceholderName(p));
        return false;
    }
    if (facade->SDKsessionNumber < inter.StartFromSession) {
        facade->log(std::string(kSessionLog) + std::to_string(inter.StartFromSession) + "/" +
                    std::to_string(facade->SDKsessionNumber));
        return false;
    }
    if (InterestitialAdClosedEvent) InterAdClosedCallBack = std::move(InterestitialAdClosedEvent);
    if (showDoubleAd || inter.Network == AdNetwork::DoubleAd) {
        showDoubleAd = false;
        facade->log("Double Ad is Not Loaded.");
        return false;
    }
    if (!facade->canShowInterBecauseOfTimeCheck()) {
        facade->log(kTimeLog);
        return false;
    }
    facade->log(inter.Network == AdNetwork::Admob ? kAdmobFailedLog : kMaxFailedLog);
    loadInterestitials();
    return false;
}

bool InterestitialsManager::isInterestitialReadyToShow(CorvantaPlaceholders placeholer) {
    const PlaceholderEntry interTemp = PlaceholderReader::Instance().getPlceHolderObj(placeholer);
    const bool ready =
        interTemp->Inter.Network == AdNetwork::Admob ? AdmobAdAvailable : MaxAdAvailable;
    if (!ready) loadInterestitials();
    return ready;
}

void InterestitialsManager::loadInterestitials() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    if (facade->_areAdsRemoved) {
        facade->log("Ads Are Removed.");
        return;
    }
    facade->log("Trying to Load Interestitials.");
}

void InterestitialsManager::Update() {
    if (!interAdClosed) return;
    interAdClosed = false;
    if (auto callback = std::move(InterAdClosedCallBack)) {
        InterAdClosedCallBack = nullptr;
        callback();
    }
}
