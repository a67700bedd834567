/// @file GameManager.cpp
#include "level/GameManager.h"

#include <algorithm>

#include "analytics/ByteBrewController.h"
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "analytics/byteBrewConfig.h"
#include "board/AlreadyTilesSpawner.h"
#include "board/BoardContext.h"
#include "board/BoardTags.h"
#include "board/DragToRotate.h"
#include "board/GroundTile.h"
#include "board/TileBase.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelCompleteAnimation.h"
#include "economy/LevelCompleteGameplayAnimation.h"
#include "economy/Preferences.h"
#include "frontend/ShopMainMenu.h"
#include "frontend/SoundController.h"
#include "level/AddsCalling.h"
#include "level/BoardInput.h"
#include "level/CountDownTimer.h"
#include "level/DevMode.h"
#include "level/Tutorial.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/Corvanta.h"

using engine::Ref;
using Status = FirebaseManager::LevelStatus;
using Type = FirebaseManager::LevelType;
using Reason = FirebaseManager::LevelFailReason;

namespace {

// Runs one level from set-up to leaving its scene. Awake picks the layout and goal for the stored
// level and hands the board its settings and callbacks, through which cleared tiles and lack of
// space come back. Counted tiles fill the goal slider and a full slider wins, while Retry leads to
// the fail panel with its revive, skip and restart. The win and fail flags and levelEndLatch are
// shared by these paths, so repeated taps and late callbacks do not run a step twice. Winning or
// skipping stores the next level number before the scene loads, and the next Awake reads it.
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
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
    engine::Time::SetTargetFrameRate(60);
    // Read before anything else, since the goal, the layout, the texts and the lock rules below
    // all depend on levelNo.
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
    // Comes after the layout choice: SetRandomTileBase sets the tileBase that is handed to the
    // board here, and ApplyLayout sets the two lock tiles that HandleTileLockingUnlocking works on
    // next.
    TellBoard();
    HandleTileLockingUnlocking();
}

// Copies the level's settings into the board context and installs the callbacks the board uses to
// reach this manager and the tutorial. The plain values are a snapshot, so a later change to
// levelNo or tileBase here does not reach the board by itself; the callbacks read live state.
void GameManager::TellBoard() {
    if (!boardContext) return;
    BoardContext& board = *boardContext;
    board.tutorial = levelNo == 0;
    board.levelNo = levelNo;
    // Level numbers index maxColors directly. A level outside the table gives -1: with five
    // entries, level 4 takes the last one and level 5 gets -1. The test for levelNo >= 0 comes
    // first because the cast would turn a negative number into a huge index.
    board.stackColours = levelNo >= 0 && levelNo < static_cast<int>(maxColors.size())
                             ? maxColors[static_cast<size_t>(levelNo)]
                             : -1;
    board.selectedGroundMat = selectedGroundMat;
    board.groundMat = groundMat;
    board.groundTileLayerMask = groundTileLayerMask;
    board.tileBase = tileBase;

    // The callbacks can outlive this component, so they hold a Ref and test it on each call; with
    // the manager gone the queries answer false and the actions do nothing.
    const engine::Ref<GameManager> self(this);
    board.touchActive = [self] { return self && self->touchActive; };
    board.tileControlEnabled = [self] { return self && self->TileControlEnabled; };
    board.setTileControlEnabled = [self](bool on) {
        if (self) self->TileControlEnabled = on;
    };
    board.inputBlocked = [] { return BoardInput::Blocked(); };
    board.outOfSpace = [self] {
        if (self) self->Retry(false);
    };
    // The level start is reported when the board says so, not from Awake or Start. OnNewLevelStart
    // runs first, so the ad counters are reset and the start time is noted before the progression
    // entry is logged.
    board.levelStarted = [self] {
        if (!self) return;
        self->OnNewLevelStart();
        if (AddsCalling* adds = AddsCalling::Instance())
            adds->LogLevelProgression(FirebaseManager::LevelStatus::LevelStart,
                                      FirebaseManager::LevelType::Classic, self->levelNo,
                                      FirebaseManager::LevelFailReason::NotApplicable);
    };
    // The count goes through incrementAmount because the IncreaseLevelSlider without arguments
    // reads it from there.
    board.tilesCounted = [self](int tiles) {
        if (!self) return;
        self->incrementAmount = static_cast<float>(tiles);
        self->IncreaseLevelSlider();
    };

    const engine::Ref<Tutorial> guide = tutorial;
    // Without a tutorial object the step and the step count both read 0, and the stack query below
    // returns a default TutorialStack.
    board.tutorialStep = [guide] { return guide ? guide->stepCounter : 0; };
    board.tutorialStepCount = [guide] {
        return guide ? static_cast<int>(guide->tutorialSteps.size()) : 0;
    };
    board.tutorialStack = [guide](int index) {
        if (!guide) return TutorialStack{};
        // at() checks the index, so the caller must stay below tutorialStepCount. A negative index
        // is refused too, as the cast makes it a huge one.
        const TutorialStep& step = guide->tutorialSteps.at(static_cast<size_t>(index));
        return TutorialStack{step.firstColorCount, step.firstColorIndex, step.secondColorCount,
                             step.secondColorIndex};
    };
    board.nextTutorialStep = [guide] {
        if (guide) guide->CallNextStep();
    };
    board.hideTutorialArrows = [guide] {
        if (guide) guide->HideAllArrows();
    };
    // offerCleared and stackOffered keep the guide's tilesHolders in step with the stacks on
    // offer: the list is emptied first, then each new stack is appended.
    board.offerCleared = [guide] {
        if (guide) guide->tilesHolders.clear();
    };
    board.stackOffered = [guide](TilesHolder& stack) {
        if (guide) guide->tilesHolders.emplace_back(&stack);
    };
}

