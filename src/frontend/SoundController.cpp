/// @file SoundController.cpp
/// The sound catalogue, the pop throttle, vibrations and the settings switches.
#include "frontend/SoundController.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "frontend/AudioManagerOld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/media/Haptics.h"
#include "platform/engine/time/Time.h"

using engine::Audio;

namespace {

// Turns each named sound call into one library playback, either through the mixer group or with an
// explicit volume, pitch and start offset. Start copies the stored vibration and music switches
// into fields and brings the "off" markers into line with them. The vibration and music setters
// flip the field, update the marker and store the new value, while the sound switch lives in the
// audio library and is read back from there. Vibration calls test the field and not the store, so
// they follow the saved choice only after Start. ParseInt serves the two tuning inputs.
std::optional<int> ParseInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so " +40 " is cut down to "40" before
    // parsing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12ms" yields 12 but stops at the "m", so it is rejected.
    // Empty text and values outside the range of int are rejected too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

void SoundController::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void SoundController::Start() {
    // Both fields must be loaded before the Update calls below, which set the markers and the
    // music mute from them.
    vibration = Preferences::GetFlag(Preferences::kVibration);
    music = Preferences::GetFlag(Preferences::kMusic);
    UpdateVibrationImage();
    UpdateSoundImage();
    UpdateMusicImage();
}

void SoundController::OnDestroy() {
    instance.Release(this);
}

void SoundController::PlayMixer(std::string_view clip) {
    engine::ClipPlayback playback;
    playback.mixerGroup = 1;
    Audio::Play(clip, playback);
}

void SoundController::PlayAt(std::string_view clip, float volume, float pitch, double startAt) {
    engine::ClipPlayback playback;
    playback.volume = volume;
    playback.pitch = pitch;
    playback.startAt = startAt;
    playback.priority = 128;
    playback.loop = false;
    Audio::Play(clip, playback);
}

void SoundController::ClickSound() {
    PlayMixer(kClick);
}
void SoundController::WinSound() {
    PlayMixer(kWin);
}
void SoundController::RetrySound() {
    PlayMixer(kRetry);
}
void SoundController::TileDestroySound() {
    PlayMixer(kTileDestroy);
}
void SoundController::NewTilesSound() {
    PlayMixer(kNewTiles);
}
void SoundController::TilePlaceSound() {
    PlayMixer(kTilePlace);
}
void SoundController::VehicleHitSound() {
    PlayAt(kVehicleHit, 0.1f);
}
void SoundController::ScrollingSound() {
    PlayAt(kScrolling, 0.25f);
}
void SoundController::SliderUp() {
    PlayAt(kSliderUp, 0.5f);
}

// A delay of 3 s starts at 10 − 3 = 7 s and leaves the last 3 s to play; a delay of 12 s is held
// at the clip's start.
void SoundController::PacksShufflingSound(float delayTime) {
    // A delay longer than the clip would point before its start.
    PlayAt(kPacksShuffling, 0.3f, 1, std::max(0.0, kPacksShufflingSeconds - delayTime));
}

void SoundController::NewTile2() {
    PlayAt(kWhoosh, 0.5f);
}
void SoundController::PanelPopUpSound() {
    PlayAt(kPanelPop, 1);
}
void SoundController::LevelSuccessSound() {
    PlayAt(kFinish, 0.35f);
}
void SoundController::LevelCompleteSound() {
    PlayAt(kTrumpets, 0.5f);
}
void SoundController::LevelFailedSound() {
    PlayAt(kLevelFail, 0.5f);
}
void SoundController::ClockSound() {
    PlayAt(kClock, 0.5f);
}
void SoundController::PowerUpsUnlockingSound() {
    PlayAt(kPowerUpsUnlocking, 0.5f);
}
void SoundController::PowerUpsUnlockingReachedSound() {
    PlayAt(kPowerUpsUnlockingReached, 0.5f);
}
void SoundController::TimeFreezePowerUpSound() {
    PlayAt(kTimeFreeze, 0.5f);
}
void SoundController::MagnetPowerUpSound() {
    PlayAt(kMagnet, 0.25f);
}
void SoundController::CashScatteringSound() {
    PlayAt(kCashScattering, 0.25f);
}
void SoundController::CashPickSound() {
    PlayAt(kCashPick, 0.5f);
}

void SoundController::PopSound() {
    // The timer moves only inside this call, so time in which nobody calls it does not count. At
    // 0.02 s a frame, one pop is followed by about six silent calls before 0.14 is reached again.
    // The field starts at 0.14, so the first call sounds at once.
    if (timeSinceLastPopPlayed >= delayPopSound) {
        PlayAt(kPop, 1, engine::Random::Range(kPopPitchMin, kPopPitchMax));
        timeSinceLastPopPlayed = 0;
    }
    timeSinceLastPopPlayed += engine::Time::deltaTime();
}

void SoundController::PlayVibration(int duration) {
    if (vibration == 1) engine::Haptics::Vibrate(duration, engine::kDefaultVibrationAmplitude);
}

void SoundController::PlayShortVibration() {
    if (vibration == 1) engine::Haptics::Vibrate(shortVibration, amplitude);
}

void SoundController::setVibration() {
    // Only 1 means on; a stored value other than 0 or 1 counts as off and becomes 1 at the first
    // press.
    vibration = vibration == 1 ? 0 : 1;
    ShowMarker(vibrationOFF, vibration == 0);
    Preferences::Set(Preferences::kVibration, vibration);
    ClickSound();
}

void SoundController::setSound() {
    // The stored switch when the scene-independent player is there, so the
    // settings panels and the level's sound button never disagree.
    if (AudioManagerOld* old = AudioManagerOld::Instance.get())
        old->SoundToggle();
    else
        Audio::SetEffectsEnabled(!Audio::effectsEnabled());
    // The marker is set from the library's state after the change, so it is right whichever branch
    // did the switching.
    ShowMarker(soundOFF, !Audio::effectsEnabled());
    ClickSound();
}

void SoundController::setMusic() {
    music = music == 1 ? 0 : 1;
    if (BgMusicAudioSource) BgMusicAudioSource->SetMute(music == 0);
    ShowMarker(musicOFF, music == 0);
    Preferences::Set(Preferences::kMusic, music);
    ClickSound();
}

void SoundController::UpdateVibrationImage() {
    ShowMarker(vibrationOFF, vibration != 1);
}

void SoundController::UpdateSoundImage() {
    ShowMarker(soundOFF, !Audio::effectsEnabled());
}

void SoundController::UpdateMusicImage() {
    // The mute is applied here as well as in setMusic, so a stored "off" already holds when the
    // scene starts.
    if (BgMusicAudioSource) BgMusicAudioSource->SetMute(music != 1);
    ShowMarker(musicOFF, music != 1);
}

void SoundController::ChangeShortVib(std::string_view v) {
    // This tests whether a number was parsed, not its value, so "0" is accepted.
    if (const auto value = ParseInt(v)) {
        shortVibration = *value;
        engine::Log::Info("Short" + std::to_string(shortVibration));
    } else {
        engine::Log::Warning("Short: \"" + std::string(v) + "\" is not a number");
    }
}

void SoundController::ChangeShortVibAmp(std::string_view a) {
    if (const auto value = ParseInt(a)) {
        amplitude = *value;
        engine::Log::Info("ShortAmp" + std::to_string(amplitude));
    } else {
        engine::Log::Warning("ShortAmp: \"" + std::string(a) + "\" is not a number");
    }
}

void SoundController::ShowMarker(const engine::Ref<engine::GameObject>& marker, bool show) {
    // Markers are optional scene references; an unset one is skipped, and the switch itself still
    // works.
    if (marker) marker->SetActive(show);
}
