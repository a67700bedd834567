/// @file ReviewAndUpdateTest.cpp
/// The store's review and flexible update through their scripted stand-ins,
/// the pause of app-open ads that each holds and always ends, the blocking
/// no-connection dialog and the tracking explainers.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AppUpdate.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/StoreReview.h"
#include "platform/sdk/Toast.h"
#include "services/ATTDialog.h"
#include "services/GooglePlayReviewManager.h"
#include "services/NoInternetDialog.h"
#include "services/ServicesFixture.h"
#include "support/Analytics.h"

namespace {

using Review = GooglePlayReviewManager;

class StoreFlows : public fixture::ServicesFixture {
protected:
    void TearDown() override {
        // A test may have made the screen 1920 by 1080; with the default size back, later tests
        // that expect the portrait layout still hold.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        ServicesFixture::TearDown();
    }
    /// Started with the review switched on and its flow prepared.
    Review& Prepared() {
        // The override has to come before Settled(), since the configuration is read when the
        // services start.
        support::UseAdsConfig(
            [](nlohmann::json& doc) { doc["Configs"]["Config"]["SDKEnableInAppReview"] = true; });
        Settled();
        Review& review = *Review::Instance();
        review.loadData();
        Frames(2);
        return review;
    }
    static int Events(std::string_view name) {
        int n = 0;
        // Each comparison adds 0 or 1, so this counts the records whose name matches exactly.
        for (const auto& r : support::FirebaseEvents().records()) n += r.name == name;
        return n;
    }
    /// The pause has ended: the re-enable wait of 15 s has run out.
    bool PauseEndsWithin15s() {
        // The extra half second puts the check past the end of the wait. The result is also true
        // if no pause was ever on, so tests that need proof of the pause ask isOpenAdsPaused()
        // while the dialog is up.
        Advance(Corvanta::kOpenAdsReenableDelay + 0.5);
        return !Corvanta::Instance()->isOpenAdsPaused();
    }
};

TEST_F(StoreFlows, TheStoreReviewShowsOnceAndPausesOpenAdsWhileItIsUp) {
    Review& review = Prepared();
    ASSERT_TRUE(review._playReviewInfo);
    EXPECT_TRUE(review.ShowRateUsDialog());
    EXPECT_TRUE(log.Contains(std::string("Corvanta: ") + std::string(Review::kTryingToLaunch)));
    Frames(2);
    ASSERT_TRUE(sdk::StoreReview::DialogShowing());
    EXPECT_TRUE(engine::ui::FindWidget(sdk::kStoreReviewDialogName));
    // Thirty seconds is twice the re-enable wait, so a wait that began when the dialog opened,
    // rather than when it closed, would be caught here.
    Advance(30);  // the player takes their time: open ads stay paused
    EXPECT_TRUE(Corvanta::Instance()->isOpenAdsPaused());
    ASSERT_EQ(engine::ui::ClickButton(sdk::kStoreReviewSubmitName),
              engine::ui::UiActionResult::Done);
    Frames(2);
    EXPECT_EQ(Events(Review::kShownEvent), 1);
    EXPECT_TRUE(log.Contains(std::string("Corvanta: ") + std::string(Review::kShowing)));
    EXPECT_TRUE(PauseEndsWithin15s());

    // The flow was used: a second request in this process is refused.
    EXPECT_FALSE(review.ShowRateUsDialog());
    EXPECT_TRUE(log.Contains(std::string("Corvanta: ") + std::string(Review::kNothingToLaunch)));
    Frames(2);
    EXPECT_FALSE(sdk::StoreReview::DialogShowing());
    // Still the single launch from the first request: the refusal happens before the store is
    // reached.
    EXPECT_EQ(sdk::StoreReview::Launches(), 1);
    EXPECT_TRUE(PauseEndsWithin15s());
}

TEST_F(StoreFlows, ALaunchTheStoreRefusesIsReportedAndEndsThePause) {
    // Only the launch is scripted to fail. The request before it succeeds, so ShowRateUsDialog()
    // still returns true and the failure arrives frames later.
    Script(R"({"review": {"launch": {"outcome": "failure", "message": "quota"}}})");
    Review& review = Prepared();
    EXPECT_TRUE(review.ShowRateUsDialog());
    Frames(2);
    EXPECT_EQ(Events(Review::kFailedEvent), 1);
    EXPECT_EQ(Events(Review::kShownEvent), 0);
    EXPECT_TRUE(log.Contains("Corvanta: inAppReviewDialog Error While Showing..: quota"));
    EXPECT_TRUE(PauseEndsWithin15s());
    // A failed launch uses up the prepared flow just as a successful one does.
    EXPECT_FALSE(review.ShowRateUsDialog());
}

TEST_F(StoreFlows, AFlowThatFailsToPrepareOrAReviewSwitchedOffShowsNothing) {
    // Here the request itself fails, so nothing is prepared and ShowRateUsDialog() returns false
    // at once.
    Script(R"({"review": {"request": {"outcome": "failure", "message": "no store"}}})");
    Review& review = Prepared();
    EXPECT_TRUE(log.Contains("Corvanta: inAppReviewDialog Error While Loading.: no store"));
    EXPECT_FALSE(review.ShowRateUsDialog());
    EXPECT_TRUE(PauseEndsWithin15s());

    // Switched off directly on the running manager, without a new start; both entry points have to
    // look at the flag on each call.
    review.EnableInAppReview = false;
    log.Clear();
    review.loadData();
    EXPECT_FALSE(review.ShowRateUsDialog());
    // One line comes from loadData() and one from ShowRateUsDialog(). The log was cleared before
    // them, so the list must hold exactly these two.
    EXPECT_EQ(LayerLines(), (std::vector<std::string>{std::string(Review::kDisabled),
                                                      std::string(Review::kDisabled)}));
}

TEST_F(StoreFlows, WithoutAnUpdateTheStartFailsAndThePauseEnds) {
    Corvanta& facade = Settled();
    // Drops the start-up lines, so that the list below can be compared as a whole.
    log.Clear();
    facade.startCheckingForAnUpdate();
    Frames(6);
    // The check succeeds even though there is no update, and the start is still attempted: the
    // pause goes on, the start finishes, the re-enable is asked for, and only then is the error
    // reported. The texts must match the logged ones letter for letter, odd spellings included.
    EXPECT_EQ(LayerLines(),
              (std::vector<std::string>{
                  "App Update Check is Successful.Starting Update Logic with Staneless Days: 0 "
                  "and Priroty: 0",
                  "App Update Started.", "Temporary OpenAds Paused Enabled", "App Update Finished.",
                  "Call sent to Enable Temporary OpenAds Paused",
                  "Update Failed with Error: no update downloaded"}));
    EXPECT_TRUE(PauseEndsWithin15s());
}

TEST_F(StoreFlows, AnAcceptedUpdateDownloadsWithOpenAdsPausedAndInstalls) {
    // Staleness 3 and priority 4 reappear in the log line below. The download of 1 second explains
    // the two checks: unfinished after 0.5 s, finished after 0.5 + 0.7 = 1.2 s.
    Script(R"({"update": {"info": {"available": true, "staleness": 3, "priority": 4},
                          "start": {"download": 1}}})");
    Corvanta& facade = Settled();
    facade.startCheckingForAnUpdate();
    Frames(4);
    EXPECT_TRUE(
        log.Contains("Corvanta: App Update Check is Successful.Starting Update Logic with "
                     "Staneless Days: 3 and Priroty: 4"));
    ASSERT_TRUE(sdk::AppUpdate::DialogShowing());
    EXPECT_TRUE(facade.isOpenAdsPaused());
    ASSERT_EQ(engine::ui::ClickButton(sdk::kAppUpdateAcceptName), engine::ui::UiActionResult::Done);
    Advance(0.5);
    EXPECT_FALSE(log.Contains("Corvanta: App Update Finished."));
    Advance(0.7);
    EXPECT_TRUE(log.Contains("Corvanta: App Update Finished."));
    // Installation follows the finished download by a few frames.
    Frames(3);
    EXPECT_TRUE(sdk::AppUpdate::Installed());
    EXPECT_FALSE(log.Contains("Corvanta: Update Failed with Error: no update downloaded"));
    EXPECT_TRUE(PauseEndsWithin15s());
}

