/// @file AdNetworks.cpp
#include "platform/sdk/AdNetworks.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/ServerFolder.h"

namespace sdk {
namespace {

/// A test-mode load takes about a second and answers from the network's thread.
Attempt DefaultLoad() {
    Attempt a;
    a.latency = 1.0;
    a.delivery = Delivery::WorkerThread;
    return a;
}

// Without a running engine the clock reads 0, so an ad stamped to expire at 30 stays valid and one
// stamped 0 counts as expired.
double Now() {
    engine::Engine* running = engine::Engine::TryCurrent();
    return running ? running->time().unscaledTime : 0;
}

// Wraps a bare callback in an Attempt so that follow-up events go through the same hub as scripted
// answers.
void Deliver(Delivery delivery, std::function<void()> answer, double latency = 0) {
    Attempt a;
    a.delivery = delivery;
    a.latency = latency;
    StandIns::hub().Schedule(a, std::move(answer));
}

bool Rewarded(AdUnitFormat format) {
    return format == AdUnitFormat::Rewarded || format == AdUnitFormat::RewardedInterstitial;
}

/// The network's half of one full-screen show: what it reports, and when.
struct ShowEvents {
    // MAX shows keep this default. AdMob replaces it with a check that the ad object still exists
    // and is not destroyed.
    std::function<bool()> alive = [] { return true; };
    std::function<void()> opened;
    std::function<void(const Outcome&)> failed;
    std::function<void()> clicked;
    std::function<void(double revenue)> paid;
    std::function<void()> reward;
    std::function<void()> closed;
};

// Runs one show for either network. It settles success or failure first, queues the opening
// events, then hands the screen a close callback that queues the rest. Callers mark the ad as used
// before calling, because a failed show is not handed back.
void PlayFullScreen(AdNetworkName network, AdUnitFormat format, const std::string& unit,
                    std::string placement, const Attempt& attempt, ShowEvents ev) {
    const ShowAnswer answer = ShowAnswer::FromAttempt(attempt);
    const Delivery delivery = answer.delivery;
    // An unset handler queues nothing. `alive` is asked when the event runs, not when it is
    // queued, so destroying an AdMob ad in between silences events already waiting.
    auto deliver = [delivery, alive = ev.alive](std::function<void()> fn) {
        if (!fn) return;
        Deliver(delivery, [alive, fn = std::move(fn)] {
            if (alive()) fn();
        });
    };
    // The screen holds one full-screen ad; the networks refuse a second.
    const Outcome outcome = AdScreen::Current()
                                ? Outcome::Failure(-23, "Another full-screen ad is already showing")
                                : answer.outcome;
    // A failed show reports just `failed`: nothing is presented, and no paid, reward or closed
    // event follows.
    if (!outcome.ok) {
        deliver([ev, outcome] {
            if (ev.failed) ev.failed(outcome);
        });
        return;
    }
    // Scripted revenue wins, even when it is 0; only a missing value falls back to the format's
    // default, such as 0.0125 for a rewarded ad.
    const double revenue = answer.revenue.value_or(DefaultRevenue(format));
    auto paid = [ev, revenue] {
        if (ev.paid) ev.paid(revenue);
    };
    deliver(ev.opened);
    if (answer.paid == PaidWhen::BeforeClose) deliver(paid);
    if (answer.click) deliver(ev.clicked);

    FullScreenAdView view;
    view.network = network;
    view.format = format;
    view.unit = unit;
    view.placement = std::move(placement);
    // Runs when the ad closes, after this function has returned, so it holds copies of everything
    // it uses. The reward is queued before the closed event, and an after-close payment last.
    // `earned` has no effect for an interstitial.
    view.close = [deliver, ev, paid, when = answer.paid, format](bool earned) {
        if (earned && Rewarded(format)) deliver(ev.reward);
        deliver(ev.closed);
        if (when == PaidWhen::AfterClose) deliver(paid);
    };
    const std::uint64_t id = AdScreen::Present(std::move(view));
    // For a Player viewer no close is scheduled; the ad stays up until the screen itself calls
    // `view.close`.
    if (answer.viewer == Viewer::Player) return;
    // Only WatchedToEnd earns the reward; ClosedEarly goes through the same scripted close with
    // `earned` false.
    const bool earned = answer.viewer == Viewer::WatchedToEnd;
    // A scripted viewer never closes on the frame of the show.
    Deliver(
        Delivery::NextFrame, [id, earned] { AdScreen::CloseScripted(id, earned); },
        answer.closeAfter);
}

// Converts dollars to whole millionths: 0.0085 becomes 8500. Rounding matters because the binary
// product can fall just under the whole number, and truncation would then lose one unit.
AdValue ValueOf(double revenue) {
    return AdValue{std::llround(revenue * 1'000'000), "USD"};
}

// The constant exists for its initialiser, which registers the reset hook as the program sets up
// its statics. The value itself carries nothing.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] {
        AdmobScripts().Reset(AdNetworkName::Admob);
        MaxScripts().Reset(AdNetworkName::Max);
        MaxSdk::Reset();
    });
    return true;
}();

}  // namespace

