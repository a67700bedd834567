/// @file MixerAudioTest.cpp
/// SDL_mixer on SDL's dummy audio driver: everything but the loudspeaker.
#include "platform/desktop/MixerAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/ClipRecipes.h"
#include "platform/engine/Log.h"

namespace {

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio_ = desktop::MixerAudio::Open();
        if (!audio_) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    }
    std::unique_ptr<desktop::MixerAudio> audio_;
};

TEST_F(MixerAudioTest, EveryCatalogueClipPlaysAndAnUnknownNameIsLoggedOnce) {
    for (std::string_view name : desktop::ClipNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(audio_->HasClip(name));
        EXPECT_GT(audio_->ClipSeconds(name), 0.04);
    }
    const engine::VoiceHandle click = audio_->Play("Click", {});
    EXPECT_TRUE(click);
    EXPECT_TRUE(audio_->IsPlaying(click));

    engine::LogCapture log;
    EXPECT_FALSE(audio_->Play("Kazoo", {}));
    EXPECT_FALSE(audio_->Play("Kazoo", {}));
    EXPECT_EQ(log.Count("Audio: no clip named \"Kazoo\""), 1);
}

TEST_F(MixerAudioTest, LateStartsAndNearbyPitchesShareOneVariant) {
    engine::ClipPlayback late;
    late.startAt = 7;
    audio_->Play("Packs Shuffling", late);
    audio_->Play("Packs Shuffling", late);
    EXPECT_EQ(audio_->VariantCount(), 1u);
    engine::ClipPlayback low;
    low.pitch = 0.61f;
    audio_->Play("pop", low);
    low.pitch = 0.62f;
    audio_->Play("pop", low);
    EXPECT_EQ(audio_->VariantCount(), 2u);
}

TEST_F(MixerAudioTest, LoopPlaysUntilStoppedAndMusicKeepsItsChannel) {
    engine::ClipPlayback loop;
    loop.loop = true;
    const engine::VoiceHandle scrolling = audio_->Play("scrolling", loop);
    audio_->PlayMusic(desktop::kBackgroundMusicClip, 0.5f);
    audio_->SetMusicMuted(true);
    EXPECT_TRUE(audio_->IsPlaying(scrolling));
    audio_->Stop(scrolling);
    EXPECT_FALSE(audio_->IsPlaying(scrolling));
}

}  // namespace
