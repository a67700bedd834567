/// @file SingleInstanceTest.cpp
/// The single-instance slot's policies and the process-state registry.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/SingleInstance.h"

namespace engine {
namespace {

/// One component type per policy, so their slots never meet.
template <LaterCopy L, Lifetime T>
struct Solo : Component {
    static inline SingleInstance<Solo> instance;
    bool awakeFinished = false;
    void Awake() override {
        // Claim returns false when another copy holds the slot. Awake has to stop there, or a
        // refused copy would run the set-up meant for the holder.
        if (!instance.Claim(this, L, T)) return;
        awakeFinished = true;
    }
    // A refused copy runs this too when it is destroyed, so Release must leave the slot alone
    // unless the caller holds it. Otherwise the case that destroys copies and survives loads would
    // find the slot empty after the load.
    void OnDestroy() override { instance.Release(this); }
};

struct PolicyCase {
    const char* name;
    bool laterCopyDestroyed;
    bool survivesLoads;
};

// Takes one policy through two claims, a scene load and the end of a survivor. The template
// arguments choose the behaviour and the case states the expected outcome, so the two must be kept
// in agreement by hand.
template <LaterCopy L, Lifetime T>
void CheckPolicy(const PolicyCase& c) {
    SCOPED_TRACE(c.name);
    using S = Solo<L, T>;
    Engine engine;
    engine.scenes().Register("A", 0, [] {});
    engine.scenes().Register("B", 1, [] {});
    engine.scenes().LoadSceneImmediate("A");

    S* first = GameObject::Create("First")->AddComponent<S>();
    S* second = GameObject::Create("Second")->AddComponent<S>();
    EXPECT_EQ(S::instance.get(), first) << "the first one keeps the slot";
    EXPECT_TRUE(first->awakeFinished);
    EXPECT_FALSE(second->awakeFinished) << "a later copy stops its Awake";
    // Destruction is deferred, so a frame has to pass before the lookup can show whether the copy
    // is gone.
    engine.StepFrames(1);
    EXPECT_EQ(engine.world().Find("Second") != nullptr, !c.laterCopyDestroyed);

    engine.scenes().LoadScene("B");
    engine.StepFrames(1);
    EXPECT_EQ(static_cast<bool>(S::instance), c.survivesLoads);
    EXPECT_EQ(engine.world().Find("First") != nullptr, c.survivesLoads);

    // With Lifetime::Scene the load has already emptied the slot and this block is skipped.
    if (S* live = S::instance.get()) {
        Destroy(&live->gameObject());
        engine.StepFrames(1);
        EXPECT_FALSE(S::instance) << "OnDestroy frees the slot";
    }
}

TEST(SingleInstance, EachPolicyKeepsTheFirstAndTreatsCopiesAndLoadsAsItSays) {
    CheckPolicy<LaterCopy::LeftAlone, Lifetime::Scene>({"left alone, scene", false, false});
    CheckPolicy<LaterCopy::Destroyed, Lifetime::Scene>({"destroyed, scene", true, false});
    CheckPolicy<LaterCopy::LeftAlone, Lifetime::SurvivesLoads>(
        {"left alone, survives", false, true});
    CheckPolicy<LaterCopy::Destroyed, Lifetime::SurvivesLoads>({"destroyed, survives", true, true});
}

// Neither claims the slot in Awake nor releases it in OnDestroy, so here the slot is filled by
// FindOrGet's lookup.
struct Found : Component {
    static inline SingleInstance<Found> instance;
};

TEST(SingleInstance, AnEmptySlotLooksTheComponentUpAmongTheLoadedObjects) {
    Engine engine;
    EXPECT_EQ(Found::instance.FindOrGet(), nullptr);
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->AddComponent<Found>();
    inactive->SetActive(false);
    Found* active = GameObject::Create("Active")->AddComponent<Found>();
    EXPECT_EQ(Found::instance.FindOrGet(), active) << "only active objects count";
    EXPECT_EQ(Found::instance.get(), active) << "and the one found keeps the slot";
}

TEST(ProcessState, TheOutermostEngineResetsProcessWideValuesAndSlotsWhenItEnds) {
    // The value given at construction is the one a reset brings back, here 3.
    static ProcessWide<int> shared{3};
    static ProcessWide<std::string> text{std::string("start")};
    {
        Engine outer;
        Found* found = GameObject::Create("Found")->AddComponent<Found>();
        ASSERT_EQ(Found::instance.FindOrGet(), found);
        shared = 7;
        text = std::string("changed");
        { Engine nested; }
        EXPECT_EQ(shared, 7) << "a nested engine leaves the outer run alone";
        EXPECT_EQ(text.get(), "changed");
    }
    EXPECT_EQ(shared, 3);
    EXPECT_EQ(text.get(), "start");
    // Found has no OnDestroy that would release the slot, so it is the reset at the end of the
    // outer engine that empties it.
    EXPECT_FALSE(Found::instance);

    shared = 9;
    ProcessState::ResetAll();
    EXPECT_EQ(shared, 3) << "fixtures reset without an engine too";
}

}  // namespace
}  // namespace engine