// Read() also uses this text as the section name in the script, so changing a word here changes
// which section is loaded.
std::string_view ToString(AdNetworkName network) {
    return network == AdNetworkName::Admob ? "admob" : "max";
}

std::string_view ToString(AdUnitFormat format) {
    switch (format) {
        case AdUnitFormat::Interstitial:
            return "INTER";
        case AdUnitFormat::Rewarded:
            return "REWARDED";
        case AdUnitFormat::RewardedInterstitial:
            return "REWARDED_INTER";
        case AdUnitFormat::Banner:
            return "BANNER";
        case AdUnitFormat::MRec:
            return "MREC";
    }
    // Reached only by a value outside the enumerators. Keeping it out of the switch, with no
    // default case, lets compilers warn when a new format is not handled.
    return "INTER";
}

double DefaultRevenue(AdUnitFormat format) {
    switch (format) {
        case AdUnitFormat::Interstitial:
            return 0.0085;
        case AdUnitFormat::Rewarded:
        case AdUnitFormat::RewardedInterstitial:
            return 0.0125;
        case AdUnitFormat::Banner:
            return 0.0004;
        case AdUnitFormat::MRec:
            return 0.0011;
    }
    return 0;
}

// Scripts ------------------------------------------------------------------------------------

Attempt ShowAnswer::ToAttempt() const {
    // Packs the typed fields into text details. The key names and words must match those
    // FromAttempt reads, since an unknown word there quietly becomes a default.
    Attempt a;
    a.outcome = outcome;
    a.delivery = delivery;
    a.details["viewer"] = viewer == Viewer::Player         ? "player"
                          : viewer == Viewer::WatchedToEnd ? "end"
                                                           : "early";
    // std::to_string writes six decimals, so 1.5 is stored as "1.500000" and anything finer than a
    // millionth is lost.
    a.details["close"] = std::to_string(closeAfter);
    a.details["click"] = click ? "true" : "false";
    a.details["paid"] = paid == PaidWhen::BeforeClose  ? "before"
                        : paid == PaidWhen::AfterClose ? "after"
                                                       : "none";
    // An unset revenue writes no key, which lets the reader tell "use the format's default" from
    // an explicit 0.
    if (revenue) a.details["revenue"] = std::to_string(*revenue);
    return a;
}

ShowAnswer ShowAnswer::FromAttempt(const Attempt& attempt) {
    ShowAnswer answer;
    answer.outcome = attempt.outcome;
    answer.delivery = attempt.delivery;
    // Missing or unrecognised words fall back to the ShowAnswer defaults: a Player viewer, no
    // click, payment before the close.
    const std::string viewer = attempt.Detail("viewer", "player");
    answer.viewer = viewer == "end"     ? Viewer::WatchedToEnd
                    : viewer == "early" ? Viewer::ClosedEarly
                                        : Viewer::Player;
    // Returns nothing for text that is empty, negative, not finite or does not start with a
    // number. Trailing text is ignored: "2.5s" gives 2.5, while "abc" leaves `end` at the start
    // and is rejected.
    auto number = [&](std::string_view name) -> std::optional<double> {
        const std::string text = attempt.Detail(name);
        if (text.empty()) return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || !std::isfinite(value) || value < 0) return std::nullopt;
        return value;
    };
    answer.closeAfter = number("close").value_or(0);
    answer.click = attempt.Detail("click") == "true";
    const std::string paid = attempt.Detail("paid", "before");
    answer.paid = paid == "after"  ? PaidWhen::AfterClose
                  : paid == "none" ? PaidWhen::Never
                                   : PaidWhen::BeforeClose;
    answer.revenue = number("revenue");
    return answer;
}

