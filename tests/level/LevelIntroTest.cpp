/// @file LevelIntroTest.cpp
/// The intro card that presents the goal, and the board's input staying off
/// until it has ended.
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/TouchHandler.h"
#include "level/TargetPanelAnimation.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Camera.h"

namespace {

using namespace fixture;

// Plays the intro card by game time and compares what is on screen with the moments at which each
// piece should appear, shrink or leave. One test samples a single run at chosen times with At(),
// so its checks must stay in rising time order. The other steps frame by frame and sends a real
// pointer tap at a locked cell, once during the intro and, outside the tutorial, once after it.
// Both read touchActive as the switch that opens the board.
class LevelIntro : public GameFixture {
protected:
    TargetPanelAnimation& intro() {
        return *engine().world().FindObjectsOfType<TargetPanelAnimation>().at(0);
    }
    // A null reference counts as hidden. Only the object's own flag is read, so a child switched
    // on under a hidden parent still counts as shown.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeSelf();
    }
    /// Runs until `seconds` of game time have passed since the scene loaded.
    void At(double seconds) {
        while (engine().time().time + 1e-9 < seconds) Frames(1);
    }
    // Goes through the camera and the input queue instead of calling the cell, so whatever blocks
    // input blocks this tap too. It takes two frames, one for the press and one for the release,
    // and time moves on by that much.
    void Tap(const engine::GameObject& cell) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(
            cell.transform().position() + engine::Vector3{0, 0.1f, 0});
        engine::Input::Current().InjectPointerDown({at.x, at.y});
        Frames(1);
        engine::Input::Current().InjectPointerUp({at.x, at.y});
        Frames(1);
    }
};

TEST_F(LevelIntro, CardPresentsLevelAndGoalThenItsHexagonFliesToTheGoalBar) {
    StartLevel(3);
    TargetPanelAnimation& a = intro();
    // Read from the component, so the later sample times follow the configured delay: title at
    // 1.6, goal at 1.6 + d, stars at 1.6 + 2d, end near 5 + 2d.
    const float d = a.animationDelay;
    engine::Transform& card = a.targetPanelImage->transform();
    const std::vector<engine::Ref<engine::GameObject>> controls = {
        a.coinBar, a.levelText, a.settingButton, a.Free_Coins_btn, a.sliderBar, a.powerUps};
    const std::vector<engine::Ref<engine::GameObject>> contents = {
        a.levelTextTarget, a.goalTarget, a.goalTextTarget, a.star1Target, a.star2Target};

    At(0.5);  // parked above the screen, everything else hidden
    EXPECT_EQ(card.localPosition().y, TargetPanelAnimation::kCardStartY);
    EXPECT_EQ(card.localScale().x, TargetPanelAnimation::kCardSmallScale);
    EXPECT_EQ(a.blackBGImage->alpha(), 0);
    for (const auto& object : controls) EXPECT_FALSE(Shown(object)) << object->name();
    for (const auto& object : contents) EXPECT_FALSE(Shown(object)) << object->name();
    EXPECT_FALSE(Shown(a.hexagon));
    EXPECT_FALSE(Shown(a.timer));

    At(1.6);  // the card has come down; the title shows
    EXPECT_NEAR(card.localPosition().y, TargetPanelAnimation::kCardRestY, 1e-3f);
    EXPECT_EQ(card.localScale().x, 1.f);
    EXPECT_TRUE(Shown(a.levelTextTarget));
    EXPECT_FALSE(Shown(a.goalTarget));
    At(1.6 + d);
    EXPECT_TRUE(Shown(a.goalTarget));
    EXPECT_TRUE(Shown(a.goalTextTarget));
    EXPECT_TRUE(Shown(a.hexagon));
    EXPECT_FALSE(Shown(a.star1Target));
    At(1.6 + 2 * d);
    EXPECT_TRUE(Shown(a.star1Target));
    EXPECT_TRUE(Shown(a.star2Target));
    EXPECT_NEAR(a.blackBGImage->alpha(), TargetPanelAnimation::kDimmerFull, 1e-3f);

    // This sample and the next bracket the end of the intro, from 0.1 s before to 0.15 s after,
    // which leaves a few frames of slack on either side.
    At(5 + 2 * d - 0.1);
    EXPECT_FALSE(gm().touchActive);
    EXPECT_NEAR(a.levelTextTarget->transform().localScale().x, 0, 1e-3f) << "the contents shrank";
    for (const auto& object : controls) EXPECT_TRUE(Shown(object)) << object->name();
    EXPECT_FALSE(Shown(a.timer)) << "the clock stays hidden";

    At(5 + 2 * d + 0.15);
    EXPECT_TRUE(gm().touchActive);
    EXPECT_FALSE(Shown(a.targetPanel));
    EXPECT_FALSE(Shown(a.hexagon));
    // The hexagon is already hidden here, but its transform keeps the last position. Only x and y
    // are compared, so a difference in depth does not matter.
    const engine::Vector3 landed = a.hexagon->transform().position();
    const engine::Vector3 goalIcon = a.hexagonFinalPos->transform().position();
    EXPECT_NEAR(landed.x, goalIcon.x, 1e-3f);
    EXPECT_NEAR(landed.y, goalIcon.y, 1e-3f);
    EXPECT_EQ(a.blackBGImage->alpha(), 0);
}

TEST_F(LevelIntro, BoardIgnoresInputForTheWholeIntroAndTakesItWhenTheIntroEnds) {
    for (int level : {7, 0}) {
        SCOPED_TRACE(level);
        StartLevel(level, 4);
        TargetPanelAnimation& a = intro();
        GroundTile* locked = gm().lockTile1.get();
        // Level 7 starts with this cell locked and level 0 with it open, so the lock is forced
        // where needed to give the tap a target in both.
        if (!locked->locked()) locked->LockTile();
        bool tapped = false;
        // The 10 s limit turns an intro that never ends into a failure of the panel check below
        // instead of an endless loop. No frame runs between the loop's end and those checks.
        while (Shown(a.targetPanel) && Now() < 10) {
            EXPECT_FALSE(gm().touchActive) << "at " << Now();
            if (!tapped && Now() > 3) {
                Tap(locked->gameObject());
                tapped = true;
            }
            Frames(1);
        }
        EXPECT_FALSE(log_.Contains(TouchHandler::kUnlockedLog)) << "a tap in the intro is ignored";
        EXPECT_FALSE(Shown(a.targetPanel));
        EXPECT_TRUE(gm().touchActive) << "on in the frame the intro ends";
        // The tutorial shows its first step as soon as the board is open.
        EXPECT_EQ(log_.Count("TutoStep 0"), level == 0 ? 1 : 0);

        if (level == 0) continue;  // locked cells do not answer in the tutorial
        // The same tap at the same cell now works, which shows that the earlier one was on target
        // and went unanswered because of the intro.
        Tap(locked->gameObject());
        EXPECT_TRUE(log_.Contains(TouchHandler::kUnlockedLog));
    }
}

}  // namespace