void GameManager::OnEnable() {
    // Without a remote config the number comes from a default-built GeneralData. It is read on
    // enabling, so a config that changes later counts only after the next enable; delay_For_Revive
    // uses it.
    No_Stacks_On_Revive = byteBrewConfig::Instance
                              ? byteBrewConfig::Instance->GeneralData.NoStacksCleanOnRevive
                              : GeneralData{}.NoStacksCleanOnRevive;
}

void GameManager::Start() {
    // The leading :: is needed: inside this class the plain name LevelCompleteAnimation means the
    // member, not the component type.
    if (winPanel) LevelCompleteAnimation = winPanel->GetComponent<::LevelCompleteAnimation>();
    Show(winPanel, false);
    if (Preferences::Get(Preferences::kRemoveAds) == 1) HideRemoveAds();
}

void GameManager::OnDestroy() {
    // Gives back the slot claimed in Awake. BoardInput::Blocked treats a missing manager as
    // blocked, so the board takes no presses until another one claims it.
    instance.Release(this);
}

// Level 1 costs 100, level 2 costs 200, and from level 3 on the price stays at 300. The tutorial
// and negative numbers cost 0.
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
    // The board queries (HasFreeCell, GetTileHolders, checkPoweruse) walk Tiles, and the lock
    // rules use the two lock tiles, so all three must come from the same layout.
    Tiles = layout.Tiles;
    lockTile1 = layout.lockTile1;
    lockTile2 = layout.lockTile2;
}

void GameManager::SetRandomTileBase() {
    if (tileBaseList.empty()) return;
    // Every layout is switched off first, so the one chosen below is the only one of the list left
    // active, whatever the scene had switched on.
    for (auto& layout : tileBaseList)
        if (layout) layout->gameObject().SetActive(false);
    // The index goes straight into the list, so this relies on Range leaving out its upper bound:
    // four layouts give 0 to 3.
    const int index = engine::Random::Range(0, static_cast<int>(tileBaseList.size()));
    TileBase* layout = tileBaseList[static_cast<size_t>(index)].get();
    if (!layout) return;
    layout->gameObject().SetActive(true);
    // The spawner gets the same index, so that it works with the layout that was just switched on.
    if (alreadyTilesSpawner) alreadyTilesSpawner->tileBaseIndex = index;
    ApplyLayout(*layout);
    // The layout's first child is its body, the object that carries DragToRotate; the win
    // animation must get the same one as the board.
    tileBase = layout->gameObject().GetChild(0);
    if (levelCompleteGameplayAnimation) levelCompleteGameplayAnimation->tileBase = tileBase;
}