// Loads the script on first use and then keeps it until Reset clears `read_`, so later changes to
// the script source are not picked up in between.
void AdNetworkScripts::Read() {
    if (read_) return;
    read_ = true;
    const std::string section(ToString(network_));
    const nlohmann::json& script = ServerFolder::Script(section);
    // The fallback serves twice: as the whole script when the section lacks `name`, and as the
    // base handed to FromJson when it has one.
    auto read = [&](const char* name, Attempt fallback) {
        // The check must come before the lookup, because indexing a const JSON object with a
        // missing key is undefined behaviour.
        if (script.is_object() && script.contains(name))
            return OperationScript::FromJson(script[name], section + "." + name, fallback);
        return OperationScript(fallback);
    };
    load_ = read("load", DefaultLoad());
    show_ = read("show", ShowAnswer{}.ToAttempt());
}

// Reading before handing out the reference means that edits by ScriptLoad land on top of the
// file's script. Otherwise a later first read would overwrite them.
OperationScript& AdNetworkScripts::load() {
    Read();
    return load_;
}
OperationScript& AdNetworkScripts::show() {
    Read();
    return show_;
}

void AdNetworkScripts::Reset(AdNetworkName network) {
    *this = AdNetworkScripts{};
    // Must follow the assignment, which has just put the default network back. It also cleared
    // `read_`, so the next access reads the script again under this name.
    network_ = network;
}

// A negative `attempt` sets the answer for the unit as a whole; zero or more sets it for that one
// attempt. Going through show() makes sure the script is read first.
void AdNetworkScripts::ScriptShow(std::string_view unit, ShowAnswer answer, int attempt) {
    if (attempt < 0)
        show().SetUnit(unit, answer.ToAttempt());
    else
        show().SetUnitAttempt(unit, attempt, answer.ToAttempt());
}

void AdNetworkScripts::ScriptLoad(std::string_view unit, bool fill, double latency,
                                  std::string message, int attempt, Delivery delivery) {
    Attempt a = DefaultLoad();
    a.latency = latency;
    a.delivery = delivery;
    // The message is used only for a failure; a fill keeps the default outcome.
    if (!fill) a.outcome = Outcome::Failure(3, std::move(message));
    if (attempt < 0)
        load().SetUnit(unit, a);
    else
        load().SetUnitAttempt(unit, attempt, a);
}

// Built on first call, so it is ready whichever static initialiser or caller asks for it first.
AdNetworkScripts& AdmobScripts() {
    static AdNetworkScripts scripts = [] {
        AdNetworkScripts s;
        s.Reset(AdNetworkName::Admob);
        return s;
    }();
    return scripts;
}

AdNetworkScripts& MaxScripts() {
    static AdNetworkScripts scripts = [] {
        AdNetworkScripts s;
        // Needed because a fresh AdNetworkScripts names AdMob, and would read that section
        // instead.
        s.Reset(AdNetworkName::Max);
        return s;
    }();
    return scripts;
}

// AdMob full-screen ads ----------------------------------------------------------------------

void AdmobFullScreenAd::Load(AdUnitFormat format, std::string unit, LoadCallback done) {
    // The scripted attempt is taken at the request, not at the answer, so loads with different
    // latencies still match the script in the order they were asked for.
    const Attempt a = AdmobScripts().load().Next(unit);
    StandIns::hub().Schedule(a, [format, unit = std::move(unit), a, done = std::move(done)] {
        if (!done) return;
        // `done` gets either a null ad with a message, or an ad with no error.
        if (!a.outcome.ok) return done(nullptr, a.outcome.message);
        // The constructor is private, which rules out make_shared. Ownership by a shared_ptr is
        // required, as Show relies on weak_from_this. The callback must keep the pointer, or the
        // ad goes away with it.
        std::shared_ptr<AdmobFullScreenAd> ad(new AdmobFullScreenAd(format, unit));
        // The lifetime counts from the answer, not the request: an ad arriving at 12 with "30"
        // expires at 42. Negative or non-numeric text counts as 0, so the ad arrives already
        // expired.
        if (auto expire = a.Detail("expire"); !expire.empty())
            ad->expiresAt_ = Now() + std::max(0.0, std::strtod(expire.c_str(), nullptr));
        done(std::move(ad), std::nullopt);
    });
}

