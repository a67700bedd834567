/// @file AudioManagerOldTest.cpp
/// The scene-independent clip player and its stored sound switch.
#include <gtest/gtest.h>

#include "frontend/AudioManagerOld.h"
#include "frontend/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/ui/Image.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

// Builds an AudioManagerOld by hand, without a scene, and checks it against an audio backend that
// records what is played and muted. MakeManager sets up the two sources, the button image and the
// clip list, then wakes the manager, which reads the stored sound switch at that moment. A test
// that needs a stored switch must therefore write it before calling MakeManager.
class AudioManagerOldTest : public ::testing::Test {
protected:
    // The scope takes the recording backend, so audio must stay declared above audioScope.
    AudioManagerOldTest() : audioScope(audio) {}
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::Audio::Reset();
    }
    void TearDown() override {
        engine::Audio::Reset();
        engine::Log::SetConsole(true);
    }

    AudioManagerOld* MakeManager() {
        auto* sources = engine::GameObject::Create("AudioSources");
        auto* effects = sources->AddComponent<AudioSource>();
        auto* background = sources->AddComponent<AudioSource>();
        background->clip = "BackgroundMusic";
        background->music = true;
        background->Play();
        button = engine::GameObject::Create("SoundButton")->AddComponent<engine::Image>();
        button->sprite = "SoundOn";
        // Scene data is in place before the component wakes, as on a scene load.
        auto* go = engine::GameObject::Create("AudioManager");
        // Adding the component to an active object would wake it with empty fields. Held inactive,
        // it wakes at the SetActive(true) below, with its clips, sources and sprites in place.
        go->SetActive(false);
        auto* manager = go->AddComponent<AudioManagerOld>();
        manager->audioClips = {"WifiError", "Click"};
        manager->audioSource = effects;
        manager->bgAudioSource = background;
        manager->audioOn = "SoundOn";
        manager->audioOff = "SoundOff";
        manager->audioBtnImage = button;
        go->SetActive(true);
        return manager;
    }

    engine::ScopedMemoryPrefs prefs;
    engine::RecordingAudioBackend audio;
    engine::AudioBackendScope audioScope;
    // Declared after the prefs and the audio backend, so it is destroyed before them and its
    // objects never outlive what they use.
    engine::Engine engine;
    engine::Image* button = nullptr;
};

TEST_F(AudioManagerOldTest, SoundSwitchIsStoredByThePresenceOfAnEmptySoundKey) {
    auto* manager = MakeManager();
    EXPECT_TRUE(manager->soundToggle);
    manager->SoundToggle();
    EXPECT_FALSE(manager->soundToggle);
    EXPECT_EQ(button->sprite, "SoundOff");
    EXPECT_TRUE(audio.musicMuted());
    ASSERT_TRUE(PlayerPrefs::HasKey("Sound"));
    // The fallback "?" would come back for an absent key, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(PlayerPrefs::GetString("Sound", "?"), "");

    manager->SoundToggle();
    EXPECT_TRUE(manager->soundToggle);
    EXPECT_EQ(button->sprite, "SoundOn");
    EXPECT_FALSE(audio.musicMuted());
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
}

TEST_F(AudioManagerOldTest, AStoredSwitchStartsTheNextLaunchWithSoundOff) {
    // The key being there is what means off; switching the sound on again removes it.
    PlayerPrefs::SetString("Sound", "");
    auto* manager = MakeManager();
    EXPECT_FALSE(manager->soundToggle);
    EXPECT_EQ(button->sprite, "SoundOff");
    EXPECT_TRUE(audio.musicMuted());
    // Starting up reads the switch without using it up, so the launch after this one is silent
    // too.
    EXPECT_TRUE(PlayerPrefs::HasKey("Sound"));
}

TEST_F(AudioManagerOldTest, PlaysKnownClipsOnItsSourceAndSurvivesSceneLoads) {
    engine::LogCapture log;
    auto* manager = MakeManager();
    manager->Play("WifiError");
    manager->Play("WifiError");
    manager->Play("Thunder");
    EXPECT_EQ(audio.CountPlayed("WifiError"), 2);
    // Asking for Thunder, which is not in the clip list, leaves the source on the last clip it
    // knew.
    EXPECT_EQ(manager->audioSource->clip, "WifiError");
    EXPECT_EQ(audio.CountPlayed("Thunder"), 0);
    EXPECT_TRUE(log.Contains("AudioManagerOld: no clip named Thunder"));

    // A second one (the next scene's copy) removes itself.
    engine::Ref<AudioManagerOld> second =
        engine::GameObject::Create("Copy")->AddComponent<AudioManagerOld>();
    // The copy is gone by the end of this frame. Holding it in a Ref lets the test ask whether it
    // still exists, where a plain pointer would dangle.
    engine.StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManagerOld::Instance.get(), manager);
    EXPECT_TRUE(manager->gameObject().persistent());
}

}  // namespace