// The tutorial uses the first layout without a random pick. Other layouts are not switched off
// here, and tileBase keeps the value it already had.
void GameManager::SetTileBaseTutorial() {
    if (tileBaseList.empty() || !tileBaseList.front()) return;
    TileBase& layout = *tileBaseList.front();
    layout.gameObject().SetActive(true);
    if (alreadyTilesSpawner) alreadyTilesSpawner->tileBaseIndex = 0;
    ApplyLayout(layout);
    // Rotation is off from the start of the tutorial; UnlockTileBaseMovement finds the same child
    // and turns it back on.
    if (engine::GameObject* body = layout.gameObject().GetChild(0))
        if (auto* rotation = body->GetComponent<DragToRotate>()) rotation->SetEnabled(false);
}

void GameManager::UnlockTileBaseMovement() {
    if (tileBaseList.empty() || !tileBaseList.front()) return;
    if (engine::GameObject* body = tileBaseList.front()->gameObject().GetChild(0))
        if (auto* rotation = body->GetComponent<DragToRotate>()) rotation->SetEnabled(true);
}

// Sets the two special tiles by level: both open on 1 and 2, the second locked on 3, the first
// locked and the second open on 4, both locked from 5 on. Level 3 leaves the first tile as the
// scene has it, and level 0 touches neither. The warning is only a log line: level 6 and above log
// it and still lock both.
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
    // The tutorial has a fixed goal. Other levels ask the remote config, or its built-in table
    // when no config object exists.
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
    // Integer division rounds down: a target of 30 gives 15 and one of 25 gives 12. It is set
    // before UpdateLevelCashText is called below.
    if (cash) cash->levelCash = data.target / 2;
    if (countDownTimer) {
        // ResetTimer puts the clock at 0:00 and SetCountdownTime only stores the seconds; neither
        // starts the countdown.
        countDownTimer->ResetTimer();
        countDownTimer->SetCountdownTime(data.time);
    }
    if (cash) cash->UpdateLevelCashText();
    const std::string max = std::to_string(
        static_cast<int>(slider ? slider->maxValue() : static_cast<float>(data.target)));
    SetText(maxValueText, max);
    SetText(sliderTextTarget, max);
    // The running total starts from what the slider already shows, so the first clearing adds to
    // that value.
    counted_ = slider ? slider->value() : 0.f;
}

void GameManager::IncreaseLevelSlider() {
    IncreaseLevelSlider(incrementAmount);
}

// Adds tiles to the running total and starts a fill towards it. With the slider at 10 and 10 tiles
// cleared, the total is 20; if the next 6 tiles arrive while the slider shows 14, the new aim is
// 26, not 20.
void GameManager::IncreaseLevelSlider(float tileCount) {
    if (!slider) return;
    // The old fill is stopped first; two running at once would both write the slider and pull it
    // towards different values.
    if (smoothIncreaseCoroutine) StopSequence(smoothIncreaseCoroutine);
    smoothIncreaseCoroutine = {};
    // Aim at the running total, so a fill cut short by the next clearing
    // loses none of the tiles it had not shown yet.
    counted_ = std::max(counted_, slider->value()) + tileCount;
    // The aim is capped at the slider's maximum, because the win test compares for equality: with
    // a maximum of 30, a total of 34 must still end on exactly 30.
    smoothIncreaseCoroutine =
        StartSequence(SmoothIncreaseSlider(std::min(counted_, slider->maxValue())));
}

