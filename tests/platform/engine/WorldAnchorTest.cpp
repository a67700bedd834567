/// @file WorldAnchorTest.cpp
/// A widget anchored to a world object stands where the camera sees the
/// object, follows it as it moves, and hides while the object is inactive.
#include "platform/engine/ui/WorldAnchor.h"

#include <gtest/gtest.h>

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
    anchor->offset = {0, 0.5f, 0};

    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{2, 0, 1}, Vector3{-1.5f, 0, -2}}) {
        cell->transform().SetPosition(at);
        engine.StepFrames(1);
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
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
