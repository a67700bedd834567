/// @file AdBreakHandler.cpp
#include "level/AdBreakHandler.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "analytics/ByteBrewController.h"
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "analytics/byteBrewConfig.h"
#include "economy/Preferences.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/tween/TweenTransform.h"
#include "services/Corvanta.h"
#include "services/InterestitialsManager.h"

namespace {

// Runs a level's timed ad breaks. Start takes the time gap from one of two strategies, and
// AdBreakLoop then polls until BreakIsDue holds. A due break ends the loop and puts up a countdown
// card; when its time is up, CountdownEnded leads to an ad, to the purchase dialog or to a skipped
// break. Since the loop ends with each due break, polling goes on only where a later step calls
// RestartAdBreak. AdbreakCo, countdown_ and purchase_ hold the running sequences, and an empty
// handle means there is none to stop.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string DateTime(engine::Clock::TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The format gives 19 characters for a four-digit year, plus the terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

void Say(std::string_view line) {
    engine::Log::Info(std::string(line));
}

}  // namespace

void AdBreakHandler::Awake() {
    current.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void AdBreakHandler::OnDestroy() {
    current.Release(this);
}

void AdBreakHandler::Start() {
    adsStrategy = byteBrewConfig::Instance ? byteBrewConfig::Instance->AdsStrategy : AdsStrategy{};
    const int level = GameManager::instance ? GameManager::instance->levelNo : 0;
    // The plain timer strategy wins when both apply. The hybrid one is tried when the first is off
    // or the level is below its start: with TBStartValue 10 and HBTimerStartValue 5, level 7 takes
    // the hybrid gap.
    if (adsStrategy.TimerBaseStrategy && level >= adsStrategy.TBStartValue) {
        AdBreakTimeGap = adsStrategy.TBTimerValue;
    } else if (adsStrategy.HybridTimerBaseStrategy && adsStrategy.HBTimerAdEnabled &&
               level >= adsStrategy.HBTimerStartValue) {
        AdBreakTimeGap = adsStrategy.HBTimerValue;
    } else {
        Say(kNoAdBreaks);
        return;
    }
    StartSequence(CountUpForDuration());
    AdbreakCo = StartSequence(AdBreakLoop());
}

engine::Sequence AdBreakHandler::CountUpForDuration() {
    // Counts seconds since this handler started, not since the last break; restarting the loop
    // leaves it alone. The cap ends the count.
    elapsedTime = 0;
    while (elapsedTime < kElapsedCap) {
        co_await engine::Wait(1);
        elapsedTime += 1;
    }
}

engine::Sequence AdBreakHandler::AdBreakLoop() {
    Say(kLoopStarted);
    bool active = true;
    while (active) {
        LogDiagnostics();
        co_await engine::Wait(delay);
        if (!BreakIsDue()) continue;
        active = false;
        // The handle is emptied because this loop is about to finish, so a later RestartAdBreak
        // does not try to stop a finished sequence.
        AdbreakCo = {};
        // Must be set before the countdown starts, which runs only while this is above 0.
        currentTimer = timerDuration;
        UpdateTimerText();
        if (countdown_) StopSequence(countdown_);
        countdown_ = StartSequence(StartCountdown());
        ShowAdBreak();
    }
}

void AdBreakHandler::LogDiagnostics() const {
    const Corvanta* facade = Corvanta::Instance();
    const GameManager* gm = GameManager::instance.get();
    // A missing facade is logged as "-", and without a GameManager the three level flags read
    // "False".
    Say(std::string(kLastAdShownTime) + (facade ? DateTime(facade->lastAdShownTime) : "-"));
    Say(std::string(kTime) + DateTime(engine::Clock::Now()));
    Say(std::string(kIsLevelFailed) + TrueFalse(gm && gm->fail));
    Say(std::string(kIsLevelComplete) + TrueFalse(gm && gm->win));
    Say(std::string(kIsLevelPaused) + TrueFalse(gm && gm->pause));
}

bool AdBreakHandler::LevelInPlay() const {
    const GameManager* gm = GameManager::instance.get();
    // Without a GameManager the level counts as not in play, so no break starts and no ad follows
    // a card.
    return gm && !gm->fail && !gm->win && !gm->pause;
}

bool AdBreakHandler::BreakIsDue() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    const double sinceLastAd =
        std::chrono::duration<double>(engine::Clock::Now() - facade->lastAdShownTime).count();
    // Both clocks must pass the gap. With a gap of 60, an ad shown 90 s ago is not enough when the
    // level has run for only 40 s. These tests come before the readiness question, so no load is
    // asked for until the time is due.
    if (sinceLastAd < AdBreakTimeGap || elapsedTime < static_cast<float>(AdBreakTimeGap))
        return false;
    InterestitialsManager* inter = InterestitialsManager::Instance();
    // Asking also asks for a load when none is ready.
    if (!inter || !inter->isInterestitialReadyToShow(CorvantaPlaceholders::GamePlay)) return false;
    return LevelInPlay() && !facade->areAdsRemoved();
}

engine::Sequence AdBreakHandler::StartCountdown() {
    // This only drives the number on the card; the end of the card is timed separately in
    // ShowAdBreak.
    while (currentTimer > 0) {
        co_await engine::Wait(1);
        currentTimer -= 1;
        UpdateTimerText();
    }
    countdown_ = {};
}

void AdBreakHandler::UpdateTimerText() {
    if (countdownText) countdownText->text = std::to_string(std::lround(currentTimer));
}

