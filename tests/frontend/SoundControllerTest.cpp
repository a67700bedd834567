/// @file SoundControllerTest.cpp
/// The sound catalogue, the pop throttle, vibrations and the settings switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/AudioSource.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/media/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

// Runs SoundController against recorders for audio and haptics, so each call can be checked by the
// clip or pulse it produces. MakeController builds the controller and steps one frame, so stored
// settings must be written before it is called. The vibration and music switches live in the
// preferences and carry over to the next controller. The sound effects switch is held outside them
// and returns to on with Audio::Reset, which is why every test begins and ends with that call.
class SoundControllerTest : public ::testing::Test {
protected:
    SoundControllerTest() : audioScope(audio), hapticsScope(haptics) {}
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::Audio::Reset();
    }
    void TearDown() override {
        engine::Audio::Reset();
        // SetUp turned console logging off for the whole process; this gives it back to the tests
        // that follow.
        engine::Log::SetConsole(true);
    }

    /// A started controller with its three off-markers and a music source.
    SoundController* MakeController() {
        auto* go = engine::GameObject::Create("SoundController");
        // Scene data is in place before the source wakes, as on a scene load.
        auto* musicObject = engine::GameObject::Create("Music");
        musicObject->SetActive(false);
        auto* music = musicObject->AddComponent<AudioSource>();
        music->clip = "BackgroundMusic";
        music->music = true;
        music->loop = true;
        music->playOnAwake = true;
        musicObject->SetActive(true);
        auto* sound = go->AddComponent<SoundController>();
        sound->vibrationOFF = engine::GameObject::Create("VibrationOff");
        sound->soundOFF = engine::GameObject::Create("SoundOff");
        sound->musicOFF = engine::GameObject::Create("MusicOff");
        sound->BgMusicAudioSource = music;
        // The controller shows the stored switches on its markers as it starts, so the markers and
        // the music source have to be assigned before this frame.
        engine.StepFrames(1);
        return sound;
    }

    engine::ScopedMemoryPrefs prefs;
    engine::RecordingAudioBackend audio;
    engine::RecordingHaptics haptics;
    // Both scopes come after the recorders they are given, so they are built later and let go of
    // them first.
    engine::AudioBackendScope audioScope;
    engine::HapticsBackendScope hapticsScope;
    // Declared last and so destroyed first, while the recorders and the preferences are still in
    // place.
    engine::Engine engine;
};

