/// @file SoundController.h
/// The one place the game asks for a sound effect or a vibration, and the
/// vibration, sound-effects and music switches of the settings panels.
#pragma once

#include <string>
#include <string_view>

#include "economy/Preferences.h"
#include "frontend/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/media/Haptics.h"

/// One per scene. Each sound method plays a fixed clip at a fixed volume;
/// the vibration and music switches persist, the sound-effects switch is the
/// audio library's own and lasts until the app ends.
class SoundController : public engine::Component {
public:
    /// The live instance; reads null once its object is gone.
    static inline engine::SingleInstance<SoundController> instance;

    // Scene data, in the order the settings panels were built with.
    int vibration = 1;
    engine::Ref<engine::GameObject> vibrationOFF;
    int sound = 1;
    engine::Ref<engine::GameObject> soundOFF;
    int music = 1;
    engine::Ref<engine::GameObject> musicOFF;
    engine::Ref<AudioSource> BgMusicAudioSource;
    std::string upgradeSound;
    /// Milliseconds of the short vibration.
    int shortVibration = 50;
    /// 1..255, or the device default.
    int amplitude = engine::kDefaultVibrationAmplitude;
    float timeSinceLastPopPlayed = 0.14f;
    float delayPopSound = 0.14f;

    // Clip names of the audio library.
    static constexpr std::string_view kClick = "Click";
    static constexpr std::string_view kWin = "Win";
    static constexpr std::string_view kRetry = "Retry";
    static constexpr std::string_view kTileDestroy = "TileDestroy";
    static constexpr std::string_view kNewTiles = "NewTiles2";
    static constexpr std::string_view kTilePlace = "TilePlace";
    static constexpr std::string_view kVehicleHit = "Vehicle Action -_2_1";
    static constexpr std::string_view kScrolling = "scrollingsfx2";
    static constexpr std::string_view kSliderUp = "SliderUp";
    static constexpr std::string_view kPacksShuffling = "Packs Shuffling";
    static constexpr std::string_view kWhoosh = "whoosh";
    static constexpr std::string_view kPanelPop = "Panel Pop";
    static constexpr std::string_view kFinish = "finish";
    static constexpr std::string_view kTrumpets = "Trumpets 2";
    static constexpr std::string_view kLevelFail = "LevelFailSound";
    static constexpr std::string_view kClock = "ClockSound";
    static constexpr std::string_view kPowerUpsUnlocking = "PowerUps Unlocking";
    static constexpr std::string_view kPowerUpsUnlockingReached = "PowerUpsUnlocking";
    static constexpr std::string_view kTimeFreeze = "Time Freeze";
    static constexpr std::string_view kMagnet = "Magnet PowerUp";
    static constexpr std::string_view kCashScattering = "CashScattering";
    static constexpr std::string_view kCashPick = "CashPick";
    static constexpr std::string_view kPop = "pop";
    /// Length of "Packs Shuffling"; the shuffle starts this far from its end.
    static constexpr double kPacksShufflingSeconds = 10;
    static constexpr float kPopPitchMin = 0.3f;
    static constexpr float kPopPitchMax = 1.f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ClickSound();
    void WinSound();
    void RetrySound();
    void TileDestroySound();
    void NewTilesSound();
    void TilePlaceSound();
    void VehicleHitSound();
    void ScrollingSound();
    void SliderUp();
    /// Plays the shuffle starting (10 − `delayTime`) s into the clip.
    void PacksShufflingSound(float delayTime);
    void NewTile2();
    void PanelPopUpSound();
    void LevelSuccessSound();
    void LevelCompleteSound();
    void LevelFailedSound();
    void ClockSound();
    void PowerUpsUnlockingSound();
    void PowerUpsUnlockingReachedSound();
    void TimeFreezePowerUpSound();
    void MagnetPowerUpSound();
    void CashScatteringSound();
    void CashPickSound();
    /// The island fill's tick: at most one pop per `delayPopSound` of the
    /// frames it is called in, at a random pitch.
    void PopSound();
    /// Monuments play their own clips; kept so their callers need no change.
    void UpgradeMonumentSound() {}

    /// Vibrates `duration` ms at the device's amplitude, if vibration is on.
    void PlayVibration(int duration);
    /// Vibrates `shortVibration` ms at `amplitude`, if vibration is on.
    void PlayShortVibration();

    void setVibration();
    void setSound();
    void setMusic();
    void UpdateVibrationImage();
    void UpdateSoundImage();
    void UpdateMusicImage();

    /// Tuning inputs: parse `v` as an integer; text that is no integer keeps
    /// the old value.
    void ChangeShortVib(std::string_view v);
    void ChangeShortVibAmp(std::string_view a);

private:
    /// Catalogue entries marked mixer 1: full volume through the effects group.
    static void PlayMixer(std::string_view clip);
    static void PlayAt(std::string_view clip, float volume, float pitch = 1, double startAt = 0);
    static void ShowMarker(const engine::Ref<engine::GameObject>& marker, bool show);
};