bool AdmobFullScreenAd::CanShowAd() const {
    // The end time is exclusive: an ad that expires at 42 can no longer be shown at 42. Expire()
    // sets 0, which the clock has always reached, while a negative value means no expiry.
    return !shown_ && !destroyed_ && (expiresAt_ < 0 || Now() < expiresAt_);
}

void AdmobFullScreenAd::Show(std::function<void()> userRewardEarned, std::string placement) {
    // The event closures hold weak references, so a show does not keep the ad alive. If the game
    // drops its last pointer, the remaining events, the reward included, stop.
    std::weak_ptr<AdmobFullScreenAd> weak = weak_from_this();
    ShowEvents ev;
    ev.alive = [weak] {
        auto ad = weak.lock();
        return ad && !ad->destroyed_;
    };
    // The handler is looked up when the event runs, so one assigned or cleared after Show still
    // takes effect.
    auto call = [weak](auto member) {
        return [weak, member] {
            if (auto ad = weak.lock(); ad && (*ad).*member) ((*ad).*member)();
        };
    };
    // A refused show leaves the ad's state alone and takes no scripted attempt. A destroyed ad
    // also comes through here, but the check inside the callback keeps it silent.
    if (!CanShowAd()) {
        const std::string error = shown_ ? "The ad has already been shown." : "The ad has expired.";
        Deliver(Delivery::NextFrame, [weak, error] {
            if (auto ad = weak.lock(); ad && !ad->destroyed_ && ad->OnAdFullScreenContentFailed)
                ad->OnAdFullScreenContentFailed(error);
        });
        return;
    }
    // Set before the outcome is known, so a show that fails to display uses the ad up too, and a
    // second Show reports it as already shown.
    shown_ = true;
    // Opened and impression arrive in one callback. The locked pointer keeps the ad alive between
    // them, even if the first handler drops the game's reference.
    ev.opened = [weak] {
        auto ad = weak.lock();
        if (!ad) return;
        if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
        if (ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
    };
    ev.failed = [weak](const Outcome& outcome) {
        if (auto ad = weak.lock(); ad && ad->OnAdFullScreenContentFailed)
            ad->OnAdFullScreenContentFailed(outcome.message);
    };
    ev.clicked = call(&AdmobFullScreenAd::OnAdClicked);
    ev.paid = [weak](double revenue) {
        if (auto ad = weak.lock(); ad && ad->OnAdPaid) ad->OnAdPaid(ValueOf(revenue));
    };
    ev.reward = std::move(userRewardEarned);
    ev.closed = call(&AdmobFullScreenAd::OnAdFullScreenContentClosed);
    PlayFullScreen(AdNetworkName::Admob, format_, unit_, std::move(placement),
                   AdmobScripts().show().Next(unit_), std::move(ev));
}

void AdmobFullScreenAd::Destroy() {
    // The flag is enough to silence queued events, because each one checks it as it runs.
    destroyed_ = true;
}

std::string AdmobFullScreenAd::ResponseInfo() const {
    return "{ ResponseId: stand-in-" + unit_ + ", Mediation: AdMob }";
}

// AdMob banners --------------------------------------------------------------------------------

AdmobAdSize AdmobAdaptiveBannerSize() {
    // Full portrait width of a 360 dp phone; the anchored height AdMob gives it.
    return {360, 56};
}

std::shared_ptr<AdmobBannerView> AdmobBannerView::Create(std::string unit, AdmobAdSize size,
                                                         AdmobAdPosition position) {
    return std::shared_ptr<AdmobBannerView>(new AdmobBannerView(std::move(unit), size, position));
}

void AdmobBannerView::LoadAd(std::map<std::string, std::string> extras) {
    // Each request replaces the earlier extras rather than adding to them.
    extras_ = std::move(extras);
    const Attempt a = AdmobScripts().load().Next(unit_);
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    StandIns::hub().Schedule(a, [weak, a] {
        auto view = weak.lock();
        // A view destroyed or dropped while loading gets no callback and puts no banner up.
        if (!view || view->destroyed_) return;
        if (!a.outcome.ok) {
            if (view->OnBannerAdLoadFailed) view->OnBannerAdLoadFailed(a.outcome.message);
            return;
        }
        view->loaded_ = true;
        BannerOnScreen banner;
        banner.network = AdNetworkName::Admob;
        banner.format = view->size_ == AdmobAdSize::MediumRectangle() ? AdUnitFormat::MRec
                                                                      : AdUnitFormat::Banner;
        banner.unit = view->unit_;
        banner.width = view->size_.width;
        banner.height = view->size_.height;
        banner.position = static_cast<int>(view->position_);
        // A plain address used as the key by which Destroy finds this banner on the screen again;
        // it does not keep the view alive.
        banner.owner = view.get();
        banner.tap = [weak] {
            if (auto v = weak.lock()) v->Tap();
        };
        // The banner goes up before OnBannerAdLoaded runs, so a handler that calls Destroy finds
        // it there to remove.
        AdScreen::AddBanner(std::move(banner));
        if (view->OnBannerAdLoaded) view->OnBannerAdLoaded();
        // The first impression pays as the banner appears.
        const ShowAnswer answer = ShowAnswer::FromAttempt(a);
        // Banners have no show step, so revenue comes from the load attempt. Without a scripted
        // value an MREC pays 0.0011, delivered as 1100 millionths.
        if (view->OnAdPaid)
            view->OnAdPaid(ValueOf(answer.revenue.value_or(DefaultRevenue(
                view->size_ == AdmobAdSize::MediumRectangle() ? AdUnitFormat::MRec
                                                              : AdUnitFormat::Banner))));
    });
}

void AdmobBannerView::Tap() {
    if (destroyed_) return;
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    // A tap opens and closes the landing content, both queued for the next frame. Each checks the
    // view again at delivery, so a Destroy after the tap cancels them.
    auto raise = [weak](std::function<void()> AdmobBannerView::*member) {
        return [weak, member] {
            if (auto v = weak.lock(); v && !v->destroyed_ && (*v).*member) ((*v).*member)();
        };
    };
    Deliver(Delivery::NextFrame, raise(&AdmobBannerView::OnAdFullScreenContentOpened));
    Deliver(Delivery::NextFrame, raise(&AdmobBannerView::OnAdFullScreenContentClosed));
}

void AdmobBannerView::DetachEvents() {
    OnBannerAdLoaded = nullptr;
    OnBannerAdLoadFailed = nullptr;
    OnAdFullScreenContentOpened = nullptr;
    OnAdFullScreenContentClosed = nullptr;
    OnAdPaid = nullptr;
}

void AdmobBannerView::Destroy() {
    // The flag stops loads still in flight from adding the banner back after it is removed.
    destroyed_ = true;
    AdScreen::RemoveBanner(this);
}

// MAX ----------------------------------------------------------------------------------------

namespace {

struct MaxUnit {
    AdUnitFormat format = AdUnitFormat::Interstitial;
    bool ready = false;
    // A count rather than a flag, because loads of one unit can overlap; the unit is loading until
    // the last one is answered.
    int loading = 0;
    // Raised each time a banner is created or destroyed. A load remembers the value it started
    // with, and its answer is dropped if the value has moved on.
    std::uint64_t generation = 0;
    // Banners and MRECs
    MaxBannerPosition position = MaxBannerPosition::BottomCenter;
    std::map<std::string, std::string> extras;
    std::uint32_t background = 0;
    bool shown = false;
};

struct MaxState {
    // Listeners are not owned. One listener may appear under several formats.
    std::vector<std::pair<AdUnitFormat, MaxAdListener*>> listeners;
    // Map nodes keep their address while other units are added, which lets a banner use the
    // address of its MaxUnit as its owner key.
    std::map<std::string, MaxUnit, std::less<>> units;
};
MaxState& Max() {
    static MaxState state;
    return state;
}

MaxAdInfo InfoFor(const std::string& unit, AdUnitFormat format, const Attempt* attempt) {
    MaxAdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = std::string(ToString(format));
    // A null `attempt` gives the default network name and the format's default revenue.
    info.NetworkName = attempt ? attempt->Detail("network", "AppLovin") : "AppLovin";
    info.Revenue = DefaultRevenue(format);
    if (attempt) info.Revenue = ShowAnswer::FromAttempt(*attempt).revenue.value_or(info.Revenue);
    return info;
}

/// Calls `fn` on every listener of `format` still registered when it runs.
template <class Fn>
void Emit(AdUnitFormat format, Fn fn) {
    // Iterates over a copy, because a listener may add or remove entries from inside its callback.
    // One added during the loop first hears the next event.
    const auto listeners = Max().listeners;
    for (const auto& [f, listener] : listeners) {
        if (f != format) continue;
        // Checks the live list before each call, so a listener removed by an earlier one is not
        // called through a pointer that may be gone.
        const auto& now = Max().listeners;
        if (std::find(now.begin(), now.end(), std::make_pair(f, listener)) == now.end()) continue;
        fn(*listener);
    }
}

/// The banner with `unit` goes on the ad screen when it is loaded and shown.
void PutBannerUp(const std::string& unit) {
    // Both the load answer and ShowBanner call this; whichever comes second finds both flags set
    // and puts the banner up.
    auto it = Max().units.find(unit);
    if (it == Max().units.end() || !it->second.ready || !it->second.shown) return;
    const MaxUnit& u = it->second;
    BannerOnScreen banner;
    banner.network = AdNetworkName::Max;
    banner.format = u.format;
    banner.unit = unit;
    banner.width = u.format == AdUnitFormat::MRec ? 300 : 320;
    banner.height = u.format == AdUnitFormat::MRec ? 250 : 50;
    banner.position = static_cast<int>(u.position);
    banner.owner = &it->second;
    // Captures the unit id and format by value, not the MaxUnit, so a tap does not depend on the
    // entry still existing.
    banner.tap = [unit, format = u.format] {
        Deliver(Delivery::NextFrame, [unit, format] {
            Emit(format,
                 [&](MaxAdListener& l) { l.OnAdClicked(unit, InfoFor(unit, format, nullptr)); });
        });
    };
    AdScreen::AddBanner(std::move(banner));
}

}  // namespace

void MaxSdk::AddListener(AdUnitFormat format, MaxAdListener* listener) {
    // Duplicates are kept: a listener added twice for a format is called twice per event.
    // RemoveListener drops all its entries, whatever the format.
    Max().listeners.emplace_back(format, listener);
}

void MaxSdk::RemoveListener(MaxAdListener* listener) {
    std::erase_if(Max().listeners, [&](const auto& l) { return l.second == listener; });
}

void MaxSdk::LoadAd(AdUnitFormat format, const std::string& unit) {
    // Creates the entry on first use, so a unit needs no setup before its first load.
    MaxUnit& u = Max().units[unit];
    u.format = format;
    ++u.loading;
    const std::uint64_t generation = u.generation;
    const Attempt a = MaxScripts().load().Next(unit);
    StandIns::hub().Schedule(a, [unit, format, a, generation] {
        // The unit is looked up again because a Reset may have removed it. An answer for an older
        // generation must not touch the new banner's flags or loading count.
        auto it = Max().units.find(unit);
        if (it == Max().units.end() || it->second.generation != generation) return;
        // Lowered before listeners are told, so one that checks IsLoading or starts a retry sees
        // this load as finished.
        --it->second.loading;
        if (!a.outcome.ok) {
            // A failed reload also clears an ad that was ready before it.
            it->second.ready = false;
            const MaxErrorInfo error{a.outcome.code, a.outcome.message};
            Emit(format, [&](MaxAdListener& l) { l.OnAdLoadFailed(unit, error); });
            return;
        }
        it->second.ready = true;
        const MaxAdInfo info = InfoFor(unit, format, &a);
        Emit(format, [&](MaxAdListener& l) { l.OnAdLoaded(unit, info); });
        if (format == AdUnitFormat::Banner || format == AdUnitFormat::MRec) {
            // Puts up a banner whose ShowBanner call came before the load finished. It does
            // nothing while the unit is not marked as shown.
            PutBannerUp(unit);
            // The first impression pays as the banner appears.
            if (it->second.shown)
                Emit(format, [&](MaxAdListener& l) { l.OnAdRevenuePaid(unit, info); });
        }
    });
}

bool MaxSdk::IsLoading(const std::string& unit) {
    auto it = Max().units.find(unit);
    return it != Max().units.end() && it->second.loading > 0;
}

bool MaxSdk::IsAdReady(const std::string& unit) {
    auto it = Max().units.find(unit);
    return it != Max().units.end() && it->second.ready;
}

void MaxSdk::ShowAd(const std::string& unit, std::string placement) {
    auto it = Max().units.find(unit);
    // An unknown unit has no format, so its failure goes to the interstitial listeners.
    const AdUnitFormat format =
        it != Max().units.end() ? it->second.format : AdUnitFormat::Interstitial;
    // Taken before the readiness check, so showing a unit that is not ready uses up a scripted
    // attempt as well.
    const Attempt a = MaxScripts().show().Next(unit);
    const MaxAdInfo info = InfoFor(unit, format, &a);
    ShowEvents ev;
    auto emit = [unit, format,
                 info](void (MaxAdListener::*event)(const std::string&, const MaxAdInfo&)) {
        return [unit, format, info, event] {
            Emit(format, [&](MaxAdListener& l) { (l.*event)(unit, info); });
        };
    };
    if (it == Max().units.end() || !it->second.ready) {
        Deliver(Delivery::NextFrame, [unit, format, info] {
            const MaxErrorInfo error{-24, "Ad not ready"};
            Emit(format, [&](MaxAdListener& l) { l.OnAdDisplayFailed(unit, error, info); });
        });
        return;
    }
    // One load serves one show, even one that fails to display; the unit needs a new load before
    // the next.
    it->second.ready = false;
    ev.opened = emit(&MaxAdListener::OnAdDisplayed);
    ev.failed = [unit, format, info](const Outcome& outcome) {
        const MaxErrorInfo error{outcome.code, outcome.message};
        Emit(format, [&](MaxAdListener& l) { l.OnAdDisplayFailed(unit, error, info); });
    };
    ev.clicked = emit(&MaxAdListener::OnAdClicked);
    // The amount passed in can be ignored: `info` was built from the same attempt with the same
    // default, so it already holds that revenue.
    ev.paid = [paid = emit(&MaxAdListener::OnAdRevenuePaid)](double) { paid(); };
    ev.reward = emit(&MaxAdListener::OnAdReceivedReward);
    ev.closed = emit(&MaxAdListener::OnAdHidden);
    PlayFullScreen(AdNetworkName::Max, format, unit, std::move(placement), a, std::move(ev));
}

void MaxSdk::ExpireAd(const std::string& unit) {
    // Only stops later shows; an ad already on screen keeps running.
    if (auto it = Max().units.find(unit); it != Max().units.end()) it->second.ready = false;
}

void MaxSdk::CreateBanner(AdUnitFormat format, const std::string& unit,
                          MaxBannerPosition position) {
    MaxUnit& u = Max().units[unit];
    // Any earlier banner of this unit must come off the screen first, since it is keyed by this
    // same entry.
    AdScreen::RemoveBanner(&u);
    ++u.generation;
    // Everything but the raised generation starts afresh, including extras and background, so
    // those setters belong after CreateBanner. The values follow the member order of MaxUnit.
    u = MaxUnit{format, false, 0, u.generation, position, {}, 0, false};
    LoadAd(format, unit);
}

void MaxSdk::SetBannerExtraParameter(const std::string& unit, std::string key, std::string value) {
    Max().units[unit].extras[std::move(key)] = std::move(value);
}

void MaxSdk::SetBannerBackgroundColor(const std::string& unit, std::uint32_t rgba) {
    Max().units[unit].background = rgba;
}

void MaxSdk::ShowBanner(const std::string& unit) {
    auto it = Max().units.find(unit);
    if (it == Max().units.end()) return;
    // Read before `shown` changes, so calling ShowBanner again on a visible banner does not report
    // another paid impression.
    const bool wasUp = it->second.shown && it->second.ready;
    it->second.shown = true;
    // If the load is still pending, the `shown` flag is remembered and the load's answer puts the
    // banner up.
    if (wasUp || !it->second.ready) return;
    PutBannerUp(unit);
    const MaxAdInfo info = InfoFor(unit, it->second.format, nullptr);
    Emit(it->second.format, [&](MaxAdListener& l) { l.OnAdRevenuePaid(unit, info); });
}

void MaxSdk::DestroyBanner(const std::string& unit) {
    auto it = Max().units.find(unit);
    if (it == Max().units.end()) return;
    AdScreen::RemoveBanner(&it->second);
    // The entry is kept, not erased, so that its generation goes on rising. Created at 1,
    // destroyed at 2 and created again at 3, it still rejects a late answer from 1.
    const std::uint64_t generation = it->second.generation + 1;
    it->second = MaxUnit{};
    it->second.generation = generation;
}

void MaxSdk::Reset() {
    // Loads in flight find no unit afterwards and end silently. The scripts are reset separately
    // by the hook.
    Max() = MaxState{};
}

}  // namespace sdk
