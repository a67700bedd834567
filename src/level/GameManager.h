/// @file GameManager.h
/// The controller of one level: set-up (level number, layout, goal, texts,
/// locks), the flags the board consults, and the win and fail paths up to
/// the panels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analytics/CurrentScreen.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "services/Corvanta.h"

class AlreadyTilesSpawner;
class CountDownTimer;
class GroundTile;
class TileBase;
class TilesHolder;
class TilesHolderChecker;
class TilesHolderSpawner;
class Tutorial;

class GameManager : public engine::Component {
public:
    /// The first controller created; a later one leaves it alone.
    static inline engine::Ref<GameManager> instance;

    // Scene data and state, in the order scene data was authored. References to
    // components of subsystems still to come (level-complete animation,
    // leaderboard, cash flights, power-ups, shop) join as those land.
    bool testingGame = false;
    engine::Ref<engine::GameObject> RemoveAdsPanel;
    engine::Ref<engine::Button> RemoveAdsBtn;
    engine::Ref<CountDownTimer> countDownTimer;
    engine::Ref<Tutorial> tutorial;
    engine::Ref<AlreadyTilesSpawner> alreadyTilesSpawner;
    engine::Ref<TilesHolderSpawner> tileHolderSpawner;
    engine::Ref<TilesHolderChecker> tileHolderChecker;
    engine::Ref<engine::GameObject> timer, powerUps;
    engine::Ref<engine::GameObject> shopPanel, shopInsidePanel;
    /// The rotatable body of the chosen layout (its first child).
    engine::Ref<engine::GameObject> tileBase;
    engine::Ref<engine::GameObject> confetti;
    engine::Ref<engine::GameObject> leaderBoardBg;
    engine::Ref<engine::GameObject> retryPanel;
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> startPanel, gamePanel;
    engine::Ref<engine::GameObject> powerUpsBuyPanel;
    engine::Ref<engine::GameObject> settingsPanel, settingsInsidePanel;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::GameObject> rewardBar;
    engine::Ref<engine::GameObject> levelFailButton1, levelFailButton2;
    engine::Ref<engine::Text> Level_No_For_Revive_Screen;
    engine::Ref<engine::Button> reviveButton;
    engine::Ref<engine::Image> settingsBG;
    engine::Ref<engine::Text> levelText, levelTextTarget;
    engine::Ref<engine::Text> sliderValueText, maxValueText, sliderTextTarget;
    engine::Ref<engine::Text> levelFailReason;
    std::string selectedGroundMat, groundMat;
    engine::Ref<engine::Slider> slider;
    int levelNo = 0;
    /// Tiles of the latest clearing.
    float incrementAmount = 0;
    float sliderIncreaseTime = 0.5f;
    engine::SequenceHandle smoothIncreaseCoroutine;
    bool touchActive = false;
    bool win = false;
    bool fail = false;
    bool pause = false;
    engine::Ref<GroundTile> lockTile1, lockTile2;
    std::vector<engine::Ref<engine::GameObject>> Tiles;
    std::vector<engine::Ref<TilesHolder>> tileHolders;
    std::vector<engine::Ref<TileBase>> tileBaseList;
    /// Colours per level number.
    std::vector<int> maxColors;
    int groundTileLayerMask = 0;
    bool TileControlEnabled = true;
    engine::Ref<engine::Text> skipButtonText;
    int No_Stacks_On_Revive = 3;
    engine::Ref<engine::Text> remaining_Target_text;
    int levelTarget = 0;
    int divider = 2;

    // Timings and texts of the level flow.
    static constexpr double kWinDelay = 1.0;
    static constexpr double kFailDelay = 1.0;
    static constexpr double kWinPanelDelay = 3.0;
    static constexpr double kNextLevelLoadDelay = 1.0;
    static constexpr std::string_view kGameSceneName = "Game";
    static constexpr std::string_view kOutOfTimeText = " OUT OF TIME";
    static constexpr std::string_view kOutOfSpaceText = " OUT OF SPACE";
    static constexpr std::string_view kUnknownLevelWarning =
        "Unknown level or no actions defined for the current level.";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Layout choice.
    void SetRandomTileBase();
    void SetTileBaseTutorial();
    void UnlockTileBaseMovement();
    /// Opens or locks the layout's two lockable cells by level number.
    void HandleTileLockingUnlocking();

    // Goal.
    void SetSliderMaxValue();
    /// Counts the latest clearing (`incrementAmount`) on the goal bar.
    void IncreaseLevelSlider();
    /// Counts `tileCount` cleared tiles on the goal bar.
    void IncreaseLevelSlider(float tileCount);
    engine::Sequence SmoothIncreaseSlider(float targetValue);

    // Win path.
    void Win();
    void InvokeWinGame();
    void AfterRateUsPanelClosed();
    void ShowLevelUpPanel();
    void RemoveAdsRemote();

    // Fail path.
    void Retry(bool outOfTime);
    void InvokeRetryGame(bool outOfTime);

    // Next level.
    void Next();
    /// True when the level just won is followed by the monument offer.
    bool OffersMonument() const;
    void NextAfterUpgradeAnimation();
    /// The level-end interstitial rule; true when an ad was shown.
    bool LevelEndInterstitial(Corvanta::Placeholders placeholder, CurrentScreen screen,
                              std::string_view debugPrefix);

    // Analytics hooks.
    void OnNewLevelStart();
    void OnLevelEnd();
    void OnLevelFailTime();
    void OnLevelFailSpace();
    std::string GetActiveLevelNoForAnalytics() const { return std::to_string(levelNo); }

    // Board queries.
    std::vector<engine::Ref<TilesHolder>>& GetTileHolders();
    bool checkPoweruse();
    bool CheckIfPowerupUse(engine::GameObject& parent);
    engine::GameObject* GettingRandomSpawnedTile();

    /// The skip button's price for a level (0 in the tutorial).
    static int SkipPrice(int level);

private:
    void ApplyLayout(TileBase& layout);
    void HideRemoveAds();
    void ReloadActiveScene();
    void DebugKeys();
    /// Every tile counted on the goal so far; each fill aims at this total.
    float counted_ = 0;
};