engine::Sequence GameManager::SmoothIncreaseSlider(float targetValue) {
    const float start = slider ? slider->value() : 0.f;
    float elapsed = 0;
    // A sliderIncreaseTime of 0 or less skips the loop, and the value jumps to the target below.
    // Otherwise the fill is linear: from 10 to 20 over half a second, it stands at 15 after a
    // quarter of a second.
    while (elapsed < sliderIncreaseTime) {
        elapsed += engine::Time::deltaTime();
        const float share = std::min(1.f, elapsed / sliderIncreaseTime);
        if (slider) slider->SetValue(start + share * (targetValue - start));
        if (slider) SetText(sliderValueText, std::to_string(static_cast<int>(slider->value())));
        co_await engine::NextFrame();
    }
    if (slider) {
        // Set once more after the loop so that the slider ends on the target itself, free of
        // rounding from the interpolation; the comparison with maxValue below depends on it.
        slider->SetValue(targetValue);
        SetText(sliderValueText, std::to_string(static_cast<int>(slider->value())));
        if (slider->value() == slider->maxValue()) Win();
        // With testingGame on, 10 tiles are enough to win. If the full slider has already won just
        // above, this second call returns at the guard in Win.
        if (testingGame && slider->value() >= 10) Win();
    }
    smoothIncreaseCoroutine = {};
}

// Win path --------------------------------------------------------------------------

void GameManager::Win() {
    if (win || fail) return;
    // Set before the delay, not after it: BoardInput::Blocked stops the board at once, and a Retry
    // that arrives in the meantime is refused.
    win = true;
    Invoke([this] { InvokeWinGame(); }, kWinDelay, engine::TimeMode::Realtime);
}

void GameManager::InvokeWinGame() {
    Corvanta* services = Corvanta::Instance();
    // With no services object, shown is false, so the test below ends before it uses the null
    // pointer and the panel opens directly.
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
    // Must follow RemoveAdsRemote, which may just have opened the remove-ads panel; a player who
    // has already removed ads gets it closed again here.
    if (Preferences::Get(Preferences::kRemoveAds) == 1) HideRemoveAds();
    if (levelCompleteGameplayAnimation) levelCompleteGameplayAnimation->Animate();
    engine::Log::Info("Win");
    if (AddsCalling* adds = AddsCalling::Instance())
        adds->LogLevelProgression(Status::LevelComplete, Type::Classic, levelNo,
                                  Reason::NotApplicable);
    OnLevelEnd();
    if (SoundController::instance) SoundController::instance->WinSound();
    // The countdown must end with the win, or it would run on to zero behind the panel and sound
    // its warning.
    if (countDownTimer) countDownTimer->StopCountdown();
    Show(confetti, true);
    Invoke(
        [this] {
            // The cash counter (the fifth upper button) comes back for the reward's coins.
            if (levelCompleteGameplayAnimation &&
                levelCompleteGameplayAnimation->upperButtons.size() > 4)
                if (const auto& counter = levelCompleteGameplayAnimation->upperButtons[4])
                    engine::DOScale(counter->transform(), 1, 0.01f);
            Show(winPanel, true);
            if (LevelCompleteAnimation)
                LevelCompleteAnimation->SetLevelTextWin(Preferences::Instance().CurrentLevel());
        },
        kWinPanelDelay, engine::TimeMode::Realtime);
    // The unlock mark moves only when the level just won is the one it stands on. With 7 unlocked,
    // winning 7 makes it 8, while winning 5 again leaves it at 7.
    if (Preferences::Get(Preferences::kUnlockLevel) == levelNo)
        Preferences::Set(Preferences::kUnlockLevel, levelNo + 1);
}

