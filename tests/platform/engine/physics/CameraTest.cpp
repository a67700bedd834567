/// @file CameraTest.cpp
/// World-to-screen and screen-to-world conversions, the camera ray, and
/// which camera is the main one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "support/Near.h"

namespace engine {
namespace {

using testsupport::ExpectNear;

// The screen size is static and outlives a test, so TearDown puts the default back. The engine is
// a member instead, which gives each test its own world for the objects that MakeCamera creates.
class CameraTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // The world owns the new object; callers keep a bare pointer and must not use it after the
    // object is destroyed and a frame has run. Calls create objects in order, and the tests of
    // Camera::main() depend on that order.
    Camera* MakeCamera(Vector3 position, Vector3 euler, bool orthographic) {
        GameObject* go = GameObject::Create("Camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        Camera* camera = go->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }

    Engine engine_;
};

TEST_F(CameraTest, WorldPointsLandOnTheExpectedPixels) {
    // Half of the 60-degree vertical field of view a new camera has. At depth 10 the view reaches
    // 10 * tan30, about 5.77 units, above its centre, and that times the aspect of 0.5625, about
    // 3.25, to the side.
    const float tan30 = std::tan(30.f * kDeg2Rad);
    const float portrait = 1080.f / 1920.f;
    struct Case {
        const char* what;
        int width, height;
        bool orthographic;
        // In `screen`, x and y are pixels counted from the bottom-left corner and z is the depth
        // along the camera's forward axis, not the straight distance.
        Vector3 cameraPosition, cameraEuler, world, screen;
    };
    // The orthographic rows rest on a default half height of 5. On the 1920x1080 screen the half
    // width is 5 * 1920 / 1080, about 8.89, which must land on x = 1920. The camera looking down
    // stands at height 10, so a point on the ground is again at depth 10.
    const Case cases[] = {
        {"straight ahead is the centre", 1080, 1920, false, {}, {}, {0, 0, 10}, {540, 960, 10}},
        {"top of the field of view",
         1080,
         1920,
         false,
         {},
         {},
         {0, 10 * tan30, 10},
         {540, 1920, 10}},
        {"right edge, x to the right",
         1080,
         1920,
         false,
         {},
         {},
         {10 * tan30 * portrait, 0, 10},
         {1080, 960, 10}},
        {"orthographic top edge at any depth", 1080, 1920, true, {}, {}, {0, 5, 3}, {540, 1920, 3}},
        {"orthographic bottom-left corner",
         1080,
         1920,
         true,
         {},
         {},
         {-5 * portrait, -5, 7},
         {0, 0, 7}},
        {"landscape screen widens the view",
         1920,
         1080,
         true,
         {},
         {},
         {5 * 1920.f / 1080.f, 0, 1},
         {1920, 540, 1}},
        {"camera above looking down: its up is world +z",
         1080,
         1920,
         false,
         {1, 10, 0},
         {90, 0, 0},
         {1, 0, 10 * tan30},
         {540, 1920, 10}},
        {"behind the camera the depth is negative",
         1080,
         1920,
         false,
         {},
         {},
         {0, 0, -4},
         {540, 960, -4}},
    };
    for (const Case& k : cases) {
        Screen::SetSize(k.width, k.height);
        Camera* camera = MakeCamera(k.cameraPosition, k.cameraEuler, k.orthographic);
        ExpectNear(camera->WorldToScreenPoint(k.world), k.screen, 1e-2f);
        // The way back must also work for the row with negative depth, where the point lies behind
        // the camera. The tolerance above is in pixels, this one in world units, hence the
        // different sizes.
        ExpectNear(camera->ScreenToWorldPoint(k.screen), k.world, 1e-4f);
        Destroy(&camera->gameObject());
        // Destroy only marks the object; stepping a frame removes it, so cameras of earlier rows
        // do not pile up.
        engine_.StepFrames(1);
    }
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughTheWorldPointDrawnThere) {
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.25f, -2}, {-3, 1, 4}, {2, -0.5f, 0.5f}};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        // Turned about two axes and placed off the origin, so a swapped axis or a wrong sign
        // cannot cancel out as it could with a camera looking straight along z.
        Camera* camera = MakeCamera({0.5f, 11, -8}, {52, 10, 0}, orthographic);
        camera->orthographicSize = 6;
        for (Vector3 p : points) {
            const Vector3 screen = camera->WorldToScreenPoint(p);
            EXPECT_NEAR(screen.z, camera->ViewDepth(p), 1e-4f);
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f);
            // Going through camera space in two steps must give the same pixel and depth as the
            // direct call, and the matrix checked next must agree with the first of those steps.
            ExpectNear(camera->CameraToScreenPoint(camera->WorldToCameraPoint(p)), screen, 1e-3f);
            ExpectNear(camera->worldToCameraMatrix().MultiplyPoint(p),
                       camera->WorldToCameraPoint(p), 1e-4f);

            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(ray.direction.Length(), 1.f, 1e-5f);
            EXPECT_NEAR(camera->ViewDepth(ray.origin), camera->nearClipPlane, 1e-4f)
                << "the ray starts on the near plane";
            // With a direction of length 1 the dot product is a distance along the ray.
            // GetPoint(along) is then the spot on the ray closest to p, and it equals p only if
            // the ray really passes through it.
            const float along = Vector3::Dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0) << "the point lies ahead of the ray";
            ExpectNear(ray.GetPoint(along), p, 1e-3f);
            // Orthographic rays are parallel, so the direction is the camera's forward whatever
            // pixel was asked for.
            if (orthographic) ExpectNear(ray.direction, camera->forward(), 1e-5f);
        }
    }
}