TEST_F(SoundControllerTest, EachCatalogueMethodPlaysItsClipOnceAtItsVolume) {
    struct Case {
        void (SoundController::*method)();
        const char* clip;
        float volume;
        // True expects mixer group 1, false group 0.
        bool mixer1;
    };
    // Clip names must match to the letter: "PowerUps Unlocking" and "PowerUpsUnlocking" are two
    // entries that differ by a single space.
    const std::vector<Case> catalogue = {
        {&SoundController::ClickSound, "Click", 1, true},
        {&SoundController::WinSound, "Win", 1, true},
        {&SoundController::RetrySound, "Retry", 1, true},
        {&SoundController::TileDestroySound, "TileDestroy", 1, true},
        {&SoundController::NewTilesSound, "NewTiles2", 1, true},
        {&SoundController::TilePlaceSound, "TilePlace", 1, true},
        {&SoundController::VehicleHitSound, "Vehicle Action -_2_1", 0.1f, false},
        {&SoundController::ScrollingSound, "scrollingsfx2", 0.25f, false},
        {&SoundController::SliderUp, "SliderUp", 0.5f, false},
        {&SoundController::NewTile2, "whoosh", 0.5f, false},
        {&SoundController::PanelPopUpSound, "Panel Pop", 1, false},
        {&SoundController::LevelSuccessSound, "finish", 0.35f, false},
        {&SoundController::LevelCompleteSound, "Trumpets 2", 0.5f, false},
        {&SoundController::LevelFailedSound, "LevelFailSound", 0.5f, false},
        {&SoundController::ClockSound, "ClockSound", 0.5f, false},
        {&SoundController::PowerUpsUnlockingSound, "PowerUps Unlocking", 0.5f, false},
        {&SoundController::PowerUpsUnlockingReachedSound, "PowerUpsUnlocking", 0.5f, false},
        {&SoundController::TimeFreezePowerUpSound, "Time Freeze", 0.5f, false},
        {&SoundController::MagnetPowerUpSound, "Magnet PowerUp", 0.25f, false},
        {&SoundController::CashScatteringSound, "CashScattering", 0.25f, false},
        {&SoundController::CashPickSound, "CashPick", 0.5f, false},
    };
    auto* sound = MakeController();
    for (const auto& c : catalogue) {
        SCOPED_TRACE(c.clip);
        audio.Clear();
        (sound->*c.method)();
        // Guards the front() below, which needs a non-empty list; a wrong count ends the whole
        // test, not just this case.
        ASSERT_EQ(audio.played().size(), 1u);
        const auto& played = audio.played().front();
        EXPECT_EQ(played.clip, c.clip);
        EXPECT_FLOAT_EQ(played.playback.volume, c.volume);
        EXPECT_EQ(played.playback.pitch, 1.f);
        EXPECT_EQ(played.playback.mixerGroup, c.mixer1 ? 1 : 0);
        EXPECT_FALSE(played.playback.loop);
        EXPECT_EQ(played.playback.priority, 128);
        EXPECT_EQ(played.playback.startAt, 0.0);
    }
    audio.Clear();
    // Expected to start no clip at all, so it has no row in the table.
    sound->UpgradeMonumentSound();
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(SoundControllerTest, PacksShufflingStartsTenSecondsMinusTheDelayIntoTheClip) {
    auto* sound = MakeController();
    // The clip is entered at 10 minus the delay, so a delay of 3 starts it at second 7.
    sound->PacksShufflingSound(3);
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "Packs Shuffling");
    EXPECT_FLOAT_EQ(audio.played()[0].playback.volume, 0.3f);
    EXPECT_DOUBLE_EQ(audio.played()[0].playback.startAt, 7.0);
}

TEST_F(SoundControllerTest, PopsAreThrottledToOneEveryDelayOfCallingFrames) {
    auto* sound = MakeController();
    sound->PopSound();
    sound->PopSound();
    EXPECT_EQ(audio.CountPlayed("pop"), 1);  // two calls in one frame: one pop

    // Called every frame for one second: a pop every 9 frames (9/60 s >= 0.14 s).
    for (int frame = 0; frame < 60; ++frame) {
        // Stepping before the call gives each call a new frame; calls within one frame would be
        // held back like the second one above.
        engine.StepFrames(1);
        sound->PopSound();
    }
    // Eight frames last 0.133 s, too short for the 0.14 s delay, so pops fall on frames 9, 18 and
    // so on up to 54. That makes 60 / 9 = 6 in whole numbers, plus the first pop before the loop:
    // 7.
    EXPECT_EQ(audio.CountPlayed("pop"), 1 + 60 / 9);
    for (const auto& p : audio.played()) {
        EXPECT_GE(p.playback.pitch, 0.3f);
        EXPECT_LE(p.playback.pitch, 1.f);
        EXPECT_EQ(p.playback.volume, 1.f);
    }
}