// Shows or hides the remove-ads panel by the remote interval.
void GameManager::RemoveAdsRemote() {
    const int every = FirebaseGameLogicRemoteValuesSetup::LevelAfterRemoveAdPanel;
    // An interval of -1 means every level, and 5 means levels 5, 10, 15 and so on. Zero and other
    // negative values match none, and testing every > 0 first keeps the remainder from dividing by
    // zero. Level 0 would pass as a multiple of anything, hence the separate levelNo != 0 below.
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
    // Set before the delay, so the board is blocked and a Win or second Retry is refused while the
    // panel is still on its way.
    fail = true;
    Invoke([this, outOfTime] { InvokeRetryGame(outOfTime); }, kFailDelay,
           engine::TimeMode::Realtime);
}

// The delayed half of Retry: stops the clock, reports the failure and fills in the fail panel
// before opening it. outOfTime chooses the text, the logged reason and the analytics events
// together, so the three agree.
void GameManager::InvokeRetryGame(bool outOfTime) {
    engine::Log::Info("Retry");
    fail = true;
    // After running out of time the countdown has already ended and this does nothing. After a
    // lack of space it stops the clock with its seconds kept, which is how ContinueAfterRevive
    // tells the two cases apart.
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
    // What is still missing from the goal: a maximum of 30 with the slider at 22 shows 8.
    if (slider)
        SetText(remaining_Target_text,
                std::to_string(static_cast<int>(slider->maxValue() - slider->value())));
    Show(retryPanel, true);
    SetText(Level_No_For_Revive_Screen, "Level " + std::to_string(levelNo));
}

// Revive, skip and retry -----------------------------------------------------------

void GameManager::ReviveButtonPressed() {
    // Only asks whether the revive is still open. Revive takes it once the reward arrives, so a
    // video that ends without the callback does not use it up.
    if (!levelEndLatch.IsOpen(LevelEndStep::Revive)) return;
    Corvanta* services = Corvanta::Instance();
    if (!services) return;
    if (services->isRewardedVideoAvailable(Corvanta::Placeholders::Reward) &&
        ByteBrewController::Instance)
        ByteBrewController::Instance->CurrentOpenedScreen = CurrentScreen::LevelFailPanel;
    // Asked even with no video ready: the services layer answers the player.
    Ref<GameManager> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self] {
            if (self) self->Revive();
        },
        nullptr);
}

// Takes the revive, closes the fail panel and removes stacks only if the board has no free cell.
// Revive_On_Space_Fill differs in that it starts the removal without that test.
void GameManager::Revive() {
    if (!levelEndLatch.Take(LevelEndStep::Revive)) return;
    CloseReviveOffer();
    // After a fail by lack of space the board is still full: it gets the
    // relief revive's stacks removed, or the player could not move at all.
    if (!HasFreeCell()) StartSequence(delay_For_Revive());
}

void GameManager::CloseReviveOffer() {
    Show(leaderBoardBg, false);
    // Clearing fail lets the board take presses again and makes Win and Retry work again; while it
    // is set, both return at once.
    fail = false;
    Show(retryPanel, false);
    // One revive per level: the next fail panel shows them greyed out.
    if (reviveButton) reviveButton->interactable = false;
    if (reviveAdsButton) reviveAdsButton->interactable = false;
}

// Same pattern as ReviveButtonPressed, but under the Revive placement and ending in
// Revive_On_Space_Fill.
void GameManager::Revive_with_Ads() {
    if (!levelEndLatch.IsOpen(LevelEndStep::Revive)) return;
    Corvanta* services = Corvanta::Instance();
    if (!services) return;
    Ref<GameManager> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Revive,
        [self] {
            if (self) self->Revive_On_Space_Fill();
        },
        nullptr);
}

void GameManager::revive_with_Coins() {
    // Tested before any cash is spent, so a late tap after the revive has been taken costs
    // nothing.
    if (!levelEndLatch.IsOpen(LevelEndStep::Revive)) return;
    CurrencyManager* cash = CurrencyManager::Instance.get();
    // The cash goes first; only a spend that went through revives.
    if (!cash || !cash->CanAfford(kRevivePrice) || !cash->SpendCash(kRevivePrice)) {
        // The revive stays untaken on this path, so the player can come back from the shop and try
        // again.
        Show(shopPanel, true);
        return;
    }
    Revive_On_Space_Fill();
}

