/// @file RVManager.cpp
#include "services/RVManager.h"

#include "platform/engine/time/Clock.h"
#include "services/AdReports.h"
#include "services/PlaceholderReader.h"
#include "services/RetryBackOff.h"

namespace {

using Status = FirebaseManager::AdStatus;
constexpr auto kFormat = FirebaseManager::AdFormats::RewardedVideo;

// Reads the facade's current placement when the event arrives, not the one in force when the ad
// was loaded. Reports therefore follow any change made to Placeholder_RV in between.
CorvantaPlaceholders PlacementOf(const Corvanta* facade) {
    return facade ? facade->Placeholder_RV : CorvantaPlaceholders::Default;
}

/// The entry's rewarded sub-object, after the null-entry and disabled lines.
const AdType* EnabledRewarded(Corvanta& facade, CorvantaPlaceholders p, Placeholder& kept) {
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(p);
    if (!entry) facade.log(RVManager::kNullEntryLog);
    // The copy goes into the caller's variable because the returned pointer points inside it. It
    // stays valid as long as that variable lives, even if a remote document replaces the one
    // looked up.
    kept = *entry;
    if (!kept.RV.Enabled) {
        facade.log(std::string(RVManager::kDisabledLog) + PlaceholderName(p));
        return nullptr;
    }
    return &kept.RV;
}

}  // namespace

// MaxSdk is handed a raw pointer to this component, so the registration has to be undone in
// OnDestroy.
void RVManager::Awake() {
    ServiceComponent::Awake();
    sdk::MaxSdk::AddListener(sdk::AdUnitFormat::Rewarded, this);
    listening_ = true;
}

// The listener is removed only if Awake registered it. Ending the pause here keeps app-open ads
// from staying held back when the component goes away while a video is showing.
void RVManager::OnDestroy() {
    if (listening_) sdk::MaxSdk::RemoveListener(this);
    listening_ = false;
    if (rewardedVideoAd) rewardedVideoAd->Destroy();
    rewardedVideoAd.reset();
    openAdsPause_.End();
    ServiceComponent::OnDestroy();
}

// Loads --------------------------------------------------------------------------------

void RVManager::loadRewardedVideoAds() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    // Both networks may be asked in one call. Each loader returns early when its load is running
    // or its ad is ready, so this can be called after every close, failed show or availability
    // check without piling up requests.
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    if (reader.areRewardedAdmob) loadAdmobRewardedAds();
    if (reader.areRewardedMax) loadMaxRewardedAds();
}

void RVManager::loadMaxRewardedAds() {
    Corvanta* facade = Corvanta::Instance();
    // A load in flight, or an ad waiting to be shown, is not asked for again.
    if (!facade || maxLoading_ || sdk::MaxSdk::IsAdReady(facade->ApplovoinRewardedVideoUnitID))
        return;
    AdReports::logMaxAdData(Status::AdRequest, kFormat, PlacementOf(facade));
    // Set before the call, so that an answer arriving during LoadAd can clear it. Set afterwards,
    // the flag could stay true and block every later load.
    maxLoading_ = true;
    sdk::MaxSdk::LoadAd(sdk::AdUnitFormat::Rewarded, facade->ApplovoinRewardedVideoUnitID);
}

void RVManager::loadAdmobRewardedAds() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade || admobLoading_ || AdmobReady()) return;
    AdReports::logAdmobData(Status::AdRequest, kFormat, PlacementOf(facade));
    // Past the check above, an ad still held is no longer ready to show, so it is released before
    // its replacement is requested.
    if (rewardedVideoAd) rewardedVideoAd->Destroy();
    rewardedVideoAd.reset();
    admobLoading_ = true;
    // The answer may come after the component has been destroyed, so the callbacks test this
    // reference before touching any member.
    engine::Ref<RVManager> self(this);
    sdk::AdmobFullScreenAd::Load(
        sdk::AdUnitFormat::Rewarded, facade->AdmobRVideoID,
        [self](std::shared_ptr<sdk::AdmobFullScreenAd> ad, std::optional<std::string> error) {
            if (!self) return;
            self->admobLoading_ = false;
            self->log("Loading RewardedVideoAd");
            // No retry is scheduled here, unlike the MAX path. The next AdMob request comes with a
            // later call to loadRewardedVideoAds.
            if (error || !ad) {
                self->log("HandleRewardedAdFailedToLoad event received with message: " +
                          error.value_or(""));
                return;
            }
            self->rewardedVideoAd = ad;
            self->log("HandleRewardedVideoAdLoaded event received");
            self->AttachAdmobEvents(*ad);
        });
}

