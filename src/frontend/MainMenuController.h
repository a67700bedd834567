/// @file MainMenuController.h
/// The main menu: the next level, the cash total, the monuments and the
/// power-up counts; Play; the settings, shop and remove-ads panels; free
/// cash for a video; and the treasure box, where the player picks a
/// power-up and claims two of it for cash or for a video. Its start also
/// opens the services layer with the banner placement the app runs with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class Shop;
class MovingCashMainMenuController;

/// The flight of one claimed treasure power-up: its icon, where it appears
/// and where it lands.
struct PowerupsForTreausre {
    engine::Prefab Moving_Prefab;
    engine::Ref<engine::GameObject> StartPoinnt;
    engine::Ref<engine::GameObject> Target;
};

/// The looks of the three monuments: element k of an array is that
/// monument after k upgrades.
struct CountryMonuments {
    std::vector<engine::Ref<engine::GameObject>> statueOfLiberty;
    std::vector<engine::Ref<engine::GameObject>> clockTower;
    std::vector<engine::Ref<engine::GameObject>> goldenBridge;
};

class MainMenuController : public engine::Component {
public:
    /// The live menu; the first one of a scene keeps the slot.
    static inline engine::SingleInstance<MainMenuController> instance;

    static constexpr std::string_view kMainMenuSceneName = "MainMenu";
    static constexpr int kMainMenuSceneBuildIndex = 1;

    // Scene data, in declaration order.
    engine::Ref<Shop> shop;
    engine::Ref<::MovingCashMainMenuController> MovingCashMainMenuController;
    engine::Ref<engine::GameObject> homeActive, homeDeActive, shopActive, shopDeActive;
    CountryMonuments countryMonuments;
    engine::Ref<engine::Slider> monumentSlider;
    engine::Ref<engine::Button> shopButton, homeButton;
    int levelNumber = 0;
    int currentCash = 0;
    engine::Ref<engine::Text> cashText, levelNumberText;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::GameObject> rewardedVideoTextPanel;
    engine::Ref<engine::GameObject> settingsPanel, settingsInsidePanel;
    engine::Ref<engine::GameObject> shopPanel, shopInsidePanel;
    engine::Ref<engine::GameObject> NoAdsPanel;
    engine::Ref<engine::Text> No_Ads_Inapp_Price_Txt;
    engine::Ref<engine::GameObject> No_Ads_Btn_On_mainmenu;
    engine::Ref<engine::Image> settingsBG, shopBG;
    engine::Color transparent{1, 1, 1, 0};
    engine::Color fullColor{1, 1, 1, 1};
    int Item_No = 0;
    engine::Ref<engine::GameObject> Trasure_Panel;
    engine::Ref<engine::GameObject> selector_Hammer_btn, selector_Move_btn, selector_Rest_btn;
    engine::Ref<engine::Image> Claim_btn_In_TreasureBox;
    std::string coinsBtn_Sprite, FreeBtn_Sprite;
    engine::Ref<engine::Text> coins_Amount_Txt;
    engine::Ref<engine::Text> Hammer_Count_txt, Swipe_Count_txt, Rest_Count_txt;
    engine::Ref<::MovingCashMainMenuController> MOving_ForPowerups;
    std::vector<PowerupsForTreausre> powerUps_For_Treasure;
    float sliderValue = 0;
    static constexpr std::string_view ProgressKey = "MonumentProgress";