TEST_F(StoreFlows, ADeclinedUpdateIsReportedAndTheGameGoesOn) {
    // The scripted answer replaces the click on the dialog, so no button is pressed here.
    Script(R"({"update": {"info": {"available": true}, "start": {"answer": "decline"}}})");
    Corvanta& facade = Settled();
    facade.startCheckingForAnUpdate();
    Frames(6);
    EXPECT_TRUE(log.Contains("Corvanta: App Update Finished."));
    // Declining ends in the same error text as having no update at all; the two cases are not told
    // apart in the log.
    EXPECT_TRUE(log.Contains("Corvanta: Update Failed with Error: no update downloaded"));
    EXPECT_FALSE(sdk::AppUpdate::Installed());
    EXPECT_TRUE(PauseEndsWithin15s());
}

TEST_F(StoreFlows, AFailedUpdateCheckStopsThereWithoutPausingOpenAds) {
    Script(R"({"update": {"info": {"outcome": "failure", "message": "store unreachable"}}})");
    Corvanta& again = Settled();
    log.Clear();
    again.startCheckingForAnUpdate();
    Frames(3);
    // A single line means the start was never tried, so no pause was begun and the next check
    // needs no waiting.
    EXPECT_EQ(LayerLines(),
              (std::vector<std::string>{"App Update Check Failed with Error: store unreachable"}));
    EXPECT_FALSE(again.isOpenAdsPaused());
}