void AdBreakHandler::ShowAdBreak() {
    const int unlocked = Preferences::Get(Preferences::kUnlockLevel);
    // The stored unlocked level decides here, not the number of the level being played.
    if (unlocked < FirebaseGameLogicRemoteValuesSetup::AdbreakStartLevel.get()) {
        if (adBreakPanel) {
            adBreakPanel->SetActive(false);
            adBreakPanel->transform().SetLocalScale({0, 0, 0});
        }
        Say(kBelowStartLevel);
        return;
    }
    // Counted when the card goes up, so a break skipped later still counts towards the dialog's
    // turn in CountdownEnded.
    No_of_Ads_Break = No_of_Ads_Break.get() + 1;
    if (adBreakPanel) {
        adBreakPanel->transform().SetLocalScale({0, 0, 0});
        adBreakPanel->SetActive(true);
        engine::DOScale(adBreakPanel->transform(), 1, kPanelGrowSeconds);
    }
    // The card stays its full length whatever the game's time scale.
    Invoke([this] { CountdownEnded(); }, timerDuration, engine::TimeMode::Realtime);
}

void AdBreakHandler::CountdownEnded() {
    if (adBreakPanel) adBreakPanel->SetActive(false);
    once = false;
    Corvanta* facade = Corvanta::Instance();
    // Ads may have been removed while the card was up, so this is asked again; the loop is not
    // restarted in that case.
    if (facade && facade->areAdsRemoved()) {
        Say(kAdsRemovedEnd);
        return;
    }
    // The level may have been won, lost or paused while the card was up:
    // an ad now would land on a panel, so this break is skipped.
    if (!LevelInPlay()) {
        Say(kLevelLeftPlay);
        RestartAdBreak();
        return;
    }
    const GeneralData general =
        byteBrewConfig::Instance ? byteBrewConfig::Instance->GeneralData : GeneralData{};
    const int n = general.NoOfAdsBreak;
    // With n = 3 the dialog takes the place of the ad at counts 3, 6 and 9. The test for 0 must
    // stay first, since a remainder by 0 is undefined.
    if (n != 0 && No_of_Ads_Break.get() % n == 0 && general.AdsBreakDialogueShow) {
        // Polling stays stopped while the dialog is open; its button handlers take the break
        // onward.
        if (adBreakPanel_With_Inapps) adBreakPanel_With_Inapps->SetActive(true);
        Say(kDialogShown);
        return;
    }
    ShowBreakAd();
}

void AdBreakHandler::ShowBreakAd() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade || !facade->isInterestitialAvailable(CorvantaPlaceholders::GamePlay)) {
        Say(kNoAdReady);
        RestartAdBreak();
        return;
    }
    // The ad's callback may arrive after this handler has been destroyed, so it holds a checked
    // reference instead of `this`.
    engine::Ref<AdBreakHandler> self(this);
    const bool shown = facade->ShowInterestitial(CorvantaPlaceholders::GamePlay, [self] {
        if (self) self->Rewards();
    });
    if (!shown) {
        // A refused ad never calls back; without this the breaks would stop.
        Say(kAdRefused);
        RestartAdBreak();
        return;
    }
    if (ByteBrewController* analytics = ByteBrewController::Instance.get())
        analytics->changeCurrentScreenType(CurrentScreen::AdBreak);
}

void AdBreakHandler::i_Like_Ads_btn_Pressed() {
    if (SoundController::instance) SoundController::instance->ClickSound();
    HideDialog();
    ShowBreakAd();
}

void AdBreakHandler::i_Dont_Like_Ads() {
    if (purchase_) return;  // one purchase at a time
    // An unset hook or a refused start still goes through PurchaseEnded, so the dialog closes and
    // the breaks can go on.
    if (!startNoAdsPurchase || !startNoAdsPurchase(kPurchasePlace)) {
        engine::Log::Info("Shop is null");
        PurchaseEnded();
        return;
    }
    purchase_ = StartSequence(WaitForPurchase());
}

engine::Sequence AdBreakHandler::WaitForPurchase() {
    do {
        // Waiting a frame before the first check lets i_Dont_Like_Ads store the handle before this
        // sequence empties it. In the other order a finished handle would stay in `purchase_` and
        // block the next purchase.
        co_await engine::NextFrame();
    } while (noAdsPurchaseInProgress && noAdsPurchaseInProgress());
    purchase_ = {};
    PurchaseEnded();
}

void AdBreakHandler::PurchaseEnded() {
    // Bought, cancelled or failed, the dialog has done its work.
    HideDialog();
    const Corvanta* facade = Corvanta::Instance();
    // A bought removal takes effect on the facade's next frame.
    if (facade && (facade->areAdsRemoved() || facade->pleaseRemoveAds)) {
        // No RestartAdBreak follows on this path, so the breaks end for this handler.
        if (AdbreakCo) StopSequence(AdbreakCo);
        AdbreakCo = {};
        Say(kAdsRemovedEnd);
        return;
    }
    RestartAdBreak();
}

void AdBreakHandler::CloseAdBreakDialog() {
    // Ends only the wait, not the purchase itself. Left running, it would call PurchaseEnded later
    // and restart the loop a second time.
    if (purchase_) StopSequence(purchase_);
    purchase_ = {};
    HideDialog();
    RestartAdBreak();
}

void AdBreakHandler::HideDialog() {
    if (adBreakPanel_With_Inapps) adBreakPanel_With_Inapps->SetActive(false);
}

void AdBreakHandler::Rewards() {
    RestartAdBreak();
}

void AdBreakHandler::RestartAdBreak() {
    // Stopping the old loop first keeps two loops from polling side by side and raising two cards.
    if (AdbreakCo) StopSequence(AdbreakCo);
    AdbreakCo = StartSequence(AdBreakLoop());
}
