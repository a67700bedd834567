/// @file GameManager.h
/// The controller of one level: set-up (level number, layout, goal, texts,
/// locks), the flags the board consults, and the win and fail paths up to
/// the panels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analytics/CurrentScreen.h"
#include "level/LevelEndLatch.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "services/AdPlaceholders.h"

class AlreadyTilesSpawner;
class BoardContext;
class CountDownTimer;
class GroundTile;
class LevelCompleteAnimation;
class LevelCompleteGameplayAnimation;
class MovingCash;
class MovingCashMainMenuController;
class PowerUps;
class ShopMainMenu;
class TileBase;
class TilesHolder;
class TilesHolderChecker;
class TilesHolderSpawner;
class Tutorial;

class GameManager : public engine::Component {
public:
    /// The first controller created; a later one leaves it alone.
    static inline engine::SingleInstance<GameManager> instance;

    // Scene data and state, in the order scene data was authored. References to
    // components of subsystems still to come (level-complete animation,
    // leaderboard, cash flights, power-ups, shop) join as those land.
    bool testingGame = false;
    engine::Ref<engine::GameObject> RemoveAdsPanel;
    engine::Ref<engine::Button> RemoveAdsBtn;
    engine::Ref<LevelCompleteGameplayAnimation> levelCompleteGameplayAnimation;
    engine::Ref<CountDownTimer> countDownTimer;
    engine::Ref<MovingCash> movingCash;
    engine::Ref<MovingCashMainMenuController> movingCashSimple;
    engine::Ref<Tutorial> tutorial;
    engine::Ref<PowerUps> PowerUpss;
    engine::Ref<AlreadyTilesSpawner> alreadyTilesSpawner;
    engine::Ref<TilesHolderSpawner> tileHolderSpawner;
    engine::Ref<TilesHolderChecker> tileHolderChecker;
    /// What the board is told of this level; filled in at set-up.
    engine::Ref<BoardContext> boardContext;
    engine::Ref<engine::GameObject> timer, powerUps;
    engine::Ref<engine::GameObject> shopPanel, shopInsidePanel;
    /// The level's shop in `shopPanel`.
    engine::Ref<ShopMainMenu> shopMainMenu;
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
    /// The fail panel's video revive; greyed out with reviveButton once the
    /// level's revive is used.
    engine::Ref<engine::Button> reviveAdsButton;
    engine::Ref<engine::Image> settingsBG;
    engine::Ref<engine::Text> levelText, levelTextTarget;
    engine::Ref<engine::Text> sliderValueText, maxValueText, sliderTextTarget;
    engine::Ref<engine::Text> levelFailReason;
    std::string selectedGroundMat, groundMat;
    engine::Ref<engine::Slider> slider;
    int levelNo = 0;
    /// Tiles of the latest clearing counted on the goal bar.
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
    /// Taken from `winPanel` when the scene starts.
    engine::Ref<class LevelCompleteAnimation> LevelCompleteAnimation;
    int No_Stacks_On_Revive = 3;
    engine::Ref<engine::Text> remaining_Target_text;
    int levelTarget = 0;
    int divider = 2;
    /// The once-per-level guards of next, rewards, skip, revive, restart
    /// and home, and the share of the level reward already paid.
    LevelEndLatch levelEndLatch;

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
    static constexpr int kGameSceneBuildIndex = 2;
    static constexpr int kRevivePrice = 250;
    static constexpr int kFreeCashAmount = 50;
    /// A relief revive removes its stacks this long after the revive (game time).
    static constexpr double kReviveReliefDelay = 1.0;
    static constexpr double kSceneLoadDelay = 1.0;
    static constexpr double kPanelSoundDelay = 0.05;
    static constexpr double kShopPanelSoundDelay = 0.3;
    static constexpr float kSettingsClosedY = -1637;
    static constexpr float kSettingsSlideSeconds = 0.5f;
    static constexpr float kSettingsFadeSeconds = 0.5f;
    static constexpr std::string_view kLevelFailAdLog = "LevelFailAdShowing   ";
    static constexpr std::string_view kLevelCompleteAdLog = "LevelCompleteAdShowing   ";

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

    // Revive, skip and retry.
    /// Revive for a video at the reward placement; the board stays as it is
    /// unless it has no free cell.
    void ReviveButtonPressed();
    void Revive();
    /// Revive with relief for a video at the revive placement.
    void Revive_with_Ads();
    /// Revive with relief for 250 cash: spends first, revives only when the
    /// spend went through, else opens the shop.
    void revive_with_Coins();
    void Revive_On_Space_Fill();
    /// 1 s after a relief revive: removes up to `No_Stacks_On_Revive`
    /// distinct stacks, and always at least one when no cell is free.
    engine::Sequence delay_For_Revive();
    /// Skip for the level's price, else open the shop.
    void SkipLevelOnCoin();
    void SkipLevel();
    /// Restart from the fail panel.
    void LevelFailRestart();
    /// Restart from the pause panel.
    void Reload();
    void WatchAdFreeCoins();
    void FreeCoins();
    /// True when some cell of the layout is free.
    bool HasFreeCell() const;

    // Shop panel.
    void ShopButton();
    void ShopPanelCrossButton();

    // Next level.
    void Next();
    /// True when the level just won is followed by the monument offer.
    bool OffersMonument() const;
    void NextAfterUpgradeAnimation();
    /// The level-end interstitial rule; true when an ad was shown.
    bool LevelEndInterstitial(CorvantaPlaceholders placeholder, CurrentScreen screen,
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
    /// Shows the loading screen and loads the gameplay scene 1 s later.
    void LoadGameSceneSoon();
    void CloseReviveOffer();
    void DebugKeys();
    /// Gives the board the level's facts and its hooks into the level.
    void TellBoard();
    /// Every tile counted on the goal so far; each fill aims at this total.
    float counted_ = 0;
};
