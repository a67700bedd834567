/// @file CountDownTimerTest.cpp
/// The level clock on the real "Game" scene: its display, the pause, the
/// warning, the fail out of time, its own object, the win, the revives, a
/// timed level's start, and the needle of its icon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/SoundController.h"
#include "level/ClockNeedleAnimation.h"
#include "level/CountDownTimer.h"
#include "level/DevMode.h"
#include "level/LevelEndFixture.h"
#include "platform/engine/media/Audio.h"

namespace {

// Drives the level clock on a loaded gameplay scene and reads the outcome from its text, its
// counting flag, the log and the game manager's panels. Open loads a level with a stored balance,
// runs the board in and empties the record of played clips, so that a later count covers only what
// the test itself causes. A typical test then starts the clock by hand and steps time to just past
// a whole second, where the shown text is stable. The format and needle tests need no scene; the
// needle test brings an engine of its own.
class CountDown : public fixture::LevelEndFixture {
protected:
    void Open(int level = 3) {
        StartWithCash(level, 100);
        OpenBoard();
        engine::Audio::fallback().Clear();
    }
    CountDownTimer& clock() { return *gm().countDownTimer; }
    std::string Shown() { return clock().countdownText->text; }
    static int Played(std::string_view clip) { return engine::Audio::fallback().CountPlayed(clip); }
};

TEST(CountDownFormat, MinutesAndTwoDigitSeconds) {
    struct Case {
        int total;
        const char* shown;
    };
    // 65 splits into 65 / 60 = 1 and 65 % 60 = 5, and the 5 is padded to "05". Minutes are not
    // padded, and 600 shows that they may take two digits.
    for (const Case& c : {Case{65, "1:05"}, Case{0, "0:00"}, Case{9, "0:09"}, Case{600, "10:00"}})
        EXPECT_EQ(CountDownTimer::FormatTime(c.total / 60, c.total % 60), c.shown) << c.total;
}

TEST_F(CountDown, ShowsTheStartAtOnceAndASecondLessASecondLater) {
    Open();
    clock().StartCountdown(70);
    EXPECT_EQ(Shown(), "1:10");
    clock().StartCountdown(5);  // ignored while counting
    Advance(0.5);
    EXPECT_EQ(Shown(), "1:10");
    // 0.5 + 0.55 = 1.05 s since the start, so one whole second has gone and 70 has become 69.
    Advance(0.55);
    EXPECT_EQ(Shown(), "1:09");
}

TEST_F(CountDown, TenSecondsOfPauseLoseNoTime) {
    Open();
    clock().StartCountdown(70);
    Advance(0.5);
    ASSERT_EQ(Click("SettingButton"), engine::ui::UiActionResult::Done);
    Advance(10);
    EXPECT_EQ(Shown(), "1:10");
    Click("ResumeButton");
    // Half a second ran before the pause, so this makes 0.95 s and the next step 1.05 s. A pause
    // that counted would show about 1:00 here, and one that began the second afresh would still
    // show 1:10 at the end.
    Advance(0.45);
    EXPECT_EQ(Shown(), "1:10");
    Advance(0.1);
    EXPECT_EQ(Shown(), "1:09");
}

TEST_F(CountDown, TheClockSoundsOnceWhenTenSecondsBecomeNine) {
    Open();
    // From 11 the display reaches 10 after 1.05 s, still silent, and 9 after 2.05 s, where the
    // clip plays. The four further seconds prove that it is not repeated on each lower number.
    clock().StartCountdown(11);
    Advance(1.05);
    EXPECT_EQ(Shown(), "0:10");
    EXPECT_EQ(Played(SoundController::kClock), 0);
    Advance(1.0);
    EXPECT_EQ(Shown(), "0:09");
    EXPECT_EQ(Played(SoundController::kClock), 1);
    Advance(4);
    EXPECT_EQ(Played(SoundController::kClock), 1);
}

TEST_F(CountDown, ZeroFailsTheLevelOutOfTime) {
    Open();
    clock().StartCountdown(2);
    Advance(2.05);
    EXPECT_TRUE(log_.Contains(CountDownTimer::kTimerZeroLog));
    EXPECT_EQ(Shown(), "0:00");
    EXPECT_FALSE(clock().isCounting);
    EXPECT_TRUE(gm().fail);
    // The fail is set as soon as the clock reaches zero, but the panel follows about a second
    // later.
    Advance(1.1);
    EXPECT_TRUE(gm().retryPanel->activeSelf());
    EXPECT_EQ(gm().levelFailReason->text, GameManager::kOutOfTimeText);
}

TEST_F(CountDown, ZeroUnderThePausePanelFailsWhenPlayResumes) {
    Open();
    clock().StartCountdown(1);
    // Setting this flag by hand, unlike a tap on SettingButton, does not set the clock's own
    // isPaused, so the countdown can reach zero under a paused level.
    gm().pause = true;  // the level is paused; the clock itself counts on
    Advance(3);
    EXPECT_EQ(Shown(), "0:00");
    EXPECT_TRUE(clock().isCounting) << "held at zero";
    EXPECT_FALSE(gm().fail);
    gm().ResumeButton();
    Frames(2);
    EXPECT_TRUE(gm().fail);
    EXPECT_TRUE(log_.Contains(CountDownTimer::kTimerZeroLog));
}

TEST_F(CountDown, HidingTheDisplayChangesNothingButDeactivatingTheClockFailsUnlessPaused) {
    Open();
    gm().StartLevelCountdown();
    EXPECT_TRUE(gm().timer->activeSelf());
    gm().timer->SetActive(false);  // as the intro and scene data hide it
    Advance(2);
    EXPECT_TRUE(clock().isCounting);
    EXPECT_FALSE(gm().fail);

    clock().gameObject().SetActive(false);
    EXPECT_FALSE(clock().isCounting);
    EXPECT_TRUE(gm().fail);

    // A fresh level is needed because the one above has already failed, and its fail flag would
    // hide the result of this case.
    Open();
    clock().StartCountdown(30);
    Click("SettingButton");
    clock().gameObject().SetActive(false);
    EXPECT_FALSE(clock().isCounting);
    EXPECT_FALSE(gm().fail);

    // Leaving the scene with the clock running fails nothing.
    Open();
    clock().StartCountdown(30);
    // Emptied so that the two checks below see only what unloading and loading the scene logs.
    log_.Clear();
    ReloadNow();
    EXPECT_FALSE(log_.Contains(CountDownTimer::kTimerZeroLog));
    EXPECT_FALSE(log_.Contains("Retry"));
}

TEST_F(CountDown, WinningStopsTheClockAndKeepsItsLastTime) {
    Open();
    clock().StartCountdown(30);
    Advance(2.05);
    WinToPanel();
    EXPECT_FALSE(clock().isCounting);
    const std::string last = Shown();
    EXPECT_NE(last, "0:00");
    Advance(3);
    EXPECT_EQ(Shown(), last);
}

TEST_F(CountDown, ReviveAfterRunningOutOfTimeGivesTheReviveSeconds) {
    Open();
    EXPECT_EQ(gm().reviveSeconds, 30);
    clock().StartCountdown(1);
    // One second of countdown and about one more until the panel opens, with 0.2 s to spare.
    Advance(2.2);
    ASSERT_TRUE(gm().retryPanel->activeSelf());
    gm().Revive();
    EXPECT_TRUE(clock().isCounting);
    EXPECT_EQ(Shown(), "0:30");
}

TEST_F(CountDown, ReviveAfterRunningOutOfSpaceCountsOnFromWhereTheFailStoppedIt) {
    Open();
    clock().StartCountdown(40);
    Advance(3.05);
    FailToPanel();
    const std::string stopped = Shown();
    Advance(5);
    EXPECT_EQ(Shown(), stopped);
    gm().Revive();
    EXPECT_TRUE(clock().isCounting);
    EXPECT_EQ(Shown(), stopped);
    Advance(1.05);
    // Dropping the first two characters of a text such as "0:37" leaves 37, and the clock should
    // then stand at 36. This holds only while the time is below one minute.
    EXPECT_EQ(clock().totalSeconds, std::stoi(stopped.substr(2)) - 1);
}

TEST_F(CountDown, ATimedLevelStartsItsClockWhenTheIntroEnds) {
    StartWithCash(3, 100);
    // Has to be set before OpenBoard, which runs the intro to the end, where the clock is started.
    gm().timedLevels = true;
    OpenBoard();
    EXPECT_TRUE(gm().timer->activeSelf());
    EXPECT_TRUE(clock().isCounting);
    EXPECT_EQ(clock().totalSeconds, clock().countdownTime);
    EXPECT_GT(clock().countdownTime, 0);

    // Ordinary levels stay untimed; the developer key times the one in play.
    Open();
    EXPECT_FALSE(clock().isCounting);
    EXPECT_FALSE(gm().timer->activeSelf());
    DevMode::SetEnabled(true);
    engine().input().InjectKeyTap(engine::Key::C);
    Frames(2);
    EXPECT_TRUE(clock().isCounting);
    EXPECT_TRUE(gm().timer->activeSelf());
}

TEST(ClockNeedle, StepsAQuarterTurnClockwiseEveryTwoSecondsOntoMultiplesOfNinety) {
    engine::Engine engine;
    auto needleAt = [](float z) {
        engine::GameObject* needle = engine::GameObject::Create("Needle");
        needle->transform().SetLocalEulerAngles({0, 0, z});
        auto* animation = engine::GameObject::Create("Clock")->AddComponent<ClockNeedleAnimation>();
        animation->needleTransform = needle;
        return needle;
    };
    engine::GameObject* needle = needleAt(0);
    // Exact halves go to the even quarter: both land on 90.
    engine::GameObject* half = needleAt(135);
    // 135 / 90 = 1.5 and 225 / 90 = 2.5 both round to 2, which is 180 degrees. The clockwise step
    // then takes 90 away, so the rounding has to come before the step.
    engine::GameObject* otherHalf = needleAt(225);
    auto z = [](engine::GameObject* n) { return n->transform().localEulerAngles().z; };
    engine.StepFrames(1);
    // Sampled while resting, half-way between two steps.
    for (float expected : {270.f, 180.f, 90.f, 0.f}) {
        // The first wait of 1.5 s and the later ones of 2 s sample at 1.5, 3.5, 5.5 and 7.5 s,
        // away from the moments when the needle moves.
        engine.Advance(expected == 270.f ? 1.5 : 2.0);
        EXPECT_NEAR(std::fmod(z(needle) + 360.f, 360.f), expected, 0.01f);
        if (expected == 270.f) {
            EXPECT_NEAR(z(half), 90, 0.01f);
            EXPECT_NEAR(z(otherHalf), 90, 0.01f);
        }
    }
}

}  // namespace
