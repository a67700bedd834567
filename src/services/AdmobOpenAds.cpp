/// @file AdmobOpenAds.cpp
#include "services/AdmobOpenAds.h"

#include "platform/engine/core/Log.h"
#include "services/AdReports.h"
#include "services/AdmobRVInter.h"
#include "services/Corvanta.h"
#include "services/InterestitialsManager.h"
#include "services/PlaceholderReader.h"
#include "services/RVManager.h"

// Starts the AdMob and MAX SDKs, asks for ads from the network the PlaceholderReader assigns, and
// handles the load and payment answers of AdMob's app-open ad. InternalOpeanAdOnStartup runs the
// launch decisions and brings up MAX only after AdMob has answered, while StartSDKsWithoutLaunchAd
// starts both without that chain. AdmobReady and MaxReady then pass the load requests to the
// format managers, skipping a manager that has no instance.
void AdmobOpenAds::Awake() {
    OpenAdsManager::Awake();
    slot_.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

// Needs a living facade: the id is read from it on each call and handed out by reference.
const std::string& AdmobOpenAds::unitId() const {
    return Corvanta::Instance()->AdmobOpenAdID;
}

void AdmobOpenAds::InternalOpeanAdOnStartup() {
    InitAdmob(
        [this] {
            // AdMob raises its events on the game loop (the stand-in always does).
            LaunchDecisions(flg_temp);
            log("Admob SDK Initted.");
            // Raised only after the launch decisions above have run.
            AdmobSDKInnit = true;
            const PlaceholderReader& reader = PlaceholderReader::Instance();
            // One format on MAX is enough to need its SDK. Starting it inside this callback makes
            // MAX wait for AdMob.
            if (reader.areBannerMax || reader.areInterMax || reader.areRewardedMax) {
                log("Inters or Rewarded are Max, Initing Max.");
                InitMax([this] {
                    MaxSDKInitted = true;
                    log("Max SDK Initted.");
                });
            } else {
                log("Inters & RV from Admob.");
            }
        },
        {});
}

void AdmobOpenAds::StartSDKsWithoutLaunchAd() {
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    // Here MAX is requested first and does not wait for AdMob's answer.
    if (reader.areBannerMax || reader.areInterMax || reader.areRewardedMax)
        InitMax([this] {
            MaxSDKInitted = true;
            log("Max SDK Initted.");
        });
    InitAdmob([this] { AdmobSDKInnit = true; }, {});
}

void AdmobOpenAds::AdmobReady() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    if (reader.areInterAdmob) {
        if (InterestitialsManager* inter = InterestitialsManager::Instance())
            inter->loadAdmobInterAd();
        Report(sdk::AdNetworkKind::AdMob, "Interestitial", "AdRequest");
    }
    const PlaceholderEntry rvInter = reader.getPlceHolderObj(reader.RVInterPlaceholder);
    // This format is decided by its placeholder's own entry, not by a reader flag: it must be
    // enabled and set to AdMob.
    if (rvInter->RVInter.Enabled && rvInter->RVInter.Network == AdNetwork::Admob) {
        Corvanta::Instance()->enabelRVInterAds();
        if (AdmobRVInter* manager = AdmobRVInter::Instance()) manager->loadAdmobRVInter();
        Report(sdk::AdNetworkKind::AdMob, "RewardedInterestitial", "AdRequest");
    }
    if (reader.areRewardedAdmob) {
        Report(sdk::AdNetworkKind::AdMob, "RewardedVideo", "AdRequest");
        if (RVManager* rv = RVManager::Instance()) rv->loadAdmobRewardedAds();
    }
}

// Only the rewarded load depends on a reader flag here; the interstitial one is requested whenever
// its manager exists.
void AdmobOpenAds::MaxReady() {
    if (InterestitialsManager* inter = InterestitialsManager::Instance()) inter->loadMaxAd();
    if (PlaceholderReader::Instance().areRewardedMax) {
        Report(sdk::AdNetworkKind::Max, "RewardedVideo", "AdRequest");
        if (RVManager* rv = RVManager::Instance()) rv->loadMaxRewardedAds();
    }
}

void AdmobOpenAds::LoadAnswered(const sdk::Outcome& outcome) {
    // A failed load leaves here, so appOpenAd is set and Loaded() called only after a success.
    if (!outcome.ok) {
        LoadFailed(outcome);
        return;
    }
    engine::Log::Info("Admob App open ad loaded with response : " + unitId());
    appOpenAd = true;
    Loaded();
}

void AdmobOpenAds::AdmobPaid(const sdk::AdValue& value) {
    AdReports::trackAdmobRevenue(value, FirebaseManager::AdFormats::OpenAd);
    AdReports::logAdmobData(FirebaseManager::AdStatus::AdPaid, FirebaseManager::AdFormats::OpenAd,
                            Corvanta::Instance()->Placeholder_OpenAd, &value);
    // AdMob gives amounts in millionths of the currency unit, so 2,500,000 is reported as 2.5.
    Report(sdk::AdNetworkKind::AdMob, "OpenAd", "AdPaid", static_cast<double>(value.Value) / 1e6);
}
