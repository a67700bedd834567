/// @file WorldAnchorTest.cpp
/// A widget anchored to a world object stands where the camera sees the
/// object, follows it as it moves, and hides while the object is inactive.
#include "platform/engine/ui/WorldAnchor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks an anchored sign against a position worked out separately from the main camera and the
// canvas mapping. Each check changes something, steps one frame so that the anchor can react, and
// then compares the sign's place and its group's alpha. The first test allows a small tolerance
// and also replaces the canvas group; the second runs one long chain of changes and demands
// identical bits. Both set the shared screen size at the start and put the default back at the
// end.
TEST(WorldAnchorTest, SignFollowsItsObjectOnScreenAndHidesWithIt) {
    engine::Engine engine;
    engine::Screen::SetSize(540, 960);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(engine::kMainCameraTag);
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 8, -8});
    cam->transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    GameObject* cell = GameObject::Create("Cell");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* sign = GameObject::Create("Sign", canvas);
    engine::RectTransform::Of(*sign).SetSizeDelta({100, 100});
    auto* group = sign->AddComponent<engine::CanvasGroup>();
    auto* anchor = sign->AddComponent<engine::WorldAnchor>();
    anchor->target = cell;
    // The offset lifts the anchor point half a unit above the cell's origin.
    anchor->offset = {0, 0.5f, 0};

    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{2, 0, 1}, Vector3{-1.5f, 0, -2}}) {
        cell->transform().SetPosition(at);
        engine.StepFrames(1);
        // The cell is neither turned nor scaled, so adding the offset to its position gives the
        // same point as transforming it.
        const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(at + Vector3{0, 0.5f, 0});
        const engine::Vector2 want =
            engine::CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
        EXPECT_NEAR(sign->transform().position().x, want.x, 0.01f);
        EXPECT_NEAR(sign->transform().position().y, want.y, 0.01f);
        EXPECT_EQ(group->alpha, 1.f);
    }
    cell->SetActive(false);
    engine.StepFrames(1);
    EXPECT_EQ(group->alpha, 0.f) << "the sign of an inactive cell still shows";

    // The group it hides with is the one the sign carries now.
    engine::Destroy(group);
    // This frame runs with no group on the sign at all, so the anchor must cope with having none
    // before it finds the next one.
    engine.StepFrames(1);
    auto* second = sign->AddComponent<engine::CanvasGroup>();
    // 0.5 is neither the shown nor the hidden value, so reading 0 afterwards proves that the
    // anchor wrote to this group.
    second->alpha = 0.5f;
    engine.StepFrames(1);
    EXPECT_EQ(second->alpha, 0.f) << "a group added after the first was destroyed";
    auto* third = sign->AddComponent<engine::CanvasGroup>();
    third->alpha = 0.5f;
    // Destruction waits for the end of the frame, so during the next step the second group is
    // still attached ahead of the third. The anchor has to pass it by and write to the third.
    engine::Destroy(second);
    engine.StepFrames(1);
    EXPECT_EQ(third->alpha, 0.f) << "the group behind one marked for destroying";
    // The screen size is static and outlives this engine, so the default is put back for tests
    // that run later.
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

