/// @file Consent.cpp
#include "platform/sdk/Consent.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandInUi.h"

namespace sdk {
namespace {

/// Above the game, below test ads and toasts.
constexpr int kConsentSortingOrder = 950;

struct State {
    bool loaded = false;
    OperationScript update;
    OperationScript form;
    std::optional<bool> formRequiredScripted;
    // Empty means nobody has answered yet, which differs from a stored false, a refusal.
    std::optional<bool> cached;  ///< canRequestAds of an earlier run
    bool formRequired = false;
    bool updated = false;
    bool notRequired = false;  ///< the update said no form is needed here
    // Non-empty exactly while the form waits for an answer; FormShowing and Answer both test it.
    std::function<void(const Outcome&)> formDone;
    engine::Ref<engine::GameObject> dialog;
};

// Built on first use, so callers do not depend on static initialisation order.
State& S() {
    static State state;
    return state;
}

const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] { Consent::Reset(); });
    return true;
}();

// An empty path means there is no server folder; Load and Store then skip the file.
std::filesystem::path CacheFile() {
    const std::filesystem::path root = ServerFolder::Root();
    return root.empty() ? root : root / "consent.json";
}

// Reads script and cache once per State; Reset clears the flag, so the next call reads both again.
void Load() {
    State& s = S();
    if (s.loaded) return;
    s.loaded = true;
    const nlohmann::json& script = ServerFolder::Script("consent");
    if (script.is_object()) {
        if (script.contains("update"))
            s.update = OperationScript::FromJson(script["update"], "consent.update");
        if (script.contains("form"))
            s.form = OperationScript::FromJson(script["form"], "consent.form");
        if (script.contains("formRequired")) {
            if (script["formRequired"].is_boolean())
                s.formRequiredScripted = script["formRequired"].get<bool>();
            else
                engine::Log::Warning("Stand-ins: consent.formRequired is not true or false");
        }
    }
    const std::filesystem::path file = CacheFile();
    if (file.empty()) return;
    std::ifstream in(file);
    if (!in) return;
    // With exceptions off, malformed text yields a discarded value, which fails is_object and ends
    // in the warning with cached still empty.
    const nlohmann::json cache = nlohmann::json::parse(in, nullptr, false);
    if (cache.is_object() && cache.contains("canRequestAds") && cache["canRequestAds"].is_boolean())
        s.cached = cache["canRequestAds"].get<bool>();
    else
        engine::Log::Warning("Stand-ins: the consent cache is unreadable; asking again");
}

// Memory is updated first, so the answer holds for this run even if the file cannot be written.
void Store(bool canRequestAds) {
    S().cached = canRequestAds;
    const std::filesystem::path file = CacheFile();
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << nlohmann::json{{"canRequestAds", canRequestAds}}.dump() << "\n";
    if (!out) engine::Log::Warning("Stand-ins: cannot store the consent answer");
}

void ShowDialog() {
    using engine::Color;
    engine::GameObject* root =
        ui::OverlayCanvas(std::string(kConsentDialogName), kConsentSortingOrder);
    engine::GameObject* shade = ui::Panel("ConsentBackdrop", root, {}, {}, Color{0, 0, 0, 0.7f});
    engine::GameObject* panel =
        ui::Panel("ConsentPanel", shade, {0, 0}, {900, 900}, Color{0.95f, 0.95f, 0.97f, 1});
    const Color ink{0.1f, 0.12f, 0.18f, 1};
    ui::Caption("ConsentTitle", panel, {0, 300}, {820, 120}, "Your privacy", 60, ink);
    ui::Caption("ConsentText", panel, {0, 80}, {820, 300},
                "We and our partners use data to show ads that suit you.", 38, ink);
    ui::TextButton(std::string(kConsentButtonName), panel, {0, -180}, {700, 130},
                   Color{0.16f, 0.45f, 0.9f, 1}, "Consent")
        ->onClick.AddListener([] { Consent::Answer(true); });
    ui::TextButton(std::string(kDoNotConsentButtonName), panel, {0, -340}, {700, 110},
                   Color{0.5f, 0.5f, 0.55f, 1}, "Do not consent")
        ->onClick.AddListener([] { Consent::Answer(false); });
    S().dialog = root;
}

}  // namespace

void Consent::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent,
                                       std::function<void(const Outcome&)> done) {
    Load();
    (void)tagForUnderAgeOfConsent;  // the stand-in asks everyone the same
    // The attempt is drawn at the call, not in the callback, so scripted outcomes follow call
    // order.
    const Attempt attempt = S().update.Next();
    StandIns::hub().Schedule(attempt, [attempt, done = std::move(done)] {
        State& s = S();
        if (attempt.outcome.ok) {
            s.updated = true;
            // Where no form is required (the default) ads may be requested.
            s.formRequired = s.formRequiredScripted.value_or(false) && !s.cached.has_value();
            // With formRequired scripted true and no cache, the form is required and ads stay
            // blocked. With a cached false, no form is required and notRequired stays false, so
            // the refusal stands.
            if (!s.formRequired && !s.cached) s.notRequired = true;
        }
        done(attempt.outcome);
    });
}

bool Consent::IsConsentFormRequired() {
    return S().formRequired;
}

void Consent::LoadAndShowConsentFormIfRequired(std::function<void(const Outcome&)> done) {
    Load();
    State& s = S();
    if (!s.formRequired) {
        StandIns::hub().Schedule(Attempt{}, [done = std::move(done)] { done(Outcome::Success()); });
        return;
    }
    const Attempt attempt = s.form.Next();
    // The lambda is mutable so that done can be moved into the state; a failed attempt reports its
    // outcome and opens no dialog.
    StandIns::hub().Schedule(attempt, [attempt, done = std::move(done)]() mutable {
        if (!attempt.outcome.ok) {
            done(attempt.outcome);
            return;
        }
        S().formDone = std::move(done);
        ShowDialog();
    });
}

bool Consent::CanRequestAds() {
    Load();
    const State& s = S();
    // A stored answer outranks notRequired; with neither a cache nor a successful update the
    // result is false.
    return s.cached.value_or(s.notRequired);
}

void Consent::Answer(bool consent) {
    State& s = S();
    // Ignores a press when no form is waiting, including a second press after the first answer.
    if (!s.formDone) return;
    engine::Log::Info(std::string(kConsentAnswerLogPrefix) + (consent ? "given" : "refused"));
    // Stored before the callback is scheduled, so a game calling CanRequestAds from it sees the
    // new answer. A refusal also reports Success; only CanRequestAds tells the two apart.
    Store(consent);
    s.formRequired = false;
    if (engine::GameObject* dialog = s.dialog.get()) engine::Destroy(dialog);
    s.dialog = {};
    // The form's answer reaches the game as the SDK's callback would.
    StandIns::hub().Schedule(Attempt{},
                             [done = std::exchange(s.formDone, {})] { done(Outcome::Success()); });
}

bool Consent::FormShowing() {
    return static_cast<bool>(S().formDone);
}

// Forgets the in-memory state but leaves the cache file, so a stored answer returns with the next
// Load.
void Consent::Reset() {
    State fresh;
    S() = std::move(fresh);
}

}  // namespace sdk