void GameManager::Revive_On_Space_Fill() {
    if (!levelEndLatch.Take(LevelEndStep::Revive)) return;
    CloseReviveOffer();
    StartSequence(delay_For_Revive());
}

// Frees cells after a revive by using the hammer on randomly chosen stacks. It makes a fresh pass
// each frame until it can remove something or finds that the board has a free cell and needs
// nothing.
engine::Sequence GameManager::delay_For_Revive() {
    co_await engine::Wait(kReviveReliefDelay);
    for (;;) {
        // A list that is already filled is used as it is; otherwise the board is scanned.
        // GetTileHolders appends, so a stack may be listed twice, and the search below keeps each
        // one once.
        if (tileHolders.empty()) GetTileHolders();
        // Distinct stacks at rest on the board: one giving, receiving or
        // being cleared is out of reach, and each pick removes a new stack.
        std::vector<TilesHolder*> standing;
        for (const auto& stack : tileHolders)
            if (stack && !stack->gameObject().destroyPending() && !stack->IsBusy() &&
                !stack->hammered() &&
                std::find(standing.begin(), standing.end(), stack.get()) == standing.end())
                standing.push_back(stack.get());
        // Emptied so that a further pass scans the board anew instead of testing the same old
        // list.
        tileHolders.clear();

        const int count = static_cast<int>(standing.size());
        const bool full = !HasFreeCell();
        // The configured number, but at least 1 on a full board and no more than there are stacks
        // at rest. A setting of 3 with 2 at rest picks 2; a setting of 0 picks 1 if the board is
        // full and none if it is not.
        int picks = std::min(std::max(No_Stacks_On_Revive, full ? 1 : 0), count);
        if (picks > 0 || !full) {
            for (int k = 0; k < picks; ++k) {
                // Each pick is swapped to the front and later draws start behind it, so no stack
                // is drawn twice. With 5 stacks, the first draw covers places 0 to 4 and the
                // second 1 to 4.
                const int chosen = engine::Random::Range(k, count);
                std::swap(standing[static_cast<size_t>(k)], standing[static_cast<size_t>(chosen)]);
                standing[static_cast<size_t>(k)]->UseHammer();
            }
            co_return;
        }
        // A full board whose every stack is busy: wait until one comes to rest.
        co_await engine::NextFrame();
    }
}

// A cell counts as free by its tag alone, not by its children, so code that fills or empties a
// cell must keep the tag right. Without any cells the answer is false.
bool GameManager::HasFreeCell() const {
    for (const auto& cell : Tiles)
        if (cell && cell->CompareTag(kGroundTileTag)) return true;
    return false;
}

void GameManager::SkipLevelOnCoin() {
    // Asked before the cash is spent: once the level is being left, another tap must not pay
    // again. SkipLevel then takes the step itself.
    if (!levelEndLatch.IsOpen(LevelEndStep::Leave)) return;
    CurrencyManager* cash = CurrencyManager::Instance.get();
    if (cash && cash->SpendCash(SkipPrice(levelNo)))
        SkipLevel();
    else
        ShopButton();
}

void GameManager::SkipLevel() {
    if (!levelEndLatch.Take(LevelEndStep::Leave)) return;
    if (SoundController::instance) SoundController::instance->ClickSound();
    // Written before the load, since the next scene's Awake picks its level from this value.
    // LevelFailRestart leaves it alone and so plays the same level again.
    Preferences::Instance().CurrentLevel(levelNo + 1);
    LoadGameSceneSoon();
}

void GameManager::LevelFailRestart() {
    if (!levelEndLatch.Take(LevelEndStep::Leave)) return;
    if (SoundController::instance) SoundController::instance->ClickSound();
    LoadGameSceneSoon();
}

void GameManager::LoadGameSceneSoon() {
    // Besides covering the board, an active loading screen makes BoardInput::Blocked answer true,
    // so no press reaches the stacks during the delay.
    Show(loadingScreen, true);
    Invoke([] { engine::Engine::Current().scenes().LoadSceneAsync(kGameSceneName); },
           kSceneLoadDelay, engine::TimeMode::Realtime);
}

