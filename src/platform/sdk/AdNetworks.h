/// @file AdNetworks.h
/// Stand-ins for the two ad networks, AdMob and MAX, in their test modes:
/// interstitial, rewarded, rewarded-interstitial, banner and MREC units
/// that load after a latency, fill or fail, and show on the ad screen
/// (AdScreen.h) until the viewer closes them. stand-ins.json scripts them:
///
///     "admob": {"load": {...}, "show": {...}},
///     "max":   {"load": {...}, "show": {...}}
///
/// each an operation script (OperationScript::FromJson) whose units are the
/// ad unit ids. A load's "outcome" is the fill; "expire": seconds after
/// which a loaded AdMob ad can no longer be shown. A show's "outcome" is
/// whether it displays, and its own members say what the viewer does:
/// "viewer": "player" (stays until closed on the ad screen), "end" (watched
/// to the end) or "early" (closed before the reward), "close": seconds on
/// screen for "end" and "early", "click": true, "paid": "before", "after"
/// (the close) or "none", "revenue": USD, "network": the MAX network name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AdRevenue.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/StandIn.h"

namespace sdk {

enum class AdNetworkName { Admob, Max };
enum class AdUnitFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };
std::string_view ToString(AdNetworkName network);
/// MAX's format label ("INTER", "REWARDED", ...).
std::string_view ToString(AdUnitFormat format);

/// What a viewer does with a full-screen ad in one show.
enum class Viewer { Player, WatchedToEnd, ClosedEarly };
/// When the paid event of a show arrives.
enum class PaidWhen { BeforeClose, AfterClose, Never };

/// One show's script in typed form (tests); "show" attempts carry the same.
struct ShowAnswer {
    Outcome outcome;
    Viewer viewer = Viewer::Player;
    double closeAfter = 0;
    bool click = false;
    PaidWhen paid = PaidWhen::BeforeClose;
    std::optional<double> revenue;
    Delivery delivery = Delivery::NextFrame;

    Attempt ToAttempt() const;
    static ShowAnswer FromAttempt(const Attempt& attempt);
};

/// MAX's error information.
struct MaxErrorInfo {
    int Code = 0;
    std::string Message;
};

/// Revenue of one impression when the script names none, by format (USD).
double DefaultRevenue(AdUnitFormat format);

/// The scripts of one network.
class AdNetworkScripts {
public:
    OperationScript& load();
    OperationScript& show();
    void Reset(AdNetworkName network);

    /// The next show at `unit` answers as `answer` (every later one too
    /// when `attempt` is -1).
    void ScriptShow(std::string_view unit, ShowAnswer answer, int attempt = -1);
    /// The next load at `unit` fills, or fails with `message`.
    void ScriptLoad(std::string_view unit, bool fill, double latency = 0,
                    std::string message = "No fill", int attempt = -1,
                    Delivery delivery = Delivery::WorkerThread);

private:
    void Read();
    AdNetworkName network_ = AdNetworkName::Admob;
    bool read_ = false;
    OperationScript load_, show_;
};

AdNetworkScripts& AdmobScripts();
AdNetworkScripts& MaxScripts();

// --- AdMob --------------------------------------------------------------------------------

/// One loaded AdMob full-screen ad (interstitial, rewarded or rewarded
/// interstitial). Events are set by the game; a destroyed ad raises none.
class AdmobFullScreenAd : public std::enable_shared_from_this<AdmobFullScreenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AdmobFullScreenAd> ad,
                                            std::optional<std::string> error)>;
    /// Requests an ad of `format` for `unit`; the answer arrives as scripted.
    static void Load(AdUnitFormat format, std::string unit, LoadCallback done);

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(std::string error)> OnAdFullScreenContentFailed;
    std::function<void(AdValue value)> OnAdPaid;

    /// Loaded, not shown yet, not expired, not destroyed.
    bool CanShowAd() const;
    /// Puts the ad on the ad screen; `userRewardEarned` runs when a rewarded
    /// format's reward is earned. `placement` is shown on the ad.
    void Show(std::function<void()> userRewardEarned = nullptr, std::string placement = {});
    void Destroy();
    bool destroyed() const { return destroyed_; }
    /// The ad outlives its validity (hours in the background): it can no
    /// longer be shown.
    void Expire() { expiresAt_ = 0; }
    std::string ResponseInfo() const;
    AdUnitFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }

private:
    AdmobFullScreenAd(AdUnitFormat format, std::string unit) : format_(format), unit_(unit) {}
    AdUnitFormat format_;
    std::string unit_;
    bool shown_ = false;
    bool destroyed_ = false;
    double expiresAt_ = -1;  ///< unscaled engine time; -1 never
};

/// An AdMob banner or MREC view.
class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
public:
    static std::shared_ptr<AdmobBannerView> Create(std::string unit, AdmobAdSize size,
                                                   AdmobAdPosition position);

    std::function<void()> OnBannerAdLoaded;
    std::function<void(std::string error)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(AdValue value)> OnAdPaid;

    /// Loads the view with a request carrying `extras` ("collapsible", ...).
    void LoadAd(std::map<std::string, std::string> extras = {});
    void Destroy();
    bool destroyed() const { return destroyed_; }
    /// Clears the five event handlers.
    void DetachEvents();
    const std::string& unit() const { return unit_; }
    AdmobAdSize size() const { return size_; }
    AdmobAdPosition position() const { return position_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }
    bool loaded() const { return loaded_; }
    /// The viewer tapped the banner (the ad screen calls it).
    void Tap();

private:
    AdmobBannerView(std::string unit, AdmobAdSize size, AdmobAdPosition position)
        : unit_(std::move(unit)), size_(size), position_(position) {}
    std::string unit_;
    AdmobAdSize size_;
    AdmobAdPosition position_;
    std::map<std::string, std::string> extras_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

/// AdMob's anchored adaptive banner size at full screen width (portrait).
AdmobAdSize AdmobAdaptiveBannerSize();

// --- MAX ------------------------------------------------------------------------------------

/// What a MAX format reports, unit id first. Listeners register for a
/// format and remove themselves before they go away.
class MaxAdListener {
public:
    virtual ~MaxAdListener() = default;
    virtual void OnAdLoaded(const std::string&, const MaxAdInfo&) {}
    virtual void OnAdLoadFailed(const std::string&, const MaxErrorInfo&) {}
    virtual void OnAdDisplayed(const std::string&, const MaxAdInfo&) {}
    virtual void OnAdDisplayFailed(const std::string&, const MaxErrorInfo&, const MaxAdInfo&) {}
    virtual void OnAdClicked(const std::string&, const MaxAdInfo&) {}
    virtual void OnAdHidden(const std::string&, const MaxAdInfo&) {}
    virtual void OnAdRevenuePaid(const std::string&, const MaxAdInfo&) {}
    virtual void OnAdReceivedReward(const std::string&, const MaxAdInfo&) {}
};

class MaxSdk {
public:
    static void AddListener(AdUnitFormat format, MaxAdListener* listener);
    static void RemoveListener(MaxAdListener* listener);

    /// Interstitial and rewarded units (format Interstitial or Rewarded).
    static void LoadAd(AdUnitFormat format, const std::string& unit);
    static bool IsAdReady(const std::string& unit);
    /// A load of `unit` has been asked for and not answered yet.
    static bool IsLoading(const std::string& unit);
    static void ShowAd(const std::string& unit, std::string placement = {});
    /// The loaded ad of `unit` outlives its validity: the unit is no longer ready.
    static void ExpireAd(const std::string& unit);

    /// Banner and MREC units (format Banner or MRec): created at a position,
    /// loaded at once and shown when asked.
    static void CreateBanner(AdUnitFormat format, const std::string& unit,
                             MaxBannerPosition position);
    static void SetBannerExtraParameter(const std::string& unit, std::string key,
                                        std::string value);
    static void SetBannerBackgroundColor(const std::string& unit, std::uint32_t rgba);
    static void ShowBanner(const std::string& unit);
    static void DestroyBanner(const std::string& unit);

    /// Back to nothing loaded and no listeners (stand-ins reset).
    static void Reset();
};

}  // namespace sdk