TEST_F(SoundControllerTest, StoredVibrationOffSilencesVibrationsAndShowsTheMarker) {
    // Stored before the controller exists, because it takes up the setting when it starts.
    PlayerPrefs::SetInt("Vibration", 0);
    auto* sound = MakeController();
    EXPECT_TRUE(sound->vibrationOFF->activeSelf());
    sound->PlayVibration(200);
    sound->PlayShortVibration();
    EXPECT_TRUE(haptics.pulses().empty());

    sound->setVibration();
    EXPECT_FALSE(sound->vibrationOFF->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", -1), 1);
    EXPECT_EQ(audio.CountPlayed("Click"), 1);
    sound->shortVibration = 35;
    sound->amplitude = 90;
    sound->PlayVibration(200);
    sound->PlayShortVibration();
    // PlayVibration takes its length from the caller and uses the default amplitude;
    // PlayShortVibration takes both from the controller's fields, here 35 and 90.
    EXPECT_EQ(haptics.pulses(), (std::vector<engine::VibrationPulse>{
                                    {200, engine::kDefaultVibrationAmplitude}, {35, 90}}));
}

TEST_F(SoundControllerTest, MusicSwitchPersistsAndMutesTheBackgroundMusic) {
    auto* sound = MakeController();
    EXPECT_EQ(audio.music(), "BackgroundMusic");
    EXPECT_FALSE(audio.musicMuted());
    sound->setMusic();
    EXPECT_TRUE(audio.musicMuted());
    EXPECT_TRUE(sound->musicOFF->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);

    // The next scene's controller starts with the music muted.
    engine::Destroy(&sound->gameObject());
    engine::Destroy(&sound->BgMusicAudioSource->gameObject());
    engine.StepFrames(1);
    auto* next = MakeController();
    EXPECT_EQ(next->music, 0);
    EXPECT_TRUE(audio.musicMuted());
    EXPECT_TRUE(next->musicOFF->activeSelf());
}

TEST_F(SoundControllerTest, SoundEffectsSwitchTakesEffectAtOnceAndIsNotStored) {
    auto* sound = MakeController();
    sound->setSound();
    EXPECT_TRUE(sound->soundOFF->activeSelf());
    sound->WinSound();
    EXPECT_TRUE(audio.played().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
    // The whole store must be empty, so the switch was not saved under some other key either.
    EXPECT_TRUE(PlayerPrefs::Store().Entries().empty());

    sound->setSound();  // back on without a restart
    EXPECT_FALSE(sound->soundOFF->activeSelf());
    // The single click belongs to switching back on: effects are enabled before it plays.
    // Switching off and the win sound in between left nothing.
    EXPECT_EQ(audio.PlayedNames(), (std::vector<std::string>{"Click"}));

    sound->setSound();
    // Clears the effects switch just turned off; without this the next controller would come up
    // with effects still off.
    engine::Audio::Reset();  // the app ends; the next launch starts with effects on
    engine::Destroy(&sound->gameObject());
    engine.StepFrames(1);
    auto* next = MakeController();
    EXPECT_FALSE(next->soundOFF->activeSelf());
    next->WinSound();
    EXPECT_EQ(audio.CountPlayed("Win"), 1);
}

// Spaces around a number are accepted, while a word or an empty text leaves the earlier value in
// place instead of setting it to 0.
TEST_F(SoundControllerTest, ShortVibrationTuningParsesIntegersAndKeepsTheOldValueOtherwise) {
    engine::LogCapture log;
    auto* sound = MakeController();
    sound->ChangeShortVib("80");
    sound->ChangeShortVibAmp(" 120 ");
    EXPECT_EQ(sound->shortVibration, 80);
    EXPECT_EQ(sound->amplitude, 120);
    EXPECT_TRUE(log.Contains("Short80"));
    EXPECT_TRUE(log.Contains("ShortAmp120"));
    sound->ChangeShortVib("fast");
    sound->ChangeShortVibAmp("");
    EXPECT_EQ(sound->shortVibration, 80);
    EXPECT_EQ(sound->amplitude, 120);
}

// A second controller does not take over, not even once the first is destroyed: the instance then
// reads as empty.
TEST_F(SoundControllerTest, TheFirstControllerStaysTheInstance) {
    auto* first = MakeController();
    auto* second = MakeController();
    EXPECT_EQ(SoundController::instance.get(), first);
    engine::Destroy(&first->gameObject());
    engine.StepFrames(1);
    EXPECT_FALSE(SoundController::instance);
    (void)second;
}

}  // namespace