// Restarts the level from the settings panel. It counts as a failed level with no reason given,
// and may show an interstitial. The panel then slides away, its background fades and the scene
// loads, each step started by the end of the one before.
void GameManager::Reload() {
    if (!levelEndLatch.Take(LevelEndStep::Leave)) return;
    if (SoundController::instance) SoundController::instance->ClickSound();
    Invoke(
        [] {
            if (SoundController::instance) SoundController::instance->NewTile2();
        },
        kPanelSoundDelay, engine::TimeMode::Realtime);
    if (AddsCalling* adds = AddsCalling::Instance())
        adds->LogLevelProgression(Status::LevelFailed, Type::Classic, levelNo,
                                  Reason::NotApplicable);
    LevelEndInterstitial(Corvanta::Placeholders::LevelFailed, CurrentScreen::LevelFailPanel,
                         kLevelFailAdLog);

    Ref<GameManager> self(this);
    // The steps are held by value, fade carrying its own copy of load, because the tweens finish
    // long after Reload has returned.
    auto load = [self] {
        if (!self) return;
        Show(self->settingsPanel, false);
        Show(self->loadingScreen, true);
        self->Invoke(
            [] { engine::Engine::Current().scenes().LoadSceneAsync(kGameSceneBuildIndex); },
            kSceneLoadDelay, engine::TimeMode::Realtime);
    };
    // A missing background, like a missing inner panel below, only drops its own animation; the
    // chain goes on to the load either way.
    auto fade = [self, load] {
        if (self && self->settingsBG)
            engine::DOFade(*self->settingsBG, 0, kSettingsFadeSeconds)
                .SetEase(engine::Ease::InOutQuad)
                .OnComplete(load);
        else
            load();
    };
    if (settingsInsidePanel)
        engine::DOLocalMoveY(settingsInsidePanel->transform(), kSettingsClosedY,
                             kSettingsSlideSeconds)
            .SetEase(engine::Ease::InOutExpo)
            .OnComplete(fade);
    else
        fade();
}

void GameManager::WatchAdFreeCoins() {
    Corvanta* services = Corvanta::Instance();
    if (!services) return;
    Ref<GameManager> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self] {
            if (self) self->FreeCoins();
        },
        nullptr);
}

void GameManager::FreeCoins() {
    // With no live CurrencyManager the static GrantCash is used, so a reward earned by watching
    // the video is still paid out.
    if (CurrencyManager* cash = CurrencyManager::Instance.get())
        cash->AddCashSimple(kFreeCashAmount);
    else
        CurrencyManager::GrantCash(kFreeCashAmount);
}

// Shop panel --------------------------------------------------------------------------

void GameManager::ShopButton() {
    if (SoundController::instance) SoundController::instance->ClickSound();
    Show(shopPanel, true);
    if (shopMainMenu) shopMainMenu->SetInAppPrices();
    Invoke(
        [] {
            if (SoundController::instance) SoundController::instance->NewTile2();
        },
        kShopPanelSoundDelay, engine::TimeMode::Realtime);
}

void GameManager::ShopPanelCrossButton() {
    if (SoundController::instance) SoundController::instance->ClickSound();
    Invoke(
        [] {
            if (SoundController::instance) SoundController::instance->NewTile2();
        },
        kPanelSoundDelay, engine::TimeMode::Realtime);
    Show(shopPanel, false);
}

// Next level ------------------------------------------------------------------------

bool GameManager::OffersMonument() const {
    const int every = testingGame ? 1 : 2;
    return levelNo >= 1 && levelNo <= 18 && levelNo % every == 0;
}

