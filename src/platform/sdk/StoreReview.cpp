/// @file StoreReview.cpp
#include "platform/sdk/StoreReview.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandInUi.h"

namespace sdk {
namespace {

/// Above the game's dialogs, below test ads and toasts.
constexpr int kReviewSortingOrder = 960;
constexpr std::string_view kLogPrefix = "StoreReview: ";

// Shared by both operations and the dialog's buttons. A set launchDone doubles as the sign that
// the dialog is up: it is filled just before ShowDialog and emptied by Leave.
struct State {
    bool loaded = false;
    OperationScript request;
    OperationScript launch;
    int nextFlow = 1;
    int launches = 0;
    int lastStars = 0;
    int chosen = 5;
    std::function<void(const Outcome&)> launchDone;
    engine::Ref<engine::GameObject> dialog;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// source files initialise their globals.
State& S() {
    static State state;
    return state;
}

// Initialising this constant is what registers the reset, once per process at start-up; the value
// itself carries nothing.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] { StoreReview::Reset(); });
    return true;
}();

void Load() {
    State& s = S();
    if (s.loaded) return;
    // Set before the checks, so an absent script is not looked up again on each call. A member
    // left out keeps its default OperationScript, and Reset clears the flag so that the script is
    // read anew.
    s.loaded = true;
    const nlohmann::json& script = ServerFolder::Script("review");
    if (!script.is_object()) return;
    if (script.contains("request"))
        s.request = OperationScript::FromJson(script["request"], "review.request");
    if (script.contains("launch"))
        s.launch = OperationScript::FromJson(script["launch"], "review.launch");
}

void ShowDialog() {
    using engine::Color;
    engine::GameObject* root =
        ui::OverlayCanvas(std::string(kStoreReviewDialogName), kReviewSortingOrder);
    engine::GameObject* shade =
        ui::Panel("StoreReviewBackdrop", root, {}, {}, Color{0, 0, 0, 0.6f});
    engine::GameObject* sheet =
        ui::Panel("StoreReviewSheet", shade, {0, -560}, {1080, 760}, Color{1, 1, 1, 1});
    const Color ink{0.12f, 0.13f, 0.16f, 1};
    ui::Caption("StoreReviewTitle", sheet, {0, 280}, {980, 90}, "Rate this app", 56, ink);
    ui::Caption("StoreReviewText", sheet, {0, 180}, {980, 80},
                "Tell others what you think. (Store review)", 36, ink);
    // Centres lie 180 apart: k = 1 gives x = -360, k = 3 gives 0, k = 5 gives 360, and a width of
    // 150 leaves gaps of 30. A star only records the choice; Submit passes it on. k is captured by
    // value because the handler outlives the loop.
    for (int k = 1; k <= 5; ++k)
        ui::TextButton("StoreReviewStar" + std::to_string(k), sheet,
                       {static_cast<float>(-360 + 180 * (k - 1)), 40}, {150, 120},
                       Color{0.98f, 0.75f, 0.18f, 1}, std::to_string(k))
            ->onClick.AddListener([k] { S().chosen = k; });
    ui::TextButton(std::string(kStoreReviewSubmitName), sheet, {220, -200}, {380, 120},
                   Color{0.1f, 0.55f, 0.35f, 1}, "Submit")
        ->onClick.AddListener([] { StoreReview::Leave(S().chosen); });
    ui::TextButton(std::string(kStoreReviewCloseName), sheet, {-220, -200}, {380, 120},
                   Color{0.55f, 0.56f, 0.6f, 1}, "Not now")
        ->onClick.AddListener([] { StoreReview::Leave(0); });
    S().dialog = root;
}

}  // namespace

void StoreReview::RequestReviewFlow(
    std::function<void(const Outcome&, std::shared_ptr<ReviewFlow>)> done) {
    Load();
    // The attempt is drawn at the call, not when the answer runs, so scripted attempts are used up
    // in call order whatever their latencies.
    const Attempt attempt = S().request.Next();
    StandIns::hub().Schedule(attempt, [attempt, done = std::move(done)] {
        std::shared_ptr<ReviewFlow> flow;
        // Only a success takes an id; a failure hands the caller a null flow.
        if (attempt.outcome.ok) flow = std::make_shared<ReviewFlow>(ReviewFlow{S().nextFlow++});
        done(attempt.outcome, std::move(flow));
    });
}

void StoreReview::LaunchReviewFlow(const std::shared_ptr<ReviewFlow>& flow,
                                   std::function<void(const Outcome&)> done) {
    Load();
    State& s = S();
    // A null flow, or a launch while the dialog is up, fails on a later frame through the default
    // Attempt and uses up no scripted one.
    if (!flow || s.launchDone) {
        StandIns::hub().Schedule(Attempt{}, [done = std::move(done)] {
            done(Outcome::Failure(-100, "no review flow to launch"));
        });
        return;
    }
    const Attempt attempt = s.launch.Next();
    // Without mutable the captured callback would be const and could not be moved into the state
    // below.
    StandIns::hub().Schedule(attempt, [attempt, done = std::move(done)]() mutable {
        State& st = S();
        if (!attempt.outcome.ok) {
            done(attempt.outcome);
            return;
        }
        // Skipped launches count too; failed ones have already returned.
        ++st.launches;
        if (attempt.Detail("dialog", "shown") == "skipped") {
            engine::Log::Info(std::string(kLogPrefix) + "skipped by the store");
            done(Outcome::Success());
            return;
        }
        st.launchDone = std::move(done);
        // Submit without touching a star therefore reports 5, not the choice left from an earlier
        // dialog.
        st.chosen = 5;
        ShowDialog();
    });
}

// Ends the dialog for both buttons. Without a waiting launchDone it does nothing, so a second
// press is harmless. The callback is taken out of the state at once but runs on a later frame, so
// by then DialogShowing is false and the callback may launch another flow.
void StoreReview::Leave(int stars) {
    State& s = S();
    if (!s.launchDone) return;
    // Not now stores 0 here, replacing an earlier rating.
    s.lastStars = stars;
    engine::Log::Info(std::string(kLogPrefix) +
                      (stars > 0 ? "rated " + std::to_string(stars) : std::string("not now")));
    if (engine::GameObject* dialog = s.dialog.get()) engine::Destroy(dialog);
    s.dialog = {};
    // The store reports only that the flow is over, never the rating.
    StandIns::hub().Schedule(
        Attempt{}, [done = std::exchange(s.launchDone, {})] { done(Outcome::Success()); });
}

bool StoreReview::DialogShowing() {
    return static_cast<bool>(S().launchDone);
}

int StoreReview::Launches() {
    return S().launches;
}

int StoreReview::LastStars() {
    return S().lastStars;
}

void StoreReview::Reset() {
    State fresh;
    S() = std::move(fresh);
}

}  // namespace sdk
