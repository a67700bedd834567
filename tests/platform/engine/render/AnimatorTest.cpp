/// @file AnimatorTest.cpp
/// Animator playback: a clip's keyframes at given times, eased segments,
/// looping, stopping, game and real time, UI values and material properties.
#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"

namespace engine {
namespace {

// Drives a small object tree with animation clips and reads the animated values back from
// transforms, UI components and materials. The fixture builds a root with one child and gives the
// root's animator two clips in SetUp. Tests then either sample a clip at a chosen time, with no
// frames involved, or play it and step the engine. Track paths are relative to the animator's
// object, and an empty path means that object itself. Time scale, log sinks and the material
// library are reached through static calls, so tests that change them put them back.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine exists before the objects below and is
    // destroyed after them.
    Engine engine;
    GameObject* root = GameObject::Create("Pointer");
    GameObject* arm = GameObject::Create("Arm", root);
    Animator* animator = root->AddComponent<Animator>();

    void SetUp() override {
        AnimationClip swing{"Swing"};
        // The arm swings 0 to 30 to 0 degrees while the root rises 2 units over the same second.
        swing.Track("Arm", "localEulerAngles.z", {{0, 0}, {0.5f, 30}, {1, 0}})
            .Track("", "localPosition.y", {{0, 0}, {1, 2, Ease::Linear}});
        AnimationClip pop{"Pop"};
        pop.Track("", "localScale", {{0, 0, Ease::OutQuad}, {0.4f, 1}});
        animator->clips = {swing, pop};
    }
};

TEST_F(AnimatorTest, KeyframesHoldAtTheirTimesAndBlendBetween) {
    struct At {
        float time, angle, height;
    };
    // At 0.25 s the angle is half way from 0 to 30, so 15, and the height is 2 * 0.25 = 0.5. At 3
    // s, past the end, the last keys still hold.
    for (const At& at : {At{0, 0, 0}, At{0.25f, 15, 0.5f}, At{0.5f, 30, 1}, At{0.75f, 15, 1.5f},
                         At{1, 0, 2}, At{3, 0, 2}}) {
        SCOPED_TRACE(at.time);
        ASSERT_TRUE(animator->Sample("Swing", at.time));
        EXPECT_NEAR(arm->transform().localEulerAngles().z, at.angle, 1e-3f);
        EXPECT_NEAR(root->transform().localPosition().y, at.height, 1e-4f);
    }
}

TEST_F(AnimatorTest, AnEasedSegmentFollowsItsCurve) {
    animator->Sample("Pop", 0.2f);
    // The ease on a segment's opening key shapes it: t = 0.2 / 0.4 = 0.5, and out-quad gives 1 -
    // (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(root->transform().localScale().x, 0.75f, 1e-4f) << "out-quad at half way";
}

TEST_F(AnimatorTest, PlayedOnceItEndsOnItsLastKeysLoopedItWrapsAround) {
    ASSERT_TRUE(animator->Play("Swing"));
    engine.Advance(1.5);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_NEAR(root->transform().localPosition().y, 2, 1e-4f);

    // The animator holds its own copies of the clips, so the flag has to be set here, on entry 0,
    // which is Swing.
    animator->clips[0].loop = true;
    animator->Play("Swing");
    engine.Advance(1.25);
    EXPECT_TRUE(animator->IsPlaying("Swing"));
    // 1.25 s wraps to 0.25 s in the one-second clip. The tolerance is a little over one 1/60 s
    // frame.
    EXPECT_NEAR(animator->time(), 0.25f, 0.02f);
    EXPECT_NEAR(root->transform().localPosition().y, 0.5f, 0.05f);
    animator->Stop();
    engine.Advance(0.5);
    EXPECT_NEAR(root->transform().localPosition().y, 0.5f, 0.05f) << "stopped where it was";
}

TEST_F(AnimatorTest, GameTimeClipsWaitWhileTheGameIsPausedRealTimeOnesRun) {
    Time::SetTimeScale(0);
    animator->Play("Swing");
    engine.Advance(0.5);
    EXPECT_FLOAT_EQ(animator->time(), 0.f);
    // The mode changes while the clip is playing, and the same playback moves on from 0 without
    // another Play.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.Advance(0.5);
    EXPECT_NEAR(animator->time(), 0.5f, 0.02f);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, DefaultClipSetAfterTheAnimatorWasAddedPlaysFromTheFirstFrame) {
    animator->defaultClip = "Pop";
    engine.StepFrames(1);
    EXPECT_TRUE(animator->IsPlaying("Pop"));
}

TEST_F(AnimatorTest, UnknownClipIsLoggedAndChangesNothing) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it is removed before the checks, where
    // a failing ASSERT could leave the test early.
    const int sink = Log::AddSink([&](const LogEntry& e) { lines.push_back(e.text); });
    animator->Play("Swing");
    EXPECT_FALSE(animator->Play("Dance"));
    Log::RemoveSink(sink);
    EXPECT_TRUE(animator->IsPlaying("Swing"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Animator: no clip named Dance on Pointer");
}

TEST_F(AnimatorTest, DefaultClipPlaysWhenShownAndDrivesUiAndMaterialValues) {
    MaterialLibrary::Register({"Fill", Color::white()});
    auto* go = GameObject::Create("Glow");
    // Kept inactive while it is put together, so the default clip starts on SetActive(true), when
    // clips and targets are all in place.
    go->SetActive(false);
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    auto* mesh = GameObject::Create("Statue", go)->AddComponent<MeshRenderer>();
    mesh->material = "Fill";
    auto* a = go->AddComponent<Animator>();
    AnimationClip glow{"Glow"};
    glow.Track("", "alpha", {{0, 0}, {1, 1}})
        .Track("", "fillAmount", {{0, 1}, {1, 0}})
        .Track("", "color.g", {{0, 1}, {1, 0}})
        .Track("Statue", "material._FillAmount", {{0, 0}, {1, 1}});
    a->clips = {glow};
    a->defaultClip = "Glow";
    go->SetActive(true);
    engine.Advance(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(image->color.g, 0.5f, 0.02f);
    EXPECT_NEAR(mesh->ResolvedMaterial()->GetFloat(shaderprops::kFillAmount), 0.5f, 0.02f);
    // The animated value went to the renderer's own instance: the mesh reads about 0.5 while the
    // shared material still reads 0.
    EXPECT_FLOAT_EQ(MaterialLibrary::Get("Fill")->GetFloat(shaderprops::kFillAmount), 0.f);
    MaterialLibrary::Clear();
}

}  // namespace
}  // namespace engine
