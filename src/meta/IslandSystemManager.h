/// @file IslandSystemManager.h
/// The island screen: the islands in build order, the island currency that
/// won levels pay, the three screen modes and their fades, the camera's
/// travel between islands with the background's colour blend, and the
/// hold-to-fill tick that spends one unit a tick to build the current object.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "meta/Island.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class FillButton;
class RenderTextureFromUiButton;

enum class IslandSystemModes { MenuMode = 0, ViewingMode = 1, UnlockingMode = 2 };

class IslandSystemManager : public engine::Component {
public:
    static inline engine::SingleInstance<IslandSystemManager> instance;

    /// Island k must have id k.
    std::vector<engine::Ref<Island>> islands;
    float islandXPositonGap = 20;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Image> totalIslandFillImage;
    engine::Ref<engine::Text> totalFillText;
    engine::Ref<::FillButton> fillbutton;
    engine::Ref<engine::Button> LeftButtonUi;
    engine::Ref<engine::Button> RightButtonUi;
    engine::Ref<engine::GameObject> TopFillBar;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::Camera> islandCam;
    engine::Ref<engine::GameObject> rawImg;
    engine::Vector3 camOffset{0, 6, -11};
    float camMoveDuration = 1;
    engine::Ease camEase = engine::Ease::InOutSine;
    int currentIslandShowingIndex = 0;
    engine::Ref<engine::GameObject> fruitStartPos;
    engine::Ref<engine::GameObject> fruitsTransform;
    std::vector<engine::Prefab> fruitsPrefabs;
    std::deque<engine::Ref<engine::GameObject>> fruitsQue;
    engine::Ref<RenderTextureFromUiButton> SetPositionScript;
    engine::Ref<engine::Text> fillButtonText;
    engine::Ref<engine::Image> fillButtonImage;
    engine::Tween squish;
    engine::Tween squash;
    engine::Vector3 orgSize = engine::Vector3::zero();
    bool isUsed_Gradient = true;
    int CurrencytoAdd = 100;
    engine::Ref<engine::CanvasGroup> menuGroup;
    engine::Ref<engine::CanvasGroup> viewGroup;
    engine::Ref<engine::CanvasGroup> unlockGroup;
    engine::Ref<engine::GameObject> islandParent;
    engine::Ref<engine::GameObject> islandTitle;
    engine::Ref<engine::Text> islandNameText;
    engine::Ref<engine::GameObject> islandTitleV;
    engine::Ref<engine::Text> islandNameTextV;
    IslandSystemModes IslandSystemMode = IslandSystemModes::MenuMode;

    // Timings.
    static constexpr float kFadeTime = 0.4f;
    static constexpr float kGradientTime = 0.5f;
    static constexpr float kSquishTime = 0.25f;
    static constexpr float kSquishScale = 0.8f;
    static constexpr float kFruitFlight = 0.6f;
    static constexpr double kCamAfterIslandComplete = 1.0;
    static constexpr std::string_view kIslandCompleteEvent = "Island_Complete";
    static constexpr std::string_view kCurrencyLog = "Currency ";

    // --- Shared state, kept in the preference store --------------------------------
    /// The island being built, within the island list of the live screen.
    static int CurrentIslandGettingUnlocked();
    static void CurrentIslandGettingUnlocked(int index);
    /// Unspent island currency (a negative or unreadable stored value is 0).
    static int Currency();
    static void Currency(int value);
    static int LastCurrency();
    static void LastCurrency(int value);
    static bool HasToShowUnlocking();
    static void HasToShowUnlocking(bool value);
    /// What a won level pays: `levelTarget` more currency, and the unlocking
    /// to show at the menu. The sum stops at the largest int.
    static void PayForWonLevel(int levelTarget);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FillButton();
    void StopSquishTween();
    void OpenUnlockMode();
    void CloseViewModeButton();
    void OpenViewMode();
    void LeftButton();
    void RightButton();
    /// Developers only (the --dev screen has its button).
    void AddCurrency();
    void UpdateFillButtonUi();
    void ChangeMode(IslandSystemModes mode, bool withTransition);
    void MoveCamToIsland(int islandIndex);
    void ArrangeIslandPosition();

    /// The islands that may be used: those whose id is their place in the list.
    int UsableIslandCount() const { return usableIslands_; }

private:
    Island* IslandAt(int index) const;
    void ReleaseFillButton();
    void ThrowFruit(const IslandObj& target);
    void FadeGroup(engine::CanvasGroup* group, bool show, float time);
    /// Writes one tick's currency and the object's amount together.
    void WriteTick(int currency, Island& island, int objIndex, float amount);

    int usableIslands_ = 0;
    engine::Ref<engine::GameObject> squishTarget_;
};