// The handlers capture only the component reference, not the ad, so the ad does not keep itself
// alive through its own callbacks.
void RVManager::AttachAdmobEvents(sdk::AdmobFullScreenAd& ad) {
    engine::Ref<RVManager> self(this);
    ad.OnAdFullScreenContentOpened = [self] {
        if (!self) return;
        self->log("HandleRewardedAdOpening event received for RV");
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = true;
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        Corvanta* facade = Corvanta::Instance();
        self->log("HandleRewardedVideoAdClosed event received");
        if (facade) facade->lastAdShownTime = engine::Clock::Now();
        self->loadRewardedVideoAds();
        if (facade) facade->AdShowingAtTheMoment = false;
        // The reward is not paid here: this flag hands the outcome to Update, which runs the
        // callback on a later frame. MAX has no such step and pays in OnAdHidden.
        self->rewardedVideoAdClosed = true;
        self->showing_ = false;
        self->openAdsPause_.End();
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) self->log("HandleRewardedVideoAdImpressionRecorded event received");
    };
    ad.OnAdClicked = [self] {
        if (!self) return;
        self->log("HandleRewardedVideoAdClicked event received");
        AdReports::logAdmobData(Status::AdClick, kFormat, PlacementOf(Corvanta::Instance()));
    };
    ad.OnAdFullScreenContentFailed = [self](std::string error) {
        if (!self) return;
        self->log("HandleRewardedAdFailedToShow event received with message: " + error);
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = false;
        // The pending reward and its callback are dropped, and rewardedVideoAdClosed is left
        // alone, so Update does nothing for a video that never opened.
        self->rewardedVideoAdisCompleted = false;
        self->rewardedVideoAdCallbackAction = nullptr;
        self->showing_ = false;
        self->openAdsPause_.End();
    };
    ad.OnAdPaid = [self](sdk::AdValue value) {
        if (!self) return;
        self->log("Admob Ad Paid.");
        Corvanta* facade = Corvanta::Instance();
        if (facade) facade->lastAdShownTime = engine::Clock::Now();
        AdReports::logAdmobData(Status::AdPaid, kFormat, PlacementOf(facade), &value);
        AdReports::trackAdmobRevenue(value, kFormat);
    };
}

// Show ---------------------------------------------------------------------------------

void RVManager::BeginShow(Corvanta& facade, std::function<void()> completed) {
    // Call this before the network's show call: the resets below would otherwise wipe out events
    // raised while that call runs. The pause is held until the ad closes, fails to show or the
    // component is destroyed.
    openAdsPause_ = facade.PauseOpenAds();
    showing_ = true;
    // Clears a reward left from an earlier video, so that the new callback cannot be paid for it.
    rewardedVideoAdisCompleted = false;
    rewardedVideoAdClosed = false;
    rewardedVideoAdCallbackAction = std::move(completed);
}

// Returns true when a show was started, which says nothing yet about the reward.
// rewardedFailedCallback runs only when no video can be shown now; with the SDK not initialised or
// the placement disabled, the result is false and neither callback is called.
bool RVManager::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                     std::function<void()> rewardedFailedCallback) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    const CorvantaPlaceholders p = facade->Placeholder_RV;
    // Recorded ahead of the checks, so refused requests are kept in the list too.
    adRequests_.push_back({"RV", p});
    if (!facade->AdsSDKInitialized) {
        log(kNotInitializedLog);
        return false;
    }
    Placeholder entry;
    const AdType* rv = EnabledRewarded(*facade, p, entry);
    if (!rv) return false;
    // While one video is on screen a second cannot be: the request is
    // answered as not ready, and the video on screen keeps its reward.
    const bool onAdmob = rv->Network == AdNetwork::Admob;
    if (!showing_ && onAdmob && AdmobReady()) {
        BeginShow(*facade, std::move(rewardedAdCompleted));
        engine::Ref<RVManager> self(this);
        rewardedVideoAd->Show(
            [self] {
                // Earning only sets the flag; completion waits for the ad to close. A viewer who
                // closes early leaves it false, and Update then drops the callback.
                if (self) self->rewardedVideoAdisCompleted = true;
            },
            PlaceholderName(p));
        return true;
    }
    if (!showing_ && !onAdmob && sdk::MaxSdk::IsAdReady(facade->ApplovoinRewardedVideoUnitID)) {
        BeginShow(*facade, std::move(rewardedAdCompleted));
        sdk::MaxSdk::ShowAd(facade->ApplovoinRewardedVideoUnitID, PlaceholderName(p));
        return true;
    }
    // Also reached while another video is on screen. The callback stored for that video is
    // untouched, since BeginShow was not called for this request.
    if (rewardedFailedCallback) rewardedFailedCallback();
    AdReports::logMaxAdData(Status::AdFailedToShow, kFormat, p);
    loadRewardedVideoAds();
    return false;
}

