/// @file GameManager.cpp
#include "level/GameManager.h"

#include <algorithm>

#include "analytics/ByteBrewController.h"
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "analytics/byteBrewConfig.h"
#include "board/AlreadyTilesSpawner.h"
#include "board/BoardTags.h"
#include "board/DragToRotate.h"
#include "board/GroundTile.h"
#include "board/TileBase.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "frontend/SoundController.h"
#include "level/AddsCalling.h"
#include "level/CountDownTimer.h"
#include "level/DevMode.h"
#include "level/Tutorial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

using engine::Ref;
using Status = FirebaseManager::LevelStatus;
using Type = FirebaseManager::LevelType;
using Reason = FirebaseManager::LevelFailReason;

namespace {

void Show(const Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void SetText(const Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Set-up ------------------------------------------------------------------------

void GameManager::Awake() {
    if (!instance) instance = this;
    engine::Time::SetTargetFrameRate(60);
    levelNo = Preferences::Instance().CurrentLevel();
    Show(startPanel, true);
    SetSliderMaxValue();
    if (levelNo == 0) {
        SetTileBaseTutorial();
        Show(timer, false);
        Show(powerUps, false);
        SetText(levelText, "Tutorial");
        SetText(levelTextTarget, "Tutorial");
    } else {
        SetRandomTileBase();
        SetText(levelText, "Level " + std::to_string(levelNo));
        SetText(levelTextTarget, "Level " + std::to_string(levelNo));
        SetText(skipButtonText, std::to_string(SkipPrice(levelNo)));
    }
    HandleTileLockingUnlocking();
}

void GameManager::OnEnable() {
    No_Stacks_On_Revive = byteBrewConfig::Instance
                              ? byteBrewConfig::Instance->GeneralData.NoStacksCleanOnRevive
                              : GeneralData{}.NoStacksCleanOnRevive;
}

void GameManager::Start() {
    Show(winPanel, false);
    if (Preferences::Get(Preferences::kRemoveAds) == 1) HideRemoveAds();
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

int GameManager::SkipPrice(int level) {
    if (level <= 0) return 0;
    return level <= 3 ? 100 * level : 300;
}

void GameManager::HideRemoveAds() {
    if (RemoveAdsBtn) RemoveAdsBtn->gameObject().SetActive(false);
    Show(RemoveAdsPanel, false);
}

// Layout choice -------------------------------------------------------------------

void GameManager::ApplyLayout(TileBase& layout) {
    Tiles = layout.Tiles;
    lockTile1 = layout.lockTile1;
    lockTile2 = layout.lockTile2;
}

void GameManager::SetRandomTileBase() {
    if (tileBaseList.empty()) return;
    for (auto& layout : tileBaseList)
        if (layout) layout->gameObject().SetActive(false);
    const int index = engine::Random::Range(0, static_cast<int>(tileBaseList.size()));
    TileBase* layout = tileBaseList[static_cast<size_t>(index)].get();
    if (!layout) return;
    layout->gameObject().SetActive(true);
    if (alreadyTilesSpawner) alreadyTilesSpawner->tileBaseIndex = index;
    ApplyLayout(*layout);
    tileBase = layout->gameObject().GetChild(0);
}

void GameManager::SetTileBaseTutorial() {
    if (tileBaseList.empty() || !tileBaseList.front()) return;
    TileBase& layout = *tileBaseList.front();
    layout.gameObject().SetActive(true);
    if (alreadyTilesSpawner) alreadyTilesSpawner->tileBaseIndex = 0;
    ApplyLayout(layout);
    if (engine::GameObject* body = layout.gameObject().GetChild(0))
        if (auto* rotation = body->GetComponent<DragToRotate>()) rotation->SetEnabled(false);
}

void GameManager::UnlockTileBaseMovement() {
    if (tileBaseList.empty() || !tileBaseList.front()) return;
    if (engine::GameObject* body = tileBaseList.front()->gameObject().GetChild(0))
        if (auto* rotation = body->GetComponent<DragToRotate>()) rotation->SetEnabled(true);
}

void GameManager::HandleTileLockingUnlocking() {
    const int L = levelNo;
    engine::Log::Info("Level Number : " + std::to_string(L));
    if (L <= 0 || L >= 6) engine::Log::Warning(kUnknownLevelWarning);
    GroundTile* first = lockTile1.get();
    GroundTile* second = lockTile2.get();
    if (L == 1 || L == 2) {
        if (first) first->UnlockTile();
        if (second) second->UnlockTile();
    } else if (L == 3) {
        if (second) second->LockTile();
    } else if (L == 4) {
        if (second) second->UnlockTile();
        if (first) first->LockTile();
    } else if (L >= 5) {
        if (first) first->LockTile();
        if (second) second->LockTile();
    }
}

// Goal ----------------------------------------------------------------------------

void GameManager::SetSliderMaxValue() {
    LevelData data;
    if (levelNo <= 0) {
        data.time = 100;
        data.target = 30;
    } else if (byteBrewConfig::Instance) {
        data = byteBrewConfig::Instance->GetLevelData(levelNo);
    } else {
        data = byteBrewConfig::BuiltInLevelData(levelNo);
    }
    levelTarget = data.target;
    CurrencyManager* cash = CurrencyManager::Instance.get();
    if (cash) cash->UpdateCollectedPiecesText(data.target);
    if (slider) slider->SetMaxValue(static_cast<float>(data.target));
    if (cash) cash->levelCash = data.target / 2;
    if (countDownTimer) {
        countDownTimer->ResetTimer();
        countDownTimer->SetCountdownTime(data.time);
    }
    if (cash) cash->UpdateLevelCashText();
    const std::string max = std::to_string(
        static_cast<int>(slider ? slider->maxValue() : static_cast<float>(data.target)));
    SetText(maxValueText, max);
    SetText(sliderTextTarget, max);
    counted_ = slider ? slider->value() : 0.f;
}

void GameManager::IncreaseLevelSlider() {
    IncreaseLevelSlider(incrementAmount);
}

void GameManager::IncreaseLevelSlider(float tileCount) {
    if (!slider) return;
    if (smoothIncreaseCoroutine) StopSequence(smoothIncreaseCoroutine);
    smoothIncreaseCoroutine = {};
    // Aim at the running total, so a fill cut short by the next clearing
    // loses none of the tiles it had not shown yet.
    counted_ = std::max(counted_, slider->value()) + tileCount;
    smoothIncreaseCoroutine =
        StartSequence(SmoothIncreaseSlider(std::min(counted_, slider->maxValue())));
}

engine::Sequence GameManager::SmoothIncreaseSlider(float targetValue) {
    const float start = slider ? slider->value() : 0.f;
    float elapsed = 0;
    while (elapsed < sliderIncreaseTime) {
        elapsed += engine::Time::deltaTime();
        const float share = std::min(1.f, elapsed / sliderIncreaseTime);
        if (slider) slider->SetValue(start + share * (targetValue - start));
        if (slider) SetText(sliderValueText, std::to_string(static_cast<int>(slider->value())));
        co_await engine::NextFrame();
    }
    if (slider) {
        slider->SetValue(targetValue);
        SetText(sliderValueText, std::to_string(static_cast<int>(slider->value())));
        if (slider->value() == slider->maxValue()) Win();
        if (testingGame && slider->value() >= 10) Win();
    }
    smoothIncreaseCoroutine = {};
}

// Win path --------------------------------------------------------------------------

void GameManager::Win() {
    if (win || fail) return;
    win = true;
    Invoke([this] { InvokeWinGame(); }, kWinDelay, engine::TimeMode::Realtime);
}

void GameManager::InvokeWinGame() {
    Corvanta* services = Corvanta::Instance();
    const bool shown = services && services->ShowRateUsDialog(levelNo);
    // The store's own review flow never reports back, so the level-complete
    // panel must not wait for it; only the in-game dialog calls
    // AfterRateUsPanelClosed.
    if (!shown || services->getbyPassCutomRateUsDialog()) ShowLevelUpPanel();
}

void GameManager::AfterRateUsPanelClosed() {
    ShowLevelUpPanel();
}

void GameManager::ShowLevelUpPanel() {
    RemoveAdsRemote();
    if (Preferences::Get(Preferences::kRemoveAds) == 1) HideRemoveAds();
    engine::Log::Info("Win");
    if (AddsCalling* adds = AddsCalling::Instance())
        adds->LogLevelProgression(Status::LevelComplete, Type::Classic, levelNo,
                                  Reason::NotApplicable);
    OnLevelEnd();
    if (SoundController::instance) SoundController::instance->WinSound();
    if (countDownTimer) countDownTimer->StopCountdown();
    Show(confetti, true);
    Invoke([this] { Show(winPanel, true); }, kWinPanelDelay, engine::TimeMode::Realtime);
    if (Preferences::Get(Preferences::kUnlockLevel) == levelNo)
        Preferences::Set(Preferences::kUnlockLevel, levelNo + 1);
}

void GameManager::RemoveAdsRemote() {
    const int every = FirebaseGameLogicRemoteValuesSetup::LevelAfterRemoveAdPanel;
    const bool multiple = every == -1 || (every > 0 && levelNo % every == 0);
    const bool show = Corvanta::Instance() &&
                      FirebaseGameLogicRemoteValuesSetup::CanShowRemoveAdPanel && levelNo != 0 &&
                      multiple;
    Show(RemoveAdsPanel, show);
}

// Fail path -------------------------------------------------------------------------

void GameManager::Retry(bool outOfTime) {
    // One failure, one panel: while a fail is pending or shown, further
    // out-of-space tests on the same full board change nothing.
    if (win || fail) return;
    fail = true;
    Invoke([this, outOfTime] { InvokeRetryGame(outOfTime); }, kFailDelay,
           engine::TimeMode::Realtime);
}

void GameManager::InvokeRetryGame(bool outOfTime) {
    engine::Log::Info("Retry");
    fail = true;
    if (countDownTimer) countDownTimer->StopCountdown();
    AddsCalling* adds = AddsCalling::Instance();
    if (outOfTime) {
        SetText(levelFailReason, std::string(kOutOfTimeText));
        if (adds)
            adds->LogLevelProgression(Status::LevelFailed, Type::Classic, levelNo,
                                      Reason::OutOfTime);
        OnLevelFailTime();
    } else {
        SetText(levelFailReason, std::string(kOutOfSpaceText));
        if (adds)
            adds->LogLevelProgression(Status::LevelFailed, Type::Classic, levelNo,
                                      Reason::OutOfMoves);
        OnLevelFailSpace();
    }
    levelFailButton2 =
        reviveButton ? Ref<engine::GameObject>(&reviveButton->gameObject()) : nullptr;
    if (SoundController::instance) SoundController::instance->RetrySound();
    if (slider)
        SetText(remaining_Target_text,
                std::to_string(static_cast<int>(slider->maxValue() - slider->value())));
    Show(retryPanel, true);
    SetText(Level_No_For_Revive_Screen, "Level " + std::to_string(levelNo));
}

// Next level ------------------------------------------------------------------------

bool GameManager::OffersMonument() const {
    const int every = testingGame ? 1 : 2;
    return levelNo >= 1 && levelNo <= 18 && levelNo % every == 0;
}

void GameManager::Next() {
    if (SoundController::instance) SoundController::instance->ClickSound();
    divider = testingGame ? 1 : 2;
    // The monument panel, when it exists, opens here for OffersMonument()
    // levels and continues with NextAfterUpgradeAnimation when closed.
    NextAfterUpgradeAnimation();
}

void GameManager::NextAfterUpgradeAnimation() {
    LevelEndInterstitial(Corvanta::Placeholders::LevelComplete, CurrentScreen::LevelCompletePanel,
                         "LevelCompleteAdShowing   ");
    Show(rewardBar, false);
    Preferences::Instance().CurrentLevel(Preferences::Instance().CurrentLevel() + 1);
    Show(loadingScreen, true);
    Invoke([] { engine::Engine::Current().scenes().LoadSceneAsync(kGameSceneName); },
           kNextLevelLoadDelay, engine::TimeMode::Realtime);
}

bool GameManager::LevelEndInterstitial(Corvanta::Placeholders placeholder, CurrentScreen screen,
                                       std::string_view debugPrefix) {
    const AdsStrategy strategy =
        byteBrewConfig::Instance ? byteBrewConfig::Instance->AdsStrategy : AdsStrategy{};
    int start = 0;
    int step = 0;
    if (strategy.LevelBaseStrategy) {
        start = strategy.LBStartValue;
        step = strategy.LBSequence;
    } else if (strategy.HybridTimerBaseStrategy && strategy.HBLevelAdEnabled) {
        start = strategy.HBLevelStartValue;
        step = strategy.HBLevelSequence;
    } else {
        return false;
    }
    const bool reached = levelNo >= start;
    const bool onStep =
        step == -1 || (step == 0 ? levelNo == start : (levelNo - start) % step == 0);
    if (strategy.LevelBaseStrategy)
        engine::Log::Info(std::string(debugPrefix) + TrueFalse(reached) + "   " +
                          TrueFalse(onStep));
    if (!reached || !onStep) return false;
    Corvanta* services = Corvanta::Instance();
    if (!services || !services->ShowInterestitial(placeholder)) return false;
    if (ByteBrewController::Instance) ByteBrewController::Instance->CurrentOpenedScreen = screen;
    return true;
}

// Analytics hooks ---------------------------------------------------------------------

void GameManager::OnNewLevelStart() {
    ByteBrewController* analytics = ByteBrewController::Instance.get();
    if (!analytics) return;
    analytics->ResetAds();
    analytics->levelTime = static_cast<float>(engine::Time::time());
    analytics->LevelStartEvent();
    analytics->ProgressionEventLevelStart();
}

void GameManager::OnLevelEnd() {
    ByteBrewController* analytics = ByteBrewController::Instance.get();
    if (!analytics) return;
    analytics->LogTotalAdsEvent();
    analytics->LevelCompleteEvent();
    analytics->ProgressionEventLevelEnd();
}

void GameManager::OnLevelFailTime() {
    ByteBrewController* analytics = ByteBrewController::Instance.get();
    if (!analytics) return;
    analytics->LogTotalAdsEvent();
    analytics->LevelFailTimeEvent();
    analytics->ProgressionEventLevelFailedTime();
}

void GameManager::OnLevelFailSpace() {
    ByteBrewController* analytics = ByteBrewController::Instance.get();
    if (!analytics) return;
    analytics->LogTotalAdsEvent();
    analytics->LevelFailSpaceEvent();
    analytics->ProgressionEventLevelFailedSpace();
}

// Board queries ------------------------------------------------------------------------

std::vector<Ref<TilesHolder>>& GameManager::GetTileHolders() {
    for (const auto& cell : Tiles) {
        if (!cell) continue;
        for (int c = 0; c < cell->childCount(); ++c) {
            engine::GameObject* child = cell->GetChild(c);
            if (!child || !child->CompareTag(kTileHolderTag)) continue;
            engine::Log::Info("Found child with tag 'TileHolder' in object: " + cell->name());
            if (auto* stack = child->GetComponent<TilesHolder>()) tileHolders.emplace_back(stack);
        }
    }
    return tileHolders;
}

bool GameManager::CheckIfPowerupUse(engine::GameObject& parent) {
    for (int c = 0; c < parent.childCount(); ++c) {
        engine::GameObject* child = parent.GetChild(c);
        if (child && child->CompareTag(kTileHolderTag)) {
            engine::Log::Info("Found child with tag: in object: " + parent.name());
            return true;
        }
    }
    return false;
}

bool GameManager::checkPoweruse() {
    for (const auto& cell : Tiles)
        if (cell && CheckIfPowerupUse(*cell)) return true;
    return false;
}

engine::GameObject* GameManager::GettingRandomSpawnedTile() {
    for (const auto& cell : Tiles) {
        if (!cell) continue;
        if (auto* ground = cell->GetComponent<GroundTile>(); ground && ground->isOccupied)
            return cell.get();
    }
    return nullptr;
}

// Debug keys ---------------------------------------------------------------------------

void GameManager::Update() {
    if (DevMode::enabled()) DebugKeys();
}

void GameManager::ReloadActiveScene() {
    auto& scenes = engine::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeScene().name);
}

void GameManager::DebugKeys() {
    const engine::Input& input = engine::Input::Current();
    using engine::Key;
    if (input.GetKeyDown(Key::T)) engine::Time::SetTimeScale(1);
    if (input.GetKeyDown(Key::Q)) Show(confetti, true);
    if (input.GetKeyDown(Key::W)) Show(confetti, false);
    if (input.GetKeyDown(Key::P)) {
        engine::PlayerPrefs::DeleteAll();
        // The loaded level would otherwise be written back on the next save.
        Preferences::Instance().Load();
    }
    if (input.GetKeyDown(Key::R)) ReloadActiveScene();
    if (input.GetKeyDown(Key::L)) {
        Preferences::Instance().CurrentLevel(levelNo + 1);
        ReloadActiveScene();
    }
}