TEST_F(CameraTest, ViewDepthOrdersPointsFromTheCamera) {
    Camera* camera = MakeCamera({0, 10, -6}, {60, 0, 0}, false);
    const Vector3 forward = camera->forward();
    // The camera is turned about x alone, so a shift along world x is at right angles to forward
    // and must not alter the depth: this point is about 3.6 units away but still at depth 2.
    const Vector3 near = camera->transform().position() + forward * 2 + Vector3{3, 0, 0};
    const Vector3 far = camera->transform().position() + forward * 5 + Vector3{-1, 0, 0};
    EXPECT_NEAR(camera->ViewDepth(near), 2.f, 1e-4f);
    EXPECT_NEAR(camera->ViewDepth(far), 5.f, 1e-4f);
}

TEST_F(CameraTest, MainPrefersAnEnabledTaggedCameraAndFallsBackToAnyActiveOne) {
    // Made first and left untagged, so it is the fallback. As long as a usable tagged camera
    // exists, being older does not help it.
    Camera* overview = MakeCamera({}, {}, false);
    Camera* disabledTagged = MakeCamera({}, {}, false);
    Camera* tagged = MakeCamera({}, {}, false);
    disabledTagged->gameObject().SetTag(kMainCameraTag);
    disabledTagged->SetEnabled(false);
    tagged->gameObject().SetTag(kMainCameraTag);
    EXPECT_EQ(Camera::main(), tagged);

    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), overview) << "no enabled tagged camera: first active one";
    tagged->gameObject().SetActive(true);
    // No frame is stepped here, so the object still exists and is merely marked; main() has to
    // skip it already.
    Destroy(&tagged->gameObject());
    EXPECT_EQ(Camera::main(), overview) << "a camera being destroyed is not the main one";
    overview->SetEnabled(false);
    // disabledTagged still has the tag, but a camera that is switched off does not count, so
    // nothing is left.
    EXPECT_EQ(Camera::main(), nullptr);
    disabledTagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabledTagged);

    // The objects' creation order counts, not the cameras': a camera added
    // later to an older object comes first; an inactive one never counts.
    GameObject* older = GameObject::Create("Older");
    GameObject* newer = GameObject::Create("Newer");
    for (GameObject* o : {older, newer}) o->SetTag(kMainCameraTag);
    newer->AddComponent<Camera>();
    older->SetActive(false);
    // Added while its object is inactive and after newer's camera. It must not win until the
    // object is switched on, and then it must win because `older` was created before `newer`.
    Camera* late = older->AddComponent<Camera>();
    // disabledTagged was enabled above and its object is older than both new ones, so it stays
    // first until it is switched off.
    EXPECT_EQ(Camera::main(), disabledTagged);
    disabledTagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), newer->GetComponent<Camera>());
    older->SetActive(true);
    EXPECT_EQ(Camera::main(), late);
}

