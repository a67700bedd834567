/// @file RateUSManager.h
/// The game's own five-star rating dialog: the player taps a star (the
/// k-th empty star stands for k stars), the "Not Now" button becomes
/// "Submit", and a submitted rating of four or five stars leads to the
/// store's review on the next frame. A submitted rating is never asked for
/// again; "Not Now" and the close button leave the question open.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/input/UiEvent.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

class RateUSManager : public engine::Component {
public:
    static constexpr std::string_view kNotNow = "Not Now";
    static constexpr std::string_view kSubmit = "Submit";
    static constexpr std::string_view kRatedEvent = "UserRatedInGame";
    static constexpr std::string_view kGoodRatingEvent = "GoodRatingGiven";
    static constexpr std::string_view kBadRatingEvent = "BadRatingGiven";

    /// The filled-star images, index 0 the first star.
    std::vector<engine::Ref<engine::GameObject>> filledStars;
    engine::Ref<engine::Text> NotNowButtonTxt;
    engine::Ref<engine::Button> NotNowBtn;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::GameObject> parentObj;
    int mIndex = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// `index` stars chosen: the stars up to it filled, the button reads "Submit".
    void onRateClicked(int index);
    /// The close button: the dialog goes, the level goes on.
    void closePanel();
    /// The "Not Now" / "Submit" button.
    void closeButtonPressed();

private:
    void Hide();
    engine::ListenerId closeListener_{};
    engine::ListenerId notNowListener_{};
    bool listening_ = false;
};

/// One empty-star button of the dialog.
class EmptyStarModel : public engine::Component {
public:
    engine::Ref<RateUSManager> manager;
    int currentIndex = 0;

    void onRateClicked() {
        if (manager) manager->onRateClicked(currentIndex);
    }
};
