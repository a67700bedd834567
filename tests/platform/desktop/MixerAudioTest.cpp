/// @file MixerAudioTest.cpp
/// SDL_mixer on SDL's dummy audio driver: everything but the loudspeaker.
#include "platform/desktop/MixerAudio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/desktop/ClipRecipes.h"
#include "platform/engine/core/Log.h"

namespace {

// Plays clips through the real mixer on a driver that needs no sound card, then checks voices,
// cached variants and the report of what was heard. The driver is chosen through an environment
// variable, which must be set before Open. When Open gives nothing, SetUp skips the test, so the
// bodies can use audio_ without a check. Mixing goes on in real time on another thread, so the
// report test waits for it. A separate test below covers machines where no device opens at all.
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

    // Capturing starts here, so the count covers just the two calls for the unknown name: the
    // second is refused as well but adds no line.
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
    // Two identical late starts make one variant. The pitches 0.61 and 0.62 are close enough to
    // share another, which brings the total to 2 rather than 3.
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
    // Starting the music and muting it must leave the looping effect's voice alone; only Stop ends
    // it.
    EXPECT_TRUE(audio_->IsPlaying(scrolling));
    audio_->Stop(scrolling);
    EXPECT_FALSE(audio_->IsPlaying(scrolling));
}

TEST_F(MixerAudioTest, TheReportCountsWhatReachedTheDeviceAndNotWhatWasSilent) {
    audio_->Play("Click", {});
    engine::ClipPlayback silent;
    silent.volume = 0;
    audio_->Play("whoosh", silent);
    audio_->PlayMusic(desktop::kBackgroundMusicClip, 0.5f);
    audio_->SetMusicMuted(true);

    // The device pulls on its own thread, in real time.
    const double click = audio_->ClipSeconds("Click");
    // The deadline keeps a stalled device from hanging the test; the checks below then fail
    // instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline &&
           (audio_->Heard()["Click"].seconds < click * 0.5 || audio_->Output().seconds < click))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const auto heard = audio_->Heard();
    ASSERT_TRUE(heard.contains("Click"));
    EXPECT_EQ(heard.at("Click").plays, 1);
    EXPECT_GE(heard.at("Click").seconds, click * 0.5);
    EXPECT_LE(heard.at("Click").seconds, click + 0.05);
    EXPECT_GT(heard.at("Click").peak, 0.05f);
    // Played at volume 0, or muted: started, never heard.
    EXPECT_EQ(heard.at("whoosh").plays, 1);
    EXPECT_EQ(heard.at("whoosh").seconds, 0);
    EXPECT_EQ(heard.at(std::string(desktop::kBackgroundMusicClip)).seconds, 0);
    // A clip that was never started has no entry, unlike the silent ones above, which are listed
    // with zero seconds.
    EXPECT_FALSE(heard.contains("TilePlace"));
    EXPECT_GT(audio_->Output().audibleSeconds, 0);
    EXPECT_GT(audio_->Output().peak, 0.05f);

    const std::string report = audio_->HeardReport();
    // Searching backwards from position 0 can match at the very start alone, so this tests that
    // the report begins with the header.
    EXPECT_EQ(report.rfind("# clip\tplays\theard seconds\tpeak\n", 0), 0u) << report;
    EXPECT_NE(report.find("\nClick\t1\t"), std::string::npos) << report;
    EXPECT_NE(report.find("\n# output\t"), std::string::npos) << report;
}

}  // namespace

namespace {

/// What the process wrote to its standard error while `run` ran.
template <class F>
std::string StandardErrorOf(F run) {
    // Empties what is already buffered into the real standard error, so that it does not turn up
    // in the capture.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    // Swaps the descriptor itself rather than the stderr stream, so text written by a C library or
    // straight to the descriptor is caught too. The saved copy is what restores it afterwards.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fileno(capture), STDERR_FILENO);
    run();
    // Must come before the descriptor is put back, or buffered text from `run` would go to the
    // real standard error and be missed.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    // The file position stands at the end of what was written, so reading has to start again from
    // the top.
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

TEST(MixerAudioWithoutADeviceTest, FallsBackToSilenceWithOneLineAndNoLibraryNoise) {
    // ALSA on a machine without a sound card prints a screenful while SDL
    // looks for one; a driver that does not exist fails the same way.
    for (const char* driver : {"alsa", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        engine::Log::SetConsole(false);
        engine::LogCapture log;
        std::unique_ptr<desktop::MixerAudio> audio;
        const std::string noise = StandardErrorOf([&] { audio = desktop::MixerAudio::Open(); });
        if (audio) continue;  // this machine has a sound card after all
        EXPECT_EQ(noise, "");
        // One line for the whole failure, and it must begin with the known message; what follows
        // that may vary by driver.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind(desktop::kNoSoundDevice, 0), 0u) << log.Lines()[0];
    }
    // The variable belongs to the whole process, so a working driver is put back for tests that
    // run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
