/// @file StoreReview.h
/// Stand-in for the store's in-app review: a review flow is requested
/// (prepared) and then launched once; the launched flow is drawn as the
/// store's own rating dialog and reports when the player leaves it. The
/// store never says whether a rating was given. stand-ins.json's "review"
/// member scripts it:
///
///     "review": {"request": {...operation script...},
///                "launch": {...operation script..., "dialog": "shown" | "skipped"}}
///
/// Without a script both succeed on the next frame and the dialog is shown
/// ("skipped": the store decided not to show it, as its quota does).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/sdk/StandIn.h"

namespace sdk {

inline constexpr std::string_view kStoreReviewDialogName = "StoreReviewDialog";
inline constexpr std::string_view kStoreReviewSubmitName = "StoreReviewSubmitButton";
inline constexpr std::string_view kStoreReviewCloseName = "StoreReviewCloseButton";

/// A prepared review flow; it may be launched once.
struct ReviewFlow {
    int id = 0;
};

class StoreReview {
public:
    /// Prepares a flow; `done` gets the outcome and, on success, the flow.
    static void RequestReviewFlow(
        std::function<void(const Outcome&, std::shared_ptr<ReviewFlow>)> done);
    /// Launches `flow`; `done` runs once the player has left the dialog (or at
    /// once when the store skips it), or with the failure.
    static void LaunchReviewFlow(const std::shared_ptr<ReviewFlow>& flow,
                                 std::function<void(const Outcome&)> done);
    /// The dialog's buttons; `stars` 1 to 5 with Submit, 0 for Not now.
    static void Leave(int stars);
    static bool DialogShowing();
    /// Flows launched so far, and the stars of the last submitted one.
    static int Launches();
    static int LastStars();
    static void Reset();
};

}  // namespace sdk
