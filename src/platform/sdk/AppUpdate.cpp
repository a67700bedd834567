/// @file AppUpdate.cpp
#include "platform/sdk/AppUpdate.h"

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandInUi.h"

namespace sdk {
namespace {

// Plays the store's side of an in-app update from scripted attempts, with one shared state behind
// the static calls. Starting an update parks the caller's request in that state, and the scheduled
// answer either fails it or opens the dialog. Accepting attaches a component to the dialog that
// advances the download on each update, and Finish then fills in the request and lets it go.
// Completing succeeds only after a download has finished, so the working order is information,
// start, accept, download, complete.
constexpr int kUpdateSortingOrder = 960;
constexpr std::string_view kLogPrefix = "AppUpdate: ";
/// Real seconds an accepted download takes unless scripted.
constexpr double kDefaultDownload = 2;

// A non-null `request` means an update is running, from StartUpdate until Finish. `downloaded`
// outlives the request, because CompleteUpdate is called after the request has been released.
struct State {
    bool loaded = false;
    OperationScript info;
    OperationScript start;
    OperationScript complete;
    bool downloaded = false;
    bool installed = false;
    std::shared_ptr<AppUpdateRequest> request;
    double download = kDefaultDownload;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::GameObject> sheet;
};

State& S() {
    static State state;
    return state;
}

// Runs during static initialisation, purely to register the reset; the bool only gives the lambda
// something to initialise. S() builds its state on first use, so it does not depend on the order
// in which files are initialised.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] { AppUpdate::Reset(); });
    return true;
}();

void Load() {
    State& s = S();
    if (s.loaded) return;
    // Set before the script is looked at, so an absent or malformed one is not looked up again
    // until Reset.
    s.loaded = true;
    const nlohmann::json& script = ServerFolder::Script("update");
    if (!script.is_object()) return;
    if (script.contains("info")) s.info = OperationScript::FromJson(script["info"], "update.info");
    if (script.contains("start"))
        s.start = OperationScript::FromJson(script["start"], "update.start");
    if (script.contains("complete"))
        s.complete = OperationScript::FromJson(script["complete"], "update.complete");
}

// Missing text gives `fallback` silently, while text that std::stoi rejects, or that overflows an
// int, gives it with a warning. Parsing stops at the first character that does not fit, so "2.5"
// reads as 2.
int DetailInt(const Attempt& attempt, std::string_view name, int fallback) {
    const std::string text = attempt.Detail(name);
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (const std::exception&) {
        engine::Log::Warning("Stand-ins: update." + std::string(name) + " is not a number");
        return fallback;
    }
}

void CloseDialog() {
    if (engine::GameObject* dialog = S().dialog.get()) engine::Destroy(dialog);
    S().dialog = {};
    S().bar = {};
}

// Ends the running update, whatever the result, and frees the slot for the next StartUpdate. The
// caller's own shared_ptr keeps the request readable after the reset here.
void Finish(Outcome outcome) {
    State& s = S();
    CloseDialog();
    if (!s.request) return;
    // The outcome goes in before isDone, so code that sees isDone finds the result already there.
    s.request->outcome = std::move(outcome);
    s.request->isDone = true;
    s.request.reset();
}

/// Moves the download bar on; the download ends after `download` real seconds.
class DownloadProgress : public engine::Component {
public:
    void Update() override {
        State& s = S();
        if (!s.request) return;
        // Unscaled time keeps the download going at real speed when the game slows or pauses its
        // clock. With `download` at 2, half a second elapsed gives a progress of 0.25; a duration
        // of zero or less completes on the first Update without dividing.
        elapsed_ += engine::Engine::Current().time().unscaledDeltaTime;
        const float progress =
            s.download <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed_ / s.download));
        s.request->downloadProgress = progress;
        if (engine::GameObject* bar = s.bar.get()) bar->transform().SetLocalScale({progress, 1, 1});
        if (progress >= 1) {
            s.downloaded = true;
            engine::Log::Info(std::string(kLogPrefix) + "downloaded");
            Finish(Outcome::Success());
        }
    }

private:
    double elapsed_ = 0;
};

void ShowDialog() {
    using engine::Color;
    engine::GameObject* root =
        ui::OverlayCanvas(std::string(kAppUpdateDialogName), kUpdateSortingOrder);
    engine::GameObject* shade = ui::Panel("AppUpdateBackdrop", root, {}, {}, Color{0, 0, 0, 0.6f});
    engine::GameObject* sheet =
        ui::Panel("AppUpdateSheet", shade, {0, -600}, {1080, 680}, Color{1, 1, 1, 1});
    const Color ink{0.12f, 0.13f, 0.16f, 1};
    ui::Caption("AppUpdateTitle", sheet, {0, 240}, {980, 90}, "Update available", 56, ink);
    ui::Caption("AppUpdateText", sheet, {0, 140}, {980, 80},
                "A new version downloads while you play. (Store update)", 34, ink);
    ui::TextButton(std::string(kAppUpdateAcceptName), sheet, {220, -180}, {380, 120},
                   Color{0.1f, 0.55f, 0.35f, 1}, "Update")
        ->onClick.AddListener([] { AppUpdate::Answer(true); });
    ui::TextButton(std::string(kAppUpdateDeclineName), sheet, {-220, -180}, {380, 120},
                   Color{0.55f, 0.56f, 0.6f, 1}, "No thanks")
        ->onClick.AddListener([] { AppUpdate::Answer(false); });
    S().dialog = root;
    // The backdrop is kept as `sheet`, not the white panel inside it, so Answer can hide both
    // while the root stays for the progress strip.
    S().sheet = shade;
}

}  // namespace

