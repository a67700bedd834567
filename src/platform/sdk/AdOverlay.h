/// @file AdOverlay.h
/// The ad screen drawn over the game: a full-screen test ad is a modal
/// layer above everything, reading "TEST AD", the network, the format, the
/// unit and the placement, with its `TestAdCloseButton` (an interstitial's
/// after 2 s; a rewarded ad's at once, beside 5 s of progress to "Reward
/// earned"). Banners and MRECs are strips and boxes at their positions; a
/// tap on one is a click. One object that survives scene loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

namespace sdk {

inline constexpr std::string_view kTestAdTitle = "TEST AD";
inline constexpr std::string_view kRewardEarnedText = "Reward earned";
inline constexpr std::string_view kTestAdCloseButton = "TestAdCloseButton";
inline constexpr std::string_view kTestAdBannerPrefix = "TestAdBanner";

class AdOverlay : public engine::Component {
public:
    /// The overlay, made on first need.
    static AdOverlay& Ensure();
    void Update() override;

private:
    void Build();
    void SyncFullScreen();
    void SyncBanners();

    engine::Ref<engine::GameObject> fullScreen_;
    engine::Ref<engine::GameObject> banners_;
    engine::Ref<engine::GameObject> closeButton_;
    engine::Ref<engine::GameObject> progress_;
    engine::Ref<engine::GameObject> earned_;
    engine::Ref<engine::GameObject> details_;
    std::uint64_t shownId_ = 0;
    std::size_t bannerSignature_ = 0;
    std::uint64_t bannersRevision_ = UINT64_MAX;  ///< AdScreen::Revision() at the last banner sync
};

}  // namespace sdk