class NoConnection : public StoreFlows {
protected:
    // The services settle while still online, because Settled() waits for the remote fetch.
    // isInternetAvailable() is more than a query: with the check enabled and no connection, it
    // brings up the dialog that the tests then use.
    Corvanta& Offline() {
        Corvanta& facade = Settled();
        facade.EnableNoInternetCheck = true;
        sdk::Reachability::Force(false);
        EXPECT_FALSE(facade.isInternetAvailable());
        return facade;
    }
    static NoInternetDialog& Dialog() {
        // The facade's member is a game object that shares its name with the component type; the
        // template argument names the type.
        return *Corvanta::Instance()->NoInternetDialog->GetComponent<NoInternetDialog>();
    }
};

TEST_F(NoConnection, RetryOfflineKeepsTheGameSlowedWithAToastAndRetryOnlineEndsIt) {
    Corvanta& facade = Offline();
    ASSERT_TRUE(facade.NoInternetDialog->activeSelf());
    EXPECT_TRUE(Dialog().portrait->activeSelf());
    EXPECT_FALSE(Dialog().landscape->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    support::FirebaseEvents().ClearRecords();

    // An offline retry leaves the dialog and the slowed time as they were, and adds a toast and
    // one event.
    engine::ui::ClickButton(scenes::kNoInternetRetryName);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_TRUE(facade.NoInternetDialog->activeSelf());
    EXPECT_TRUE(log.Contains(std::string(NoInternetDialog::kStillOffline)));
    EXPECT_TRUE(log.Contains(std::string(sdk::kToastLogPrefix) +
                             std::string(NoInternetDialog::kRetryToast)));
    EXPECT_EQ(Events(NoInternetDialog::kRetryEvent), 1);

    sdk::Reachability::Force(true);
    engine::ui::ClickButton(scenes::kNoInternetRetryName);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(facade.NoInternetDialog->activeSelf());
    EXPECT_FALSE(Dialog().portrait->activeSelf());
    // The count stays at 1, because a retry that finds the connection back sends no retry event.
    EXPECT_EQ(Events(NoInternetDialog::kRetryEvent), 1);
}

TEST_F(NoConnection, QuitReportsAndEndsTheApplicationAndALandscapeScreenGetsItsLayout) {
    // The size is set before the dialog opens, since the layout is chosen at that moment.
    engine::Screen::SetSize(1920, 1080);
    Corvanta& facade = Offline();
    EXPECT_TRUE(Dialog().landscape->activeSelf());
    EXPECT_FALSE(Dialog().portrait->activeSelf());
    support::FirebaseEvents().ClearRecords();
    engine::ui::ClickButton(scenes::kNoInternetQuitName);
    EXPECT_EQ(Events(NoInternetDialog::kQuitEvent), 1);
    // Quitting only raises a request; the engine keeps running, so the test can go on checking.
    EXPECT_TRUE(engine().quitRequested());
    facade.disableNoInternetDialog();
}

/// An explainer of type T with both layouts switched off; `portrait` names
/// its portrait member (spelled differently in the two).
template <class T>
T* Explainer(engine::Ref<engine::GameObject> T::*portrait) {
    engine::GameObject* root = engine::GameObject::Create("Explainer");
    T* explainer = root->AddComponent<T>();
    // Both layouts start inactive, so one found active later was switched on by the component
    // itself.
    for (auto* slot : {&(explainer->*portrait), &explainer->landscape}) {
        *slot = engine::GameObject::Create("Layout", root);
        (*slot)->SetActive(false);
    }
    return explainer;
}

TEST_F(StoreFlows, TrackingExplainersPickTheirLayoutAndPassTheAnswerOn) {
    Corvanta& facade = Settled();
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "landscape" : "portrait");
        if (wide) engine::Screen::SetSize(1920, 1080);
        ATTDialog* att = Explainer(&ATTDialog::portrait);
        CustomATT* custom = Explainer(&CustomATT::portait);
        // The explainers choose their layout on the first frame after creation, not when they are
        // added.
        Frames(1);
        EXPECT_EQ(att->portrait->activeSelf(), !wide);
        EXPECT_EQ(att->landscape->activeSelf(), wide);
        EXPECT_EQ(custom->portait->activeSelf(), !wide);
        EXPECT_EQ(custom->landscape->activeSelf(), wide);
    }
    ATTDialog* att = Explainer(&ATTDialog::portrait);
    att->OKClicked();
    EXPECT_TRUE(log.Contains(std::string(ATTDialog::kShowing)));
    // Cleared by hand, so that a later true can only come from the tracking answer. The defer
    // status has to leave it false, while 3 sets it.
    facade.StartFirebaseInitialization = false;
    att->AuthorizationTrackingReceived(Corvanta::kTrackingStatusDefer);
    EXPECT_FALSE(facade.StartFirebaseInitialization);
    att->AuthorizationTrackingReceived(3);
    EXPECT_TRUE(facade.StartFirebaseInitialization);
}

}  // namespace