void AppUpdate::RequestAppUpdateInfo(std::function<void(const Outcome&, AppUpdateInfo)> done) {
    Load();
    const Attempt attempt = S().info.Next();
    StandIns::hub().Schedule(attempt, [attempt, done = std::move(done)] {
        AppUpdateInfo info;
        info.available = attempt.Detail("available", "false") == "true";
        info.clientVersionStalenessDays = DetailInt(attempt, "staleness", 0);
        info.updatePriority = DetailInt(attempt, "priority", 0);
        // `done` runs for a failed attempt too, so the caller has to check the outcome before
        // trusting the information.
        done(attempt.outcome, info);
    });
}

void AppUpdate::StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions&,
                            std::shared_ptr<AppUpdateRequest> request) {
    Load();
    State& s = S();
    // The slot is taken before the store's delay begins, so a second start is refused even while
    // the first still waits for its answer. The refusal fills in only the new request, at once,
    // and leaves the running one alone.
    if (s.request) {  // one update at a time
        request->outcome = Outcome::Failure(kUpdateUnavailable, "an update is already running");
        request->isDone = true;
        return;
    }
    s.request = std::move(request);
    const Attempt attempt = s.start.Next();
    // `available` is copied out because `info` is a reference that may be gone when the answer
    // runs.
    StandIns::hub().Schedule(attempt, [attempt, available = info.available] {
        State& st = S();
        if (!attempt.outcome.ok) return Finish(attempt.outcome);
        if (!available)
            return Finish(Outcome::Failure(kUpdateUnavailable, "no update is available"));
        const std::string downloadText = attempt.Detail("download");
        if (!downloadText.empty()) st.download = DetailInt(attempt, "download", 2);
        ShowDialog();
        const std::string answer = attempt.Detail("answer");
        // A scripted answer takes the same path as the buttons, and must follow ShowDialog because
        // Answer ignores calls without a dialog. Any other text leaves the choice to the player.
        if (answer == "accept" || answer == "decline") Answer(answer == "accept");
    });
}

void AppUpdate::Answer(bool accept) {
    State& s = S();
    engine::GameObject* dialog = s.dialog.get();
    // An attached DownloadProgress means the update was already accepted, so repeated answers do
    // nothing.
    if (!dialog || !s.request || dialog->GetComponent<DownloadProgress>()) return;
    engine::Log::Info(std::string(kLogPrefix) + (accept ? "accepted" : "declined"));
    if (!accept) return Finish(Outcome::Failure(kUpdateCancelled, "the user declined the update"));
    // The sheet becomes the download's progress strip.
    using engine::Color;
    engine::GameObject* strip =
        ui::Panel("AppUpdateProgress", dialog, {0, -900}, {900, 40}, Color{0.85f, 0.86f, 0.9f, 1});
    s.bar =
        ui::Panel("AppUpdateProgressBar", strip, {0, 0}, {900, 40}, Color{0.1f, 0.55f, 0.35f, 1});
    s.bar->transform().SetLocalScale({0, 1, 1});
    if (engine::GameObject* sheet = s.sheet.get()) sheet->SetActive(false);
    dialog->AddComponent<DownloadProgress>();
}

void AppUpdate::CompleteUpdate(std::function<void(const Outcome&)> done) {
    Load();
    const Attempt attempt = S().complete.Next();
    StandIns::hub().Schedule(attempt, [attempt, done = std::move(done)] {
        State& s = S();
        // A scripted failure is reported ahead of the missing download.
        if (!attempt.outcome.ok) return done(attempt.outcome);
        if (!s.downloaded)
            return done(Outcome::Failure(kUpdateNotDownloaded, "no update downloaded"));
        // The real store restarts the application to install; here the run goes on.
        s.installed = true;
        engine::Log::Info(std::string(kLogPrefix) + "installed; the application would restart");
    });
}

bool AppUpdate::DialogShowing() {
    // Stays true during the download as well, since the progress strip lives under the same root
    // until Finish.
    return static_cast<bool>(S().dialog);
}

bool AppUpdate::Installed() {
    return S().installed;
}

void AppUpdate::Reset() {
    // A fresh state also clears `loaded`, so the next call reads the script again. A request still
    // held is released without being marked done.
    State fresh;
    S() = std::move(fresh);
}

}  // namespace sdk
