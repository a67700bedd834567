/// @file MonumentManager.h
/// The monument panel between levels: three monuments built in a fixed
/// order, three upgrades each, one upgrade per opening. A volley of flags
/// flies from the upgrade button into the monument, the monument changes to
/// its next look with sparkles and a sound, and a pulsing next button leads
/// on to the next level. The counts are saved as one list that the main menu
/// reads too (meta/MonumentProgress.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

class AudioSource;

/// One monument: its name decides its place in the build order.
struct Monument {
    std::string monumentName;
    std::string countryName;
    int numberOfUpgrades = 0;
    engine::Ref<engine::ParticleSystem> upgradeParticles;
    std::string monumnetUpgradeSoundClip;
    engine::Ref<engine::GameObject> lockedStatute;
    engine::Ref<engine::Button> upgradeMonumentButton;
    /// Marker k shows once upgrade k + 1 is done.
    std::vector<engine::Ref<engine::GameObject>> upgradeBtnFillStates;
    /// The look after upgrade k + 1 at index k.
    std::vector<engine::Ref<engine::GameObject>> upgradeVariations;
    engine::Ref<engine::GameObject> animationStartPoint;
    engine::Ref<engine::GameObject> animationDestinationPoint;
};

/// One group of monuments with its panel and its volley.
struct Monuments {
    engine::Ref<engine::GameObject> monumentPanel;
    engine::Ref<engine::GameObject> nextScreenPanel;
    std::vector<engine::Ref<engine::GameObject>> flagStacks;
    std::string stacksSound;
    std::vector<Monument> monument;
};

/// The speech bubble over the panel.
struct MonumentDialogue {
    engine::Ref<engine::GameObject> dialoguePanel;
    engine::Ref<engine::GameObject> dialogue;
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> nextButton;
};

class MonumentManager : public engine::Component {
public:
    static inline engine::SingleInstance<MonumentManager> Instance;

    engine::Ref<AudioSource> monumentAudioSource;
    /// Reset switch for developers: deletes the saved list at every enable
    /// and at the end of start-up. Off in the shipped scene.
    bool keyMonumnetProgressKey = false;
    std::vector<Monuments> monuments;
    MonumentDialogue monumentDialogue;
    float typingSpeed = 0.05f;
    std::string dialogueText;
    static constexpr std::string_view ProgressKey = "MonumentProgress";
    engine::Ref<engine::GameObject> upgradePopBtn;
    engine::Ref<engine::GameObject> upgradeParticles;
    std::vector<std::string> progressDataGlobal;

    static constexpr std::string_view kMonumentNames[] = {"Statute of Liberty", "Clock Tower",
                                                          "GoldenBridge"};
    static constexpr std::string_view kOpenLog = "OpenMonumnet with levelNo : ";
    static constexpr std::string_view kTapToUpgradeLine =
        "Tap on Upgrade button to upgrade the monument";

    // Timings of the panel.
    static constexpr float kFlagDelayStep = 0.1f;
    static constexpr float kFlagFlight = 0.35f;
    static constexpr float kParticlesShown = 1.5f;
    static constexpr float kPopTime = 0.5f;
    static constexpr float kPulseTime = 0.5f;
    static constexpr float kDialoguePopTime = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void OpenMonumnet(int levelNo);
    void CloseMonumnet();
    void OpenNextScreen();
    void UpgradeMonument(const Monument& monument);
    void ShowDialogue(std::string text);
    void HideDialogue();
    void LoadProgress();
    void SaveProgress();
    void RestoreUpgrades();
    bool CheckMonumnetUpgradeBtnStatus(const Monument& monument) const;
    void PopUpgradeButton(engine::GameObject* popBtn, bool shouldPop);
    void ClearSpecificPlayerPref(std::string_view key);

    /// The group-0 monument of that name (null for an unknown name).
    Monument* MonumentNamed(std::string_view name);
    /// The panel of group 0 is on screen.
    bool PanelShown() const;

private:
    void SetupMonument(Monument& monument);
    void ActivateUpgradeButtons(Monuments& group);
    void FlagVolley(const Monument& monument);
    void Upgrade(const std::string& name);
    void ShowNextButton();
    engine::Sequence TypeDialogue();

    engine::SequenceHandle typing_;
    /// One upgrade per opening of the panel, however fast the taps come.
    bool upgradeTaken_ = false;
};