    // Texts and timings of the menu.
    static constexpr std::string_view kLevelPrefix = "LEVEL.";
    static constexpr std::string_view kTutorialLabel = "TUTORIAL";
    static constexpr std::string_view kNoServicesLog = "Corvanta is null";
    static constexpr std::string_view kNoVideoLog =
        "Rewrded Video is not available. Please,check your internet or try again later.";
    static constexpr int kFrameRate = 60;
    static constexpr double kStorePricesDelay = 4;
    static constexpr double kNoAdsPriceDelay = 5;
    static constexpr double kPlayDelay = 1;
    static constexpr float kLoadingFadeInSeconds = 0.5f;
    static constexpr float kLoadingClearSeconds = 0.01f;
    static constexpr double kPanelOpenSoundDelay = 0.3;
    static constexpr double kPanelCloseSoundDelay = 0.05;
    static constexpr float kPanelSlideSeconds = 0.5f;
    static constexpr float kBackdropFadeSeconds = 0.5f;
    static constexpr float kSettingsClosedY = -1637;
    static constexpr float kShopClosedY = -3000;
    /// The bottom bar stays disabled this long after the shop opens or closes.
    static constexpr double kBottomBarLock = 1;
    static constexpr int kFreeCoinsReward = 50;
    static constexpr int kMovePrice = 150;
    static constexpr int kResetPrice = 200;
    static constexpr int kTreasureAmount = 2;
    /// Cash the claimed power-up's flight pays: none, the claim is the reward.
    static constexpr int kTreasureFlightCash = 0;
    static constexpr double kTreasureCloseDelay = 1.5;
    static constexpr double kNoVideoNoticeSeconds = 2;

    enum TreasureItem { None = 0, HammerItem = 1, MoveItem = 2, ResetItem = 3 };

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateLevelNumberText();
    void UpdateCashText();

    /// Shows the loading screen and loads "Game" 1 s of real time later (once).
    void PlayButton();
    void SettingsButton();
    void SettingsPanelCloseButton();
    /// Opens the shop; ignored while it is open.
    void ShopButton();
    /// Closes the shop; ignored while it is closed.
    void ShopPanelCrossButton();
    void NoAdsBtnMain();
    void Close_No_Ads_Btn();
    void NoAdsBtnMainClosed();
    /// 50 cash for a watched rewarded video.
    void WatchAdFreeCoins();
    void FreeCoins();

    /// Adds the amounts to the stored counts and shows the live scene's counts.
    void UpdatePowerUpValues(int hammer, int swipe, int reset);
    void update_Powerups_Amount_Text();

    void trasure_Btn_Pressed();
    void Closetrasure_Btn_Pressed();
    void hammer_Btn_Pressed();
    void Move_Btn_Pressed();
    void Reset_Btn_Pressed();
    /// Each selector is shown exactly when its object's name is `Name`.
    void EnableDisableSelector(std::string_view Name);
    /// The claim button's look: video mode, or cash mode showing `amount`.
    void Check_ForCoins(int amount, bool isreward);
    void Claim_Btn_Pressed();
    void Reward_Complete();
    void RewardedVideoFailedCallBack();
    void DeactiveRVPanel();

    /// The monuments in the looks the stored progress gives.
    void LoadProgress();
    /// Shows element k of `monumentArray` exactly when k is `upgradeCountOfStatute`.
    static void SetActiveMonument(const std::vector<engine::Ref<engine::GameObject>>& monumentArray,
                                  int upgradeCountOfStatute);
    /// The upgrade counts of "MonumentProgress": three entries, a missing or
    /// unreadable one counting as 0 upgrades.
    static std::vector<int> ParseProgress(std::string_view progress);
    void OnSlidervalueChange();
    void OnSliderValueUp();

    void InitializePrice();
    void SetInAppPricesAfterDelay();

private:
    void SelectTreasure(int item, const engine::Ref<engine::GameObject>& selector);
    /// Pays `price` and grants the selected power-up.
    void ClaimForCash(int price);
    void ClaimForVideo();
    static void ClickSound();
    static void PanelSoundAfter(engine::Component& owner, double seconds);
    void OpenPanel(const engine::Ref<engine::GameObject>& panel,
                   const engine::Ref<engine::GameObject>& inside,
                   const engine::Ref<engine::Image>& backdrop, float closedY);
    void SetBottomBarInteractable(bool on);
    void UnlockBottomBarLater();

    bool playing_ = false;
    bool settingsClosing_ = false;
    float settingsBackdropAlpha_ = -1;
    float shopBackdropAlpha_ = -1;
};