TEST_F(CameraTest, MainFollowsEveryChangeMadeAfterItWasLastAsked) {
    // The scene: `back`, an untagged camera made first; `older`, a tagged
    // object without a camera; `texture`, a tagged camera drawing into a
    // texture; `tagged`, the tagged main camera under `rig`, with a second
    // camera on its object; `parked`, an inactive object; and `doomed`, an
    // object marked for destroying.
    struct Scene {
        Camera* back;
        GameObject* older;
        Camera* texture;
        GameObject* rig;
        Camera* tagged;
        Camera* second;
        GameObject* parked;
        GameObject* doomed;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        // Asked after the change has been made, because some answers, such as a camera added by
        // the change, do not exist before it.
        std::function<Camera*(Scene&)> expected;
    };
    auto back = [](Scene& s) { return s.back; };
    const Case cases[] = {
        {"the tagged camera switched off", [](Scene& s) { s.tagged->SetEnabled(false); }, back},
        {"its parent switched off", [](Scene& s) { s.rig->SetActive(false); }, back},
        {"its parent marked for destroying", [](Scene& s) { Destroy(s.rig); }, back},
        {"its object marked for destroying", [](Scene& s) { Destroy(&s.tagged->gameObject()); },
         back},
        {"moved under an inactive object",
         [](Scene& s) { s.tagged->transform().SetParent(&s.parked->transform()); }, back},
        {"moved under an object marked for destroying",
         [](Scene& s) { s.tagged->transform().SetParent(&s.doomed->transform()); }, back},
        {"its parent moved under an object marked for destroying",
         [](Scene& s) { s.rig->transform().SetParent(&s.doomed->transform()); }, back},
        {"its parent moved under an inactive object",
         [](Scene& s) { s.rig->transform().SetParent(&s.parked->transform()); }, back},
        {"untagged", [](Scene& s) { s.tagged->gameObject().SetTag(kUntagged); }, back},
        {"drawing into a texture", [](Scene& s) { s.tagged->targetTexture = "View"; }, back},
        {"the older texture camera back on the screen",
         [](Scene& s) { s.texture->targetTexture.clear(); }, [](Scene& s) { return s.texture; }},
        {"a camera added to an older tagged object",
         [](Scene& s) { s.older->AddComponent<Camera>(); },
         [](Scene& s) { return s.older->GetComponent<Camera>(); }},
        {"the first camera of its object destroyed", [](Scene& s) { Destroy(s.tagged); },
         [](Scene& s) { return s.second; }},
        {"the fallback camera tagged too",
         [](Scene& s) { s.back->gameObject().SetTag(kMainCameraTag); }, back},
        {"a new tagged camera on an object made later",
         [](Scene&) {
             // Tagged like the current main camera but created last, so the older tagged one keeps
             // its place.
             Camera* late = GameObject::Create("Late")->AddComponent<Camera>();
             late->gameObject().SetTag(kMainCameraTag);
         },
         [](Scene& s) { return s.tagged; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The scene is rebuilt for each case, and the order of these calls is part of the test:
        // `older` and `texture` come before `tagged`, so they take over as soon as they qualify.
        Scene s{};
        s.back = MakeCamera({}, {}, false);
        s.older = GameObject::Create("Older");
        s.older->SetTag(kMainCameraTag);
        s.texture = MakeCamera({}, {}, false);
        s.texture->gameObject().SetTag(kMainCameraTag);
        s.texture->targetTexture = "View";
        s.rig = GameObject::Create("Rig");
        s.tagged = MakeCamera({}, {}, false);
        s.tagged->gameObject().SetTag(kMainCameraTag);
        s.tagged->transform().SetParent(&s.rig->transform());
        // An object stands or falls with its first camera: switching `tagged` off leads to `back`,
        // not to this one. It takes over only when `tagged` itself is destroyed.
        s.second = s.tagged->gameObject().AddComponent<Camera>();
        s.parked = GameObject::Create("Parked");
        s.parked->SetActive(false);
        s.doomed = GameObject::Create("Doomed");
        // Marked but not yet gone, since no frame runs before the check; that leaves it available
        // as a parent to move things under.
        Destroy(s.doomed);
        // Asking before the change matters as much as asking after it: an answer remembered from
        // here would be stale once the change is made.
        ASSERT_EQ(Camera::main(), s.tagged);
        k.change(s);
        EXPECT_EQ(Camera::main(), k.expected(s));
        // Empties the world for the next case, and checks that the camera found a moment ago is
        // not handed out once it is gone.
        engine_.world().DestroySceneObjects();
        EXPECT_EQ(Camera::main(), nullptr);
    }
}

TEST_F(CameraTest, CameraDrawingIntoATextureProjectsOntoItsPixelsAndIsNeverMain) {
    // The size differs from the screen's in both shape and scale, so a projection that used the
    // screen by mistake would miss the values below: aspect 400 / 200 = 2 and centre (200, 100).
    RenderTextures::Create({"IslandView", 400, 200});
    Camera* screen = MakeCamera({0, 0, -10}, {}, false);
    Camera* island = MakeCamera({0, 0, -10}, {}, false);
    island->targetTexture = "IslandView";
    EXPECT_EQ(Camera::main(), screen);
    screen->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a texture camera never draws the screen";

    EXPECT_FLOAT_EQ(island->aspect(), 2.f);
    ExpectNear(island->WorldToScreenPoint({0, 0, 0}), {200, 100, 10}, 1e-3f);
    const float tan30 = std::tan(30.f * kDeg2Rad);
    ExpectNear(island->WorldToScreenPoint({0, 10 * tan30, 0}), {200, 200, 10}, 1e-3f);
    const Ray ray = island->ScreenPointToRay({200, 100});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4f);
    // Being left out of main() does not take the camera off the list of all cameras.
    EXPECT_NE(std::find(Camera::All().begin(), Camera::All().end(), island), Camera::All().end());
    // The textures are not part of the engine's world and the fixture does not clear them, so the
    // test does it itself.
    RenderTextures::Clear();
}

TEST_F(CameraTest, CullingMaskSaysWhichLayersACameraDraws) {
    Camera* camera = MakeCamera({}, {}, false);
    EXPECT_TRUE(camera->Sees(0) && camera->Sees(15) && camera->Sees(31));
    // One bit per layer: 1u << 8 leaves layer 8 alone. The checks above try the lowest, a middle
    // and the highest bit of the default mask.
    camera->cullingMask = 1u << 8;
    EXPECT_TRUE(camera->Sees(8));
    EXPECT_FALSE(camera->Sees(0));
}

TEST_F(CameraTest, ScreenRefusesANonPositiveSize) {
    LogCapture log;
    // One bad side is enough to refuse the call, here a zero width and next a negative height. The
    // size set before stays in force.
    Screen::SetSize(0, 1920);
    Screen::SetSize(1080, -5);
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
    EXPECT_EQ(log.Count("Screen: refused size 0x1920"), 1);
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
}

}  // namespace
}  // namespace engine