/// The sign stands exactly (to the bit) where a projection worked out afresh
/// puts it, frame after frame, whatever changed in between: it keeps its
/// place while nothing moves and follows each input that does.
TEST(WorldAnchorTest, SignStandsExactlyWhereTheProjectionPutsItAfterEveryChange) {
    engine::Engine engine;
    engine::Screen::SetSize(540, 960);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(engine::kMainCameraTag);
    auto* camera = cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 8, -8});
    cam->transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    GameObject* board = GameObject::Create("Board");
    // The cell is a child of the board, so turning the board moves the cell in the world while its
    // local position stays the same.
    GameObject* cell = GameObject::Create("Cell", board);
    cell->transform().SetLocalPosition({1, 0, 1});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* sign = GameObject::Create("Sign", canvas);
    auto* group = sign->AddComponent<engine::CanvasGroup>();
    auto* anchor = sign->AddComponent<engine::WorldAnchor>();
    anchor->target = cell;
    anchor->offset = {0, 0.5f, 0};
    GameObject* other = nullptr;

    // One change and what it should lead to: `what` labels failures, `change` runs just before the
    // frame, and `shown` says whether the target should then be in front of the camera.
    struct Step {
        std::string what;
        std::function<void()> change;
        bool shown = true;
    };
    // The steps build on each other and their order matters. The widened view, the new offset and
    // the canvas scale stay in force for the later steps, so a step moved or removed changes the
    // setting of those after it.
    const std::vector<Step> steps = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"the cell moves",
         [&] {
             cell->transform().SetLocalPosition({-2, 0, 0.5f});
         }},
        {"the board under it turns",
         [&] { board->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0)); }},
        {"the camera moves",
         [&] {
             cam->transform().SetPosition({0.5f, 9, -7});
         }},
        {"the camera turns",
         [&] { cam->transform().SetRotation(engine::Quaternion::Euler(50, 5, 0)); }},
        {"the field of view widens", [&] { camera->fieldOfView = 70; }},
        {"the screen changes size", [] { engine::Screen::SetSize(600, 960); }},
        {"the offset changes",
         [&] {
             anchor->offset = {0, 1, 0};
         }},
        {"something else moves the sign",
         [&] {
             // Neither the target nor the camera changes here; the sign itself is displaced, and
             // the anchor must still put it back.
             sign->transform().SetLocalPosition({3, 4, 0});
         }},
        {"the canvas is moved",
         [&] {
             // Scaling the canvas changes the sign's local position for the same place on screen,
             // so a position kept from the last frame is no longer right.
             canvas->transform().SetLocalScale({2, 2, 1});
         }},
        {"the camera looks away",
         [&] { cam->transform().SetRotation(engine::Quaternion::Euler(-45, 180, 0)); }, false},
        {"and back", [&] { cam->transform().SetRotation(engine::Quaternion::Euler(45, 0, 0)); }},
        {"another camera becomes the main one",
         [&] {
             other = GameObject::Create("Other");
             other->SetTag(engine::kMainCameraTag);
             // Both cameras carry the main tag, so the first is switched off to leave the new one
             // as the main camera.
             cam->SetActive(false);
             other->AddComponent<engine::Camera>();
             other->transform().SetPosition({0, 5, -9});
         }},
        {"another target", [&] { anchor->target = board; }},
        {"nothing changed again", [] {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Read after the change and before the frame: when the target is out of view, the sign is
        // expected to stay at this position.
        const Vector3 before = sign->transform().localPosition();
        engine.StepFrames(1);
        const engine::Camera* main = engine::Camera::main();
        ASSERT_NE(main, nullptr);
        // Unlike the plain sum in the first test, this applies the target's rotation too, which
        // matters once the board has turned.
        const Vector3 screen =
            main->WorldToScreenPoint(anchor->target->transform().TransformPoint(anchor->offset));
        // Checks the step itself: its camera pose must really put the target in front of the near
        // plane or behind it.
        EXPECT_EQ(screen.z > main->nearClipPlane, step.shown);
        EXPECT_EQ(group->alpha, step.shown ? 1.f : 0.f);
        Vector3 want = before;
        if (step.shown) {
            const engine::Vector2 at =
                engine::CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
            // The mapping gives a point in canvas space, and the comparison is of local positions,
            // so the canvas's own transform is undone here.
            want = canvas->transform().InverseTransformPoint({at.x, at.y, 0});
        }
        const Vector3 got = sign->transform().localPosition();
        // Comparing bytes allows no tolerance: a last-digit rounding difference fails, and so does
        // 0 against -0.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << got.x << ", " << got.y << " instead of " << want.x << ", " << want.y;
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
