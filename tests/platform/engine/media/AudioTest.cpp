/// @file AudioTest.cpp
#include "platform/engine/media/Audio.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/media/Haptics.h"

namespace {

using engine::Audio;
using engine::ClipPlayback;
using engine::RecordingAudioBackend;

// Audio's state is static and shared by the whole process, so the fixture resets it on both sides
// of a test; otherwise a switch, volume or recorded clip from one test would show up in the next.
class AudioFacade : public ::testing::Test {
protected:
    void SetUp() override { Audio::Reset(); }
    void TearDown() override { Audio::Reset(); }
};

TEST_F(AudioFacade, WithoutADeviceClipsAreRecordedWithTheirPlayback) {
    ClipPlayback pop;
    pop.pitch = 0.6f;
    pop.startAt = 7;
    EXPECT_TRUE(Audio::Play("pop", pop));
    Audio::Play("Click");
    const auto& played = Audio::fallback().played();
    ASSERT_EQ(Audio::fallback().PlayedNames(), (std::vector<std::string>{"pop", "Click"}));
    EXPECT_FLOAT_EQ(played[0].playback.pitch, 0.6f);
    EXPECT_DOUBLE_EQ(played[0].playback.startAt, 7);
}

TEST_F(AudioFacade, EffectsSwitchSilencesClipsUntilTurnedBackOnButLeavesMusic) {
    Audio::SetEffectsEnabled(false);
    // A refused clip returns false and is not recorded either, which is why the list below holds a
    // single "Click" although it was asked for twice.
    EXPECT_FALSE(Audio::Play("Click"));
    Audio::PlayMusic("BackgroundMusic", 0.5f);
    Audio::SetEffectsEnabled(true);
    EXPECT_TRUE(Audio::Play("Click"));
    EXPECT_EQ(Audio::fallback().PlayedNames(), std::vector<std::string>{"Click"});
    EXPECT_EQ(Audio::fallback().music(), "BackgroundMusic");
}

TEST_F(AudioFacade, InstalledBackendGetsTheCallsAndTheSwitchesAlreadySet) {
    Audio::SetMusicMuted(true);
    Audio::SetVolume(0.25f);
    // Declared outside the inner block so that the recordings can still be read after the scope
    // has handed playback back to the fallback.
    RecordingAudioBackend device;
    {
        engine::AudioBackendScope scope(device);
        EXPECT_TRUE(device.musicMuted());
        EXPECT_FLOAT_EQ(device.masterVolume(), 0.25f);
        Audio::Play("Win");
    }
    Audio::Play("Retry");
    EXPECT_EQ(device.PlayedNames(), std::vector<std::string>{"Win"});
    EXPECT_EQ(Audio::fallback().PlayedNames(), std::vector<std::string>{"Retry"});
}

TEST_F(AudioFacade, UnknownClipIsLoggedOnceAndPlaysNothing) {
    RecordingAudioBackend device;
    // With a catalogue set, names outside it are unknown. The fallback in the tests above has none
    // and accepts "pop" as it comes.
    device.SetCatalogue({"Click"});
    engine::AudioBackendScope scope(device);
    engine::LogCapture log;
    EXPECT_FALSE(Audio::Play("Kazoo"));
    EXPECT_FALSE(Audio::Play("Kazoo"));
    EXPECT_TRUE(Audio::Play("Click"));
    EXPECT_EQ(log.Count("Audio: no clip named \"Kazoo\""), 1);
    EXPECT_EQ(device.PlayedNames(), std::vector<std::string>{"Click"});
}

TEST_F(AudioFacade, LoopingVoicePlaysUntilStopped) {
    ClipPlayback loop;
    loop.loop = true;
    const engine::VoiceHandle scrolling = Audio::Play("scrolling", loop);
    const engine::VoiceHandle click = Audio::Play("Click");
    EXPECT_TRUE(Audio::IsPlaying(scrolling));
    // A clip that does not loop counts as finished at once here, with no frame stepped in between.
    EXPECT_FALSE(Audio::IsPlaying(click));
    Audio::Stop(scrolling);
    EXPECT_FALSE(Audio::IsPlaying(scrolling));
}

TEST(HapticsFacade, RequestsAreRecordedWithClampedAmplitudeAndEmptyOnesDropped) {
    engine::RecordingHaptics device;
    engine::HapticsBackendScope scope(device);
    engine::Haptics::Vibrate(50);
    // 999 is cut to 255, and the zero-length request below leaves no pulse, so three calls give
    // two entries.
    engine::Haptics::Vibrate(40, 999);
    engine::Haptics::Vibrate(0);
    EXPECT_EQ(device.pulses(), (std::vector<engine::VibrationPulse>{
                                   {50, engine::kDefaultVibrationAmplitude}, {40, 255}}));
}

}  // namespace
