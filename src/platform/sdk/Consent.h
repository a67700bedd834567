/// @file Consent.h
/// Stand-in for the consent service of the ad SDK: an information update
/// (with the under-age tag), a form that may be required and is drawn as a
/// dialog with "Consent" and "Do not consent", and whether ads may be
/// requested, cached between runs in the server folder (server/consent.json).
/// stand-ins.json's "consent" member scripts it:
///
///     "consent": {"update": {...operation script...}, "formRequired": true,
///                 "form": {...operation script of loading the form...}}
///
/// Without a script the update succeeds on the next frame and no form is
/// required (ads may be requested); with "formRequired" a run that has no
/// answer stored shows the form, and the answer holds for later runs.
#pragma once

#include <functional>
#include <string_view>

#include "platform/sdk/StandIn.h"

namespace sdk {

inline constexpr std::string_view kConsentDialogName = "ConsentDialog";
inline constexpr std::string_view kConsentButtonName = "ConsentButton";
inline constexpr std::string_view kDoNotConsentButtonName = "DoNotConsentButton";
inline constexpr std::string_view kConsentAnswerLogPrefix = "Consent: ";

class Consent {
public:
    /// Requests the consent information; `done` gets the outcome.
    static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent,
                                         std::function<void(const Outcome&)> done);
    /// Whether the last update said a form must be shown.
    static bool IsConsentFormRequired();
    /// Loads and shows the form when required; `done` gets the outcome once
    /// the player answered (or at once when no form is required).
    static void LoadAndShowConsentFormIfRequired(std::function<void(const Outcome&)> done);
    /// Whether ads may be requested (the cached answer of an earlier run
    /// until this one's form is answered).
    static bool CanRequestAds();
    /// The form's buttons (the dialog calls them; tests may too).
    static void Answer(bool consent);
    static bool FormShowing();
    static void Reset();
};

}  // namespace sdk
