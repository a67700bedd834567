/// @file TileFlightTest.cpp
/// Cleared runs fly to the goal bar as coloured hexagon images and count
/// when the first of them lands.
#include <map>
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/MovingTileAnimation.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

namespace {

using namespace fixture;

// Follows a cleared run from the board to the goal bar, frame by frame, and checks the images,
// sounds, bar pulse and final count. One test lets the checker clear a real stack and samples the
// flight until everything has landed; the other calls SpawnCoins directly to check colours and
// reports. Sounds go to a recording backend, so landings can be timed by what was played.
class TileFlight : public GameFixture {
protected:
    TileFlight() : audioScope_(audio_) {}

    MovingTileAnimation& flight() { return *MovingTileAnimation::instance; }
    std::vector<engine::GameObject*> Images() {
        std::vector<engine::GameObject*> out;
        engine::GameObject& parent = *flight().movingCashParent;
        // Images already marked for destruction are skipped, so one that has landed stops counting
        // even while it is still a child.
        for (int k = 0; k < parent.childCount(); ++k)
            if (engine::GameObject* child = parent.GetChild(k); child && !child->destroyPending())
                out.push_back(child);
        return out;
    }
    static engine::Image& Look(engine::GameObject* image) {
        return *image->GetComponent<engine::Image>();
    }

    // Declared before the scope that refers to it, so it is built first and outlives the scope on
    // teardown.
    engine::RecordingAudioBackend audio_;
    engine::AudioBackendScope audioScope_;
};

TEST_F(TileFlight, ClearedRunFliesFiveImagesFromTheStackToTheGoalIconAndCountsOnceOnLanding) {
    StartLevel(1, 3);
    ClearBoard();
    Place({0, 0}, Run(R, 10));
    Frames(1);
    // The clearing starts some frames after this request. The wait is capped at 5 s, so a clearing
    // that never comes fails the next check and does not hang the test.
    checker().runCheckAllTilesHol = true;
    while (flight().flights().empty() && Now() < 5) Frames(1);
    ASSERT_EQ(flight().flights().size(), 1u);
    const double sent = Now();
    // Drops the sounds made up to now, so the landing sounds can be counted from zero.
    audio_.Clear();

    // Five red images start where the stack stood on the screen.
    const std::vector<engine::GameObject*> images = Images();
    ASSERT_EQ(images.size(), 5u);
    // The stack has a world position and the images canvas positions, so both are converted to
    // screen points before they are compared.
    const engine::Vector2 stackOnScreen = ScreenOf(flight().flights()[0].objectPosition);
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current();
    struct Seen {
        engine::Vector3 at;
        float scale;
        float alpha;
    };
    // Images are destroyed on landing, so their latest state is stored each frame. The pointers
    // serve only as keys once the images are gone.
    std::map<engine::GameObject*, Seen> lastSeen;
    for (engine::GameObject* image : images) {
        EXPECT_EQ(Look(image).color.r, flight().red.r);
        EXPECT_EQ(Look(image).color.g, flight().red.g);
        EXPECT_FALSE(Look(image).raycastTarget);
        const engine::Vector3 at = image->transform().position();
        const engine::Vector2 onScreen = mapping.CanvasToScreen({at.x, at.y});
        EXPECT_NEAR(onScreen.x, stackOnScreen.x, 0.5f);
        EXPECT_NEAR(onScreen.y, stackOnScreen.y, 0.5f);
    }

    // A negative time means not seen yet, so only the first landing and the first count are
    // recorded.
    double firstLanding = -1, counted = -1;
    float barPulse = 1;
    const engine::Vector3 goalIcon = flight().destination->transform().position();
    while (Now() < sent + 6) {
        Frames(1);
        for (engine::GameObject* image : Images())
            lastSeen[image] = {image->transform().position(), image->transform().localScale().x,
                               Look(image).alpha()};
        if (firstLanding < 0 && audio_.CountPlayed("SliderUp") > 0) firstLanding = Now();
        if (counted < 0 && gm().slider->value() > 0) {
            counted = Now();
            // Read in the very frame the count appears, when the bar should be at its pulse scale;
            // later it returns to 1.
            barPulse = flight().sliderBar->transform().localScale().x;
        }
    }
    // Events are noticed only between frames, hence the tolerance of two frames.
    EXPECT_NEAR(firstLanding - sent, flight().moveSpeed, 2 * kFrame);
    EXPECT_NEAR(counted - firstLanding, MovingTileAnimation::kBarPulseSeconds, 2 * kFrame);
    EXPECT_NEAR(barPulse, MovingTileAnimation::kBarPulseScale, 0.01f) << "the bar pulses first";
    EXPECT_EQ(flight().sliderBar->transform().localScale().x, 1.f);
    EXPECT_EQ(audio_.CountPlayed("SliderUp"), 5) << "every image sounds as it lands";
    EXPECT_TRUE(Images().empty()) << "landed images are gone";
    for (engine::GameObject* image : images) {
        ASSERT_TRUE(lastSeen.contains(image));
        const Seen& landed = lastSeen[image];
        EXPECT_NEAR(landed.at.x, goalIcon.x, 1e-3f);
        EXPECT_NEAR(landed.at.y, goalIcon.y, 1e-3f);
        EXPECT_NEAR(landed.scale, MovingTileAnimation::kPathEndScale, 0.01f);
        EXPECT_NEAR(landed.alpha, MovingTileAnimation::kPathEndAlpha, 0.01f);
    }
    // Ten tiles add 10; counting once per image would give 50.
    EXPECT_EQ(gm().slider->value(), 10) << "the run counts once, not once per image";
    // Numbering starts at 1, so after one run the next number is 2.
    EXPECT_EQ(flight().stackNo, 2);
}

TEST_F(TileFlight, ImagesTakeTheRunsColourAndAnUnknownColourKeepsThePreviousOne) {
    StartLevel(1);
    Frames(1);
    MovingTileAnimation& f = flight();
    // The order matters: -1 comes right after 5, so it must keep white. Both 3 and 7 give red.
    const std::vector<std::pair<int, engine::Color>> cases = {
        {3, f.red},   {7, f.red},    {0, f.yellow}, {1, f.blue},
        {2, f.green}, {4, f.purple}, {5, f.white},  {-1, f.white},
    };
    analytics().ClearRecords();
    for (const auto& [id, colour] : cases) {
        SCOPED_TRACE(id);
        // No frame runs between cases, so earlier images are still there. The new five are found
        // behind them, from index 0, then 5, then 10 and so on.
        const size_t before = Images().size();
        f.SpawnCoins({0, 0, 0}, id, 1);
        const std::vector<engine::GameObject*> images = Images();
        ASSERT_EQ(images.size(), before + 5);
        for (size_t k = before; k < images.size(); ++k) {
            EXPECT_EQ(Look(images[k]).color.r, colour.r);
            EXPECT_EQ(Look(images[k]).color.g, colour.g);
            EXPECT_EQ(Look(images[k]).color.b, colour.b);
        }
    }
    // Each run is reported with its number in the level, from 1.
    const auto& records = analytics().records();
    ASSERT_EQ(records.size(), cases.size());
    for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].name, "stack_complete");
        EXPECT_EQ(records[k].Param("stack_no"), std::to_string(k + 1));
    }
}

}  // namespace
