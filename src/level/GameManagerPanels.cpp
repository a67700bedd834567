/// @file GameManagerPanels.cpp
/// The level controller's in-level panels: start overlay, pause panel with
/// resume and home, the sound button, the remove-ads button and offer, and
/// the start of a timed level's clock.
#include <string>

#include "analytics/ByteBrewController.h"
#include "frontend/AudioManagerOld.h"
#include "frontend/Shop.h"
#include "frontend/ShopMainMenu.h"
#include "frontend/SoundController.h"
#include "level/AddsCalling.h"
#include "level/CountDownTimer.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/tween/UiTweens.h"
#include "services/Corvanta.h"

using engine::Ref;

namespace {

void Show(const Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void Click() {
    if (SoundController::instance) SoundController::instance->ClickSound();
}

/// The whoosh of a panel, `seconds` of real time from now.
void PanelSoundAfter(engine::Component& owner, double seconds) {
    owner.Invoke(
        [] {
            if (SoundController::instance) SoundController::instance->NewTile2();
        },
        seconds, engine::TimeMode::Realtime);
}

}  // namespace

void GameManager::StartGame() {
    Click();
    Show(startPanel, false);
    Show(gamePanel, true);
}

void GameManager::SettingsButton() {
    if (ByteBrewController* analytics = ByteBrewController::Instance.get())
        analytics->LevelPauseEvent();
    Click();
    pause = true;
    if (countDownTimer) countDownTimer->isPaused = true;
    if (Corvanta* services = Corvanta::Instance())
        services->ShowInterestitial(Corvanta::Placeholders::GamePlay);
    if (ByteBrewController* analytics = ByteBrewController::Instance.get())
        analytics->CurrentOpenedScreen = CurrentScreen::PausePanel;

    // Every opening brings the body and the dimmer back from where the last
    // close left them; a close still under way is called off, so it cannot
    // hide the panel just opened.
    Show(settingsPanel, true);
    if (settingsInsidePanel) {
        engine::Transform& body = settingsInsidePanel->transform();
        engine::DOKill(body);
        engine::Vector3 at = body.localPosition();
        at.y = kSettingsClosedY;
        body.SetLocalPosition(at);
        engine::DOLocalMoveY(body, settingsRestY_, kSettingsSlideSeconds)
            .SetEase(engine::Ease::InOutExpo);
    }
    if (settingsBG) {
        engine::DOKill(*settingsBG);
        settingsBG->color.a = 0;
        engine::DOFade(*settingsBG, settingsDimmerAlpha_, kSettingsFadeSeconds)
            .SetEase(engine::Ease::InOutQuad);
    }
    PanelSoundAfter(*this, kSettingsPanelSoundDelay);
}

void GameManager::ResumeButton() {
    if (ByteBrewController* analytics = ByteBrewController::Instance.get())
        analytics->LevelResumeEvent();
    Click();
    pause = false;
    if (countDownTimer) countDownTimer->isPaused = false;
    PanelSoundAfter(*this, kPanelSoundDelay);
    Ref<GameManager> self(this);
    CloseSettingsPanel([self] {
        if (self) Show(self->settingsPanel, false);
    });
}

void GameManager::HomeButton() {
    if (!levelEndLatch.Take(LevelEndStep::Leave)) return;
    Click();
    PanelSoundAfter(*this, kPanelSoundDelay);
    if (AddsCalling* adds = AddsCalling::Instance())
        adds->LogLevelProgression(FirebaseManager::LevelStatus::LevelFailed,
                                  FirebaseManager::LevelType::Classic, levelNo,
                                  FirebaseManager::LevelFailReason::NotApplicable);
    Ref<GameManager> self(this);
    CloseSettingsPanel([self] {
        if (!self) return;
        Show(self->settingsPanel, false);
        Show(self->loadingScreen, true);
        self->Invoke([] { engine::Engine::Current().scenes().LoadSceneAsync(kMainMenuSceneName); },
                     kSceneLoadDelay, engine::TimeMode::Realtime);
    });
}

void GameManager::CloseSettingsPanel(std::function<void()> closed) {
    Ref<GameManager> self(this);
    auto fade = [self, closed] {
        if (self && self->settingsBG)
            engine::DOFade(*self->settingsBG, 0, kSettingsFadeSeconds)
                .SetEase(engine::Ease::InOutQuad)
                .OnComplete(closed);
        else
            closed();
    };
    if (settingsInsidePanel)
        engine::DOLocalMoveY(settingsInsidePanel->transform(), kSettingsClosedY,
                             kSettingsSlideSeconds)
            .SetEase(engine::Ease::InOutExpo)
            .OnComplete(fade);
    else
        fade();
}

void GameManager::Home() {
    Click();
    engine::Engine::Current().scenes().LoadSceneAsync(kMainMenuSceneName);
}

void GameManager::OpenScene(int index) {
    engine::Engine::Current().scenes().LoadScene(index);
}

void GameManager::SoundToggle() {
    Click();
    if (AudioManagerOld* old = AudioManagerOld::Instance.get()) old->SoundToggle();
    if (SoundController::instance) SoundController::instance->UpdateSoundImage();
}

void GameManager::RemoveAdsButtonPressed() {
    // The shop's live instance buys; where the level holds only its own
    // in-level shop, that one does, so the button never goes dead in a level.
    ShopCommon* shop = Shop::instance.get();
    if (!shop) shop = shopMainMenu.get();
    if (!shop) {
        engine::Log::Info(kShopIsNullLog);
        return;
    }
    shop->NoAdsButton(kNoAdsProductId);
    if (Corvanta* services = Corvanta::Instance()) services->logEvent(kRemoveAdsButtonEvent);
}

void GameManager::RemoveAdsPanelCrossButton() {
    Click();
    PanelSoundAfter(*this, kPanelSoundDelay);
    Show(RemoveAdsPanel, false);
}

void GameManager::HideRemoveAdsOnceRemoved() {
    const bool showing = (RemoveAdsBtn && RemoveAdsBtn->gameObject().activeSelf()) ||
                         (RemoveAdsPanel && RemoveAdsPanel->activeSelf());
    if (!showing) return;
    // The facade's own flags, not the store: asked every frame the button shows.
    const Corvanta* services = Corvanta::Instance();
    if (services && (services->pleaseRemoveAds || services->areAdsRemoved())) HideRemoveAds();
}

void GameManager::StartLevelCountdown() {
    if (!countDownTimer || win || fail) return;
    Show(timer, true);
    // The level's time as the list has it now: a remote list that arrived
    // after the set-up counts.
    countDownTimer->SetCountdownTime(CurrentLevelData().time);
    countDownTimer->StartCountdown(countDownTimer->countdownTime);
}
