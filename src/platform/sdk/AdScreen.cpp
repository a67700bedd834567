/// @file AdScreen.cpp
#include "platform/sdk/AdScreen.h"

#include <algorithm>
#include <optional>

#include "platform/engine/core/Engine.h"

namespace sdk {
namespace {

// Ids start at 1 and Reset leaves nextId alone, so an id held from before a reset cannot match a
// later ad.
struct State {
    std::optional<FullScreenAdView> current;
    std::vector<BannerOnScreen> banners;
    std::uint64_t nextId = 1;
};
// Outside State: a reset must not take it back to a value already seen.
std::uint64_t revision = 0;
// The ad in State::current, or null; asked several times a frame.
const FullScreenAdView* shown = nullptr;
// The first use also registers the reset hook, once, through the second static's initialiser.
State& Shared() {
    static State state;
    static const bool registered = [] {
        StandIns::OnReset([] { AdScreen::Reset(); });
        return true;
    }();
    (void)registered;
    return state;
}

// Unscaled time keeps running when the game's time scale is zero; without an engine the clock
// reads 0.
double Now() {
    engine::Engine* running = engine::Engine::TryCurrent();
    return running ? running->time().unscaledTime : 0;
}

bool Rewarded(AdUnitFormat format) {
    return format == AdUnitFormat::Rewarded || format == AdUnitFormat::RewardedInterstitial;
}

/// Takes the ad down first, so whatever its close runs may put up the next.
void TakeDown(bool earned) {
    State& s = Shared();
    if (!s.current) return;
    FullScreenAdView view = std::move(*s.current);
    s.current.reset();
    shown = nullptr;
    ++revision;
    // A reward needs a rewarded format as well: closing an interstitial with `earned` set still
    // reports false.
    if (view.close) view.close(earned && Rewarded(view.format));
}

}  // namespace

std::uint64_t AdScreen::Present(FullScreenAdView view) {
    TakeDown(false);
    State& s = Shared();
    view.id = s.nextId++;
    view.shownAt = Now();
    s.current = std::move(view);
    // Points into the optional's own storage, so it must be set after the move and cleared
    // whenever the optional is emptied.
    shown = &*s.current;
    ++revision;
    return s.current->id;
}

const FullScreenAdView* AdScreen::Current() {
    return shown;
}

double AdScreen::SecondsOnScreen() {
    const FullScreenAdView* view = Current();
    return view ? Now() - view->shownAt : 0;
}

bool AdScreen::IsRewarded() {
    const FullScreenAdView* view = Current();
    return view && Rewarded(view->format);
}

bool AdScreen::CloseButtonShown() {
    if (!Current()) return false;
    // The small tolerance keeps rounding in the time subtraction from delaying the button by a
    // frame.
    return IsRewarded() || SecondsOnScreen() >= kInterstitialCloseDelay - 1e-9;
}

bool AdScreen::RewardEarned() {
    return IsRewarded() && SecondsOnScreen() >= kRewardedSeconds - 1e-9;
}

void AdScreen::Close() {
    // RewardEarned reads the ad on screen, so it is evaluated before TakeDown removes it.
    TakeDown(RewardEarned());
}

void AdScreen::CloseScripted(std::uint64_t id, bool earned) {
    const FullScreenAdView* view = Current();
    if (view && view->id == id) TakeDown(earned);
}

void AdScreen::AddBanner(BannerOnScreen banner) {
    // An owner has one banner at most; adding again replaces the old one and moves it to the end.
    RemoveBanner(banner.owner);
    Shared().banners.push_back(std::move(banner));
    ++revision;
}

void AdScreen::RemoveBanner(const void* owner) {
    if (std::erase_if(Shared().banners, [&](const BannerOnScreen& b) { return b.owner == owner; }))
        ++revision;
}

std::uint64_t AdScreen::Revision() {
    return revision;
}

const std::vector<BannerOnScreen>& AdScreen::Banners() {
    return Shared().banners;
}

void AdScreen::TapBanner(size_t index) {
    const auto& banners = Shared().banners;
    if (index >= banners.size()) return;
    // The callback is copied because it may remove its own banner, which would destroy the
    // function while it runs.
    std::function<void()> tap = banners[index].tap;
    if (tap) tap();
}

void AdScreen::Reset() {
    State& s = Shared();
    // The ad is dropped without calling its `close`.
    s.current.reset();
    shown = nullptr;
    s.banners.clear();
    ++revision;
}

}  // namespace sdk
