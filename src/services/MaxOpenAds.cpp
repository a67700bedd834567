/// @file MaxOpenAds.cpp
#include "services/MaxOpenAds.h"

#include "services/AdReports.h"
#include "services/AdmobRVInter.h"
#include "services/Corvanta.h"
#include "services/InterestitialsManager.h"
#include "services/PlaceholderReader.h"
#include "services/RVManager.h"

// Starts MAX, and AdMob where another format needs it, and supplies the MAX side of the steps that
// OpenAdsManager leaves to its derived class. The ready callbacks raise MaxSDKInitted and
// AdmobSDKInnit, and the base Update then calls MaxReady and AdmobReady to send the first loads of
// the other formats. With a launch ad AdMob starts after MAX; without one both are started side by
// side. flg_loadOpenAdonStartUpForInterLoading marks the launch load, so LoadAnswered can tell its
// answer from later ones.
void MaxOpenAds::Awake() {
    OpenAdsManager::Awake();
    slot_.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

const std::string& MaxOpenAds::unitId() const {
    return Corvanta::Instance()->ApplovinOpenAdID;
}

bool MaxOpenAds::adHeld() const {
    return sdk::AdNetwork::Of(sdk::AdNetworkKind::Max).IsAppOpenReady(unitId());
}

bool MaxOpenAds::AdmobNeeded() const {
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    const PlaceholderEntry rvInter = reader.getPlceHolderObj(reader.RVInterPlaceholder);
    return reader.areBannerAdmob || reader.areInterAdmob || reader.areRewardedAdmob ||
           rvInter->RVInter.Network == AdNetwork::Admob;
}

void MaxOpenAds::InternalOpeanAdOnStartup() {
    InitMax([this] {
        log("Max SDK Initted.");
        // Passes the launch marker by reference: it is raised only if a launch load is really
        // going to be sent.
        LaunchDecisions(flg_loadOpenAdonStartUpForInterLoading);
        // Nested in MAX's callback so that AdMob starts second. InitMax does not run this callback
        // when MAX fails to initialise.
        if (AdmobNeeded())
            InitAdmob([this] { AdmobSDKInnit = true; }, "Admob SDK Initted.");
        else
            log("Admob Not Inited for Banners.");
        // The second ready handler of the SDK.
        MaxSDKInitted = true;
        log("Max SDK Initted.");
    });
}

void MaxOpenAds::StartSDKsWithoutLaunchAd() {
    InitMax([this] {
        log("Max SDK Initted.");
        MaxSDKInitted = true;
    });
    if (AdmobNeeded())
        InitAdmob([this] { AdmobSDKInnit = true; }, "Admob SDK Inited");
    else
        log("Admob Not Inited for Banners.");
}

void MaxOpenAds::AdmobReady() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    if (InterestitialsManager* inter = InterestitialsManager::Instance()) inter->loadAdmobInterAd();
    const PlaceholderEntry rvInter = reader.getPlceHolderObj(reader.RVInterPlaceholder);
    if (rvInter->RVInter.Enabled && rvInter->RVInter.Network == AdNetwork::Admob) {
        Corvanta::Instance()->enabelRVInterAds();
        if (AdmobRVInter* manager = AdmobRVInter::Instance()) manager->loadAdmobRVInter();
    }
    if (reader.areRewardedAdmob) {
        Report(sdk::AdNetworkKind::AdMob, "RewardedVideo", "AdRequest");
        if (RVManager* rv = RVManager::Instance()) rv->loadAdmobRewardedAds();
    }
}

void MaxOpenAds::MaxReady() {
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    if (reader.areInterMax) {
        Report(sdk::AdNetworkKind::Max, "Interestitial", "AdRequest");
        if (InterestitialsManager* inter = InterestitialsManager::Instance()) inter->loadMaxAd();
    }
    if (reader.areRewardedMax) {
        Report(sdk::AdNetworkKind::Max, "RewardedVideo", "AdRequest");
        if (RVManager* rv = RVManager::Instance()) rv->loadMaxRewardedAds();
    }
}

void MaxOpenAds::LoadAnswered(const sdk::Outcome& outcome) {
    if (outcome.ok) {
        Loaded();
        if (flg_loadOpenAdonStartUpForInterLoading) {
            // Tells Closed that the ad being dismissed is the launch ad, so it sets
            // lastAdShownTime back. The marker is lowered so that later loads count as ordinary
            // ones.
            flg_temp = true;
            flg_loadOpenAdonStartUpForInterLoading = false;
        }
        return;
    }
    LoadFailed(outcome);
    if (flg_loadOpenAdonStartUpForInterLoading) {
        flg_loadOpenAdonStartUpForInterLoading = false;
        Corvanta& f = *Corvanta::Instance();
        // No launch ad was shown, so the whole interstitial interval is counted as already past:
        // with adTimerInter at 30, the last ad is placed 30 s ago. Only a failed launch load does
        // this; later failures leave the time alone.
        f.lastAdShownTime = engine::Clock::Now() - std::chrono::seconds(f.adTimerInter);
        log("Setting LAST at onOpenAdFailed");
    }
}

void MaxOpenAds::LogLastAdShownMove(bool launchAd) {
    log(launchAd ? "Setting LAST at HandleAdDidDismissFullScreenContent if "
                 : "Setting LAST at HandleAdDidDismissFullScreenContent else ");
}

void MaxOpenAds::MaxPaid(const sdk::MaxAdInfo& info) {
    AdReports::MaxImpressionRevenue(info);
    AdReports::trackMaxRevenue(info, FirebaseManager::AdFormats::OpenAd);
    AdReports::logMaxAdData(FirebaseManager::AdStatus::AdPaid, FirebaseManager::AdFormats::OpenAd,
                            Corvanta::Instance()->Placeholder_OpenAd, &info);
    Report(sdk::AdNetworkKind::Max, "OpenAd", "AdPaid", info.Revenue);
}