// A negative answer has a side effect: it starts loading for the networks in use, so asking again
// later may succeed. Neither AdsSDKInitialized nor showing_ is looked at, so a true result does
// not guarantee that showRewardedVideoAds will start a video.
bool RVManager::isRewardedVideoAdAvailable(CorvantaPlaceholders placeholer) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    Placeholder entry;
    const AdType* rv = EnabledRewarded(*facade, placeholer, entry);
    if (!rv) return false;
    if (rv->Network == AdNetwork::Admob) {
        if (AdmobReady()) return true;
        loadRewardedVideoAds();
        log(kAdmobNullLog);
        return false;
    }
    if (sdk::MaxSdk::IsAdReady(facade->ApplovoinRewardedVideoUnitID)) return true;
    loadRewardedVideoAds();
    return false;
}

// MAX events ---------------------------------------------------------------------------

void RVManager::OnAdLoaded(const std::string&, const sdk::MaxAdInfo&) {
    maxLoading_ = false;
    // A successful load ends the run of failures, so the count behind the retry delay starts again
    // from zero.
    retryAttempt = 0;
    log("HandleRewardedVideoAdLoaded event received");
}

void RVManager::OnAdLoadFailed(const std::string&, const sdk::MaxErrorInfo&) {
    // Must be cleared before the retry fires, or loadMaxRewardedAds would take the failed load for
    // one still running and return.
    maxLoading_ = false;
    log(kMaxLoadFailedLog);
    retryDelay = NextRetryDelay(retryAttempt);
    // The retry goes through the common loader, so it also asks AdMob when that network is in use
    // and has no ad.
    Invoke([this] { loadRewardedVideoAds(); }, retryDelay, engine::TimeMode::Game);
}

void RVManager::OnAdDisplayed(const std::string&, const sdk::MaxAdInfo&) {
    if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = true;
}

void RVManager::OnAdDisplayFailed(const std::string&, const sdk::MaxErrorInfo&,
                                  const sdk::MaxAdInfo&) {
    openAdsPause_.End();
    log(kMaxDisplayFailedLog);
    showing_ = false;
    if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = false;
    rewardedVideoAdisCompleted = false;
    rewardedVideoAdCallbackAction = nullptr;
}

void RVManager::OnAdReceivedReward(const std::string&, const sdk::MaxAdInfo&) {
    // OnAdHidden reads this flag, so the reward has to arrive before the ad is hidden. One
    // arriving later finds its callback gone, and BeginShow clears the flag before the next video.
    rewardedVideoAdisCompleted = true;
}

void RVManager::OnAdHidden(const std::string&, const sdk::MaxAdInfo&) {
    Corvanta* facade = Corvanta::Instance();
    log(kMaxClosedLog);
    if (facade) facade->lastAdShownTime = engine::Clock::Now();
    loadRewardedVideoAds();
    if (facade) facade->AdShowingAtTheMoment = false;
    // The callback is moved to a local and the fields are cleared before it runs, so it cannot be
    // called twice. The explicit nullptr is needed because a moved-from std::function has an
    // unspecified state.
    std::function<void()> completed = std::move(rewardedVideoAdCallbackAction);
    rewardedVideoAdCallbackAction = nullptr;
    const bool earned = rewardedVideoAdisCompleted;
    rewardedVideoAdisCompleted = false;
    showing_ = false;
    // Without a reward the callback is simply discarded. rewardedVideoAdClosed is not set on this
    // path, so Update does not handle the same video again.
    if (completed && earned) completed();
    openAdsPause_.End();
}

void RVManager::OnAdRevenuePaid(const std::string&, const sdk::MaxAdInfo& info) {
    AdReports::MaxImpressionRevenue(info);
    Corvanta* facade = Corvanta::Instance();
    if (facade) facade->lastAdShownTime = engine::Clock::Now();
    AdReports::trackMaxRevenue(info, kFormat);
    AdReports::logMaxAdData(Status::AdPaid, kFormat, PlacementOf(facade), &info);
}

void RVManager::OnAdClicked(const std::string&, const sdk::MaxAdInfo& info) {
    AdReports::logMaxAdData(Status::AdClick, kFormat, PlacementOf(Corvanta::Instance()), &info);
}

// Every frame ----------------------------------------------------------------------------

void RVManager::Update() {
    // Finishes AdMob videos. With a reward followed by a close, both flags are true at the next
    // frame, and the callback runs once; on the frame after that, this check returns at once.
    if (!rewardedVideoAdClosed) return;
    rewardedVideoAdClosed = false;
    std::function<void()> completed = std::move(rewardedVideoAdCallbackAction);
    // All state is reset before the callback is called. If the callback starts another video,
    // BeginShow stores new values here, and clearing them afterwards would lose that video's
    // reward.
    rewardedVideoAdCallbackAction = nullptr;
    const bool earned = rewardedVideoAdisCompleted;
    rewardedVideoAdisCompleted = false;
    // A reward earned without a callback takes this branch too, and so gets the same log line as
    // an unfinished video.
    if (!completed || !earned) {
        log(kNotCompletedLog);
        return;
    }
    completed();
}
