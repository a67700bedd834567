/// @file TransformTest.cpp
/// Parenting, world and local poses, child order.
#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "support/Near.h"

namespace engine {
namespace {

using testsupport::ExpectNear;

TEST(TransformTest, ChildFollowsRotatedScaledParent) {
    Engine e;
    GameObject* board = GameObject::Create("Board");
    GameObject* cell = GameObject::Create("Cell", board);
    cell->transform().SetLocalPosition({1, 0, 0});
    board->transform().SetPosition({0, 0, 5});
    board->transform().SetLocalScale({2, 2, 2});
    board->transform().SetEulerAngles({0, 90, 0});
    // The cell's local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about y to (0, 0, -2)
    // and moved by the board's (0, 0, 5), which gives (0, 0, 3).
    ExpectNear(cell->transform().position(), {0, 0, 3});
    ExpectNear(cell->transform().InverseTransformPoint(cell->transform().position()), {0, 0, 0});
    EXPECT_NEAR(cell->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST(TransformTest, ReparentingKeepsWorldPoseUnlessAskedNotTo) {
    Engine e;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* t = GameObject::Create("T");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetEulerAngles({0, 45, 0});
    t->transform().SetPosition({1, 2, 3});
    t->transform().SetParent(&a->transform());
    ExpectNear(t->transform().position(), {1, 2, 3});
    // Passing false keeps the local pose instead of the world pose. B was never moved or turned,
    // so the local and world positions of T must then agree.
    t->transform().SetParent(&b->transform(), false);
    ExpectNear(t->transform().position(), t->transform().localPosition());
}

TEST(TransformTest, SiblingOrderAndCycleRefusal) {
    Engine e;
    GameObject* p = GameObject::Create("P");
    GameObject* c0 = GameObject::Create("C0", p);
    GameObject* c1 = GameObject::Create("C1", p);
    GameObject* c2 = GameObject::Create("C2", p);
    // Moving C2 to the front pushes the others back by one: C0 goes to index 1 and C1 to index 2.
    c2->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), c2);
    EXPECT_EQ(p->GetChild(1), c0);
    EXPECT_EQ(c1->transform().GetSiblingIndex(), 2);
    // C1 is already a child of P, so this would close a loop. The call must leave both existing
    // links as they were.
    p->transform().SetParent(&c1->transform());
    EXPECT_EQ(p->parent(), nullptr) << "an object cannot become its own descendant";
    EXPECT_EQ(p->FindChild("C1"), c1);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    for (Vector3 deg : {Vector3{0, 0, 0}, Vector3{30, 60, 0}, Vector3{10, 200, 45},
                        Vector3{0, 359, 0}, Vector3{350, 10, 20}}) {
        // Several angle triples can describe one rotation, 359 and -1 degrees about y for
        // instance, so the check measures the angle between the two rotations instead of comparing
        // components.
        Vector3 back = Quaternion::Euler(deg).EulerAngles();
        float d = Quaternion::Angle(Quaternion::Euler(deg), Quaternion::Euler(back));
        EXPECT_LT(d, 0.05f) << deg.x << "," << deg.y << "," << deg.z;
    }
}

}  // namespace
}  // namespace engine
