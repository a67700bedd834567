/// @file RateUSManager.cpp
#include "services/RateUSManager.h"

#include <string>

#include "level/GameManager.h"
#include "services/Corvanta.h"

namespace {

/// Four or five stars go on to the store's review.
constexpr int kGoodRatingAbove = 3;

// Both ways out of the dialog end here. Where no GameManager exists the call does nothing, so the
// dialog can also close outside a level.
void LevelGoesOn() {
    if (GameManager* gm = GameManager::instance.get()) gm->AfterRateUsPanelClosed();
}

}  // namespace

void RateUSManager::OnEnable() {
    for (const auto& star : filledStars)
        if (star) star->SetActive(false);
    mIndex = 0;
    // The flag keeps a second enable from adding the listeners twice, which would run a handler
    // twice for one tap.
    if (!listening_) {
        if (CloseBtn) closeListener_ = CloseBtn->onClick.AddListener([this] { closePanel(); });
        if (NotNowBtn)
            notNowListener_ = NotNowBtn->onClick.AddListener([this] { closeButtonPressed(); });
        listening_ = true;
    }
    if (NotNowButtonTxt) NotNowButtonTxt->text = std::string(kNotNow);
}

void RateUSManager::OnDisable() {
    if (!listening_) return;
    if (CloseBtn) CloseBtn->onClick.RemoveListener(closeListener_);
    if (NotNowBtn) NotNowBtn->onClick.RemoveListener(notNowListener_);
    listening_ = false;
}

void RateUSManager::onRateClicked(int index) {
    mIndex = index;
    // Every star is set, not just the new ones: going from 5 to 2 fills stars 0 and 1 and clears 2
    // to 4.
    for (size_t k = 0; k < filledStars.size(); ++k)
        if (filledStars[k]) filledStars[k]->SetActive(static_cast<int>(k) < index);
    if (NotNowButtonTxt) NotNowButtonTxt->text = std::string(kSubmit);
}

void RateUSManager::Hide() {
    gameObject().SetActive(false);
    if (parentObj) parentObj->SetActive(false);
}

void RateUSManager::closePanel() {
    Hide();
    LevelGoesOn();
}

void RateUSManager::closeButtonPressed() {
    // The button's text is the only record of a tapped star. Text and star count are read before
    // hiding, since OnEnable resets both.
    const bool submitted = NotNowButtonTxt && NotNowButtonTxt->text == kSubmit;
    const int stars = mIndex;
    Hide();
    if (submitted) {
        if (Corvanta* facade = Corvanta::Instance()) {
            facade->logEvent(kRatedEvent);
            facade->setUserReviewValue(1);
            // Four stars pass, three do not.
            if (stars > kGoodRatingAbove) {
                facade->openReviewDialogByGoogle();
                facade->logEvent(kGoodRatingEvent);
            } else {
                facade->logEvent(kBadRatingEvent);
            }
        }
    }
    // Runs for "Not Now" and "Submit" alike, even without a facade, so the level is not left
    // waiting.
    LevelGoesOn();
}