void GameManager::Next() {
    // One win moves on once: a second tap, or the hand-over after a claim
    // when next was tapped first, does nothing.
    if (!levelEndLatch.Take(LevelEndStep::Next)) return;
    if (SoundController::instance) SoundController::instance->ClickSound();
    // The same 1 or 2 that OffersMonument uses as its step; the two must change together.
    divider = testingGame ? 1 : 2;
    // After OffersMonument() levels the monument panel opens here and calls
    // NextAfterUpgradeAnimation when closed; until that panel is in the
    // game, those levels go straight on like every other.
    NextAfterUpgradeAnimation();
}

void GameManager::NextAfterUpgradeAnimation() {
    // Taken separately from the Next step, because this method is also meant to be called on its
    // own when a panel closes; leaving must still happen once.
    if (!levelEndLatch.Take(LevelEndStep::Leave)) return;
    LevelEndInterstitial(Corvanta::Placeholders::LevelComplete, CurrentScreen::LevelCompletePanel,
                         kLevelCompleteAdLog);
    Show(rewardBar, false);
    // Goes by the stored level, not levelNo. The interstitial above is decided from levelNo, so
    // this change does not affect it.
    Preferences::Instance().CurrentLevel(Preferences::Instance().CurrentLevel() + 1);
    Show(loadingScreen, true);
    Invoke([] { engine::Engine::Current().scenes().LoadSceneAsync(kGameSceneName); },
           kNextLevelLoadDelay, engine::TimeMode::Realtime);
}

// Decides by the remote ad strategy whether the end of this level shows an interstitial, and
// returns true only if one was shown. The level-based strategy comes before the hybrid one; with
// neither switched on there is no ad.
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
    // Remote values may be any int: the distance is taken in 64 bits.
    const long long sinceStart = static_cast<long long>(levelNo) - start;
    const bool reached = sinceStart >= 0;
    // With a start of 5, a step of 3 gives levels 5, 8 and 11, a step of 0 only level 5, and -1
    // every level from 5 on. Zero is handled before the remainder, which would otherwise divide by
    // zero.
    const bool onStep = step == -1 || (step == 0 ? sinceStart == 0 : sinceStart % step == 0);
    if (strategy.LevelBaseStrategy)
        engine::Log::Info(std::string(debugPrefix) + TrueFalse(reached) + "   " +
                          TrueFalse(onStep));
    if (!reached || !onStep) return false;
    Corvanta* services = Corvanta::Instance();
    if (!services || !services->ShowInterestitial(placeholder)) return false;
    // Recorded only after the services layer has accepted the ad, so a refused one leaves the
    // previous screen in place.
    if (ByteBrewController::Instance) ByteBrewController::Instance->CurrentOpenedScreen = screen;
    return true;
}

// Analytics hooks ---------------------------------------------------------------------

void GameManager::OnNewLevelStart() {
    ByteBrewController* analytics = ByteBrewController::Instance.get();
    if (!analytics) return;
    // The ad counters are cleared and the start time is noted before the two start events go out,
    // so that nothing from the previous level is carried into this one.
    analytics->ResetAds();
    analytics->levelTime = static_cast<float>(engine::Time::time());
    analytics->LevelStartEvent();
    analytics->ProgressionEventLevelStart();
}

void GameManager::OnLevelEnd() {
    ByteBrewController* analytics = ByteBrewController::Instance.get();
    if (!analytics) return;
    // The ad total goes out first, ahead of the events that close the level; both fail hooks below
    // keep the same order.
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

// True as soon as one cell holds a stack, so a power-up has something to work on.
bool GameManager::checkPoweruse() {
    for (const auto& cell : Tiles)
        if (cell && CheckIfPowerupUse(*cell)) return true;
    return false;
}

// Returns the first occupied cell in the order of Tiles, with no random draw, or null when no cell
// is occupied; the caller must test for that.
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
    // The keys below can wipe saved progress, so they are read only while the developer switch is
    // on.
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
        // The level is stored before the reload, because the reloaded scene's Awake reads it from
        // Preferences.
        Preferences::Instance().CurrentLevel(levelNo + 1);
        ReloadActiveScene();
    }
}
