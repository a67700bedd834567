/// @file PhysicsTest.cpp
/// Overlap queries and ray casts against box and sphere colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "support/FreshQueries.h"
#include "support/Near.h"

namespace engine {
namespace {

using testsupport::ExpectNear;

// The position is local, so it is a world position only without a parent. The size goes to the
// collider and leaves the transform's scale at its default. An Engine must be alive, since its
// world owns the object.
GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                    int layer = 0, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// Keeps the order of the query, so comparing the names checks the sorting as well as the contents.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->gameObject().name());
    return names;
}

// Meant for the hits of RaycastAll; a hit left empty by a miss has a null gameObject() and must
// not be passed in.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.gameObject()->name());
    return names;
}

TEST(PhysicsTest, KeptBoxQueriesGiveTheFreshAnswerWhateverMovesBetweenThem) {
    // Boxes on two layers under two parents (and under each other) are
    // moved, turned, switched, made, destroyed, given other layers and
    // parents, one change at a time; queries kept by their askers, each
    // asking at its own pace (so some miss many changes), must always hold
    // what a fresh look finds, and say so exactly when it changed. Rays cast
    // in between must hit what a look at every collider finds first.
    Engine e;
    // A fixed seed makes a failure come back at the same step on the same standard library, so the
    // step number in the message is enough to find it again.
    std::mt19937 random(20261225);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    // Gives an index from 0 to n - 1. n must be at least 1, because 0 - 1 would wrap round to the
    // largest size_t; callers that draw from `boxes` make sure it is not empty.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    GameObject* parents[] = {GameObject::Create("Board"), GameObject::Create("Side")};
    std::vector<GameObject*> boxes;
    // A parent for a box: one of the two, or now and then another box.
    auto anyParent = [&]() -> GameObject* {
        return !boxes.empty() && pick(4) == 0 ? boxes[pick(boxes.size())] : parents[pick(2)];
    };
    auto make = [&] {
        GameObject* parent = anyParent();
        GameObject* go = MakeBox("Box", {uniform(-3, 3), uniform(-1, 1), uniform(-3, 3)},
                                 {uniform(0.2f, 1.2f), uniform(0.2f, 1.2f), uniform(0.2f, 1.2f)},
                                 static_cast<int>(pick(2)), parent);
        // About one box in three gets a second collider, so one object can appear twice in an
        // answer, and switching off or destroying its first collider does not make it vanish from
        // the queries.
        if (pick(3) == 0) go->AddComponent<SphereCollider>()->radius = uniform(0.1f, 0.6f);
        boxes.push_back(go);
    };
    for (int k = 0; k < 24; ++k) make();
    // One caller with its own query box. `kept` carries its answer from one asking to the next,
    // `before` holds the reference answer of the last asking, and `pace` says at which steps it
    // asks: pace 3 asks at steps 3, 6, 9 and so on.
    struct Asker {
        Vector3 at, half;
        int layerMask;
        int pace;
        KeptOverlapBox kept;
        std::vector<Collider*> before;
    };
    std::vector<Asker> askers;
    // Askers 2 and 5 look at both layers through kAllLayers; 0 and 4 watch layer 0 alone, 1 and 3
    // layer 1. The paces come out as 1, 2, 3, 4, 1, 2.
    for (int k = 0; k < 6; ++k)
        askers.push_back({{uniform(-2, 2), 0, uniform(-2, 2)},
                          {0.7f, 0.5f, 0.7f},
                          k % 3 == 2 ? kAllLayers : 1 << (k % 2),
                          1 + k % 4,
                          {},
                          {}});
    // Every entry is handed a random box, but some ignore it and change a parent, an asker or
    // nothing at all, so that one table can drive the whole run.
    const std::vector<std::function<void(GameObject&)>> changes = {
        [&](GameObject& b) {
            b.transform().SetLocalPosition(b.transform().localPosition() +
                                           Vector3{uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f)});
        },
        [&](GameObject& b) {
            b.transform().SetLocalEulerAngles({0, uniform(0, 90), 0});
        },
        [&](GameObject& b) {
            // May be null: an earlier change can have destroyed the box's colliders and left the
            // object standing.
            Collider* c = b.GetComponent<Collider>();
            if (c) c->SetEnabled(!c->enabled());
        },
        [&](GameObject& b) { b.SetActive(!b.activeSelf()); },
        [&](GameObject& b) { b.SetLayer(1 - b.layer()); },
        [&](GameObject& b) { b.transform().SetParent(&anyParent()->transform(), pick(2) == 0); },
        [&](GameObject&) {
            // Nothing is done to the boxes themselves here; a kept answer must notice that they
            // moved along with the parent above them.
            parents[pick(2)]->transform().SetLocalPosition({uniform(-0.3f, 0.3f), 0, 0});
        },
        [&](GameObject&) { parents[pick(2)]->SetActive(pick(4) != 0); },
        [&](GameObject& b) {
            if (pick(2) == 0) {
                Destroy(&b);
            } else if (Collider* c = b.GetComponent<Collider>()) {
                Destroy(c);
            }
        },
        [&](GameObject&) { make(); },
        [&](GameObject&) {
            // Here the question changes and not the world. A kept query that watched the colliders
            // alone would wrongly repeat its old answer.
            Asker& a = askers[pick(askers.size())];
            a.at = a.at + Vector3{uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f)};
        },
        [&](GameObject&) {
            // Another query on the same layers looks at them in between.
            const Ray ray({uniform(-3, 3), 5, uniform(-3, 3)}, {uniform(-0.3f, 0.3f), -1, 0});
            const int mask = pick(3) == 0 ? kAllLayers : 1 << pick(2);
            RaycastHit hit;
            Physics::Raycast(ray, hit, Physics::kInfinity, mask);
            // The reference answer: try the colliders one by one and keep the nearest. The strict
            // comparison leaves the first in the list as the winner of a tie, which is the order
            // Raycast has to follow too.
            const Collider* first = nullptr;
            float nearest = Physics::kInfinity;
            for (Collider* c : testsupport::EveryColliderTouching({0, 0, 0}, {50, 50, 50}, mask)) {
                RaycastHit h;
                if (c->IntersectRay(ray, Physics::kInfinity, h) && h.distance < nearest) {
                    nearest = h.distance;
                    first = c;
                }
            }
            // A failed ASSERT returns from this lambda and not from the test, so the steps go on
            // after the failure has been reported.
            ASSERT_EQ(hit.collider, first);
        },
    };
    for (int step = 1; step <= 4000; ++step) {
        changes[pick(changes.size())](*boxes[pick(boxes.size())]);
        // For up to six steps, boxes marked for destroying stay in the list and can still be
        // moved, switched or used as parents. Queries must leave them out during that time without
        // a frame having run.
        if (step % 7 == 0) {
            // A box goes with any box it stands under.
            std::erase_if(boxes, [](const GameObject* b) {
                // Climbs from the box to its topmost parent, because a mark on an ancestor takes
                // the box along. This has to happen before the frame is stepped: afterwards the
                // pointers would dangle and could not be asked.
                for (; b; b = b->parent())
                    if (b->destroyPending()) return true;
                return false;
            });
            e.StepFrames(1);  // what was destroyed goes
            // The next step picks from `boxes`, which needs at least one entry.
            if (boxes.empty()) make();
        }
        for (Asker& a : askers) {
            // A slow asker sees several changes at once, among them some that cancel out, such as
            // a collider switched off and on again.
            if (step % a.pace != 0) continue;
            const bool changed = Physics::OverlapBox(a.at, a.half, a.layerMask, a.kept);
            const std::vector<Collider*> fresh =
                testsupport::EveryColliderTouching(a.at, a.half, a.layerMask);
            // Compares the vectors element by element, so the kept answer must have the same order
            // as the fresh one, not just the same colliders.
            ASSERT_EQ(a.kept.found(), fresh) << "step " << step;
            // An asker's first asking happens at step == pace and must report a change even when
            // it finds nothing, though `before` is still empty then. Later on, true is expected
            // exactly when the list differs from the last one.
            ASSERT_EQ(changed, fresh != a.before || step == a.pace) << "step " << step;
            a.before = fresh;
        }
    }
}

TEST(PhysicsTest, OverlapBoxFiltersByLayerMaskAndListsObjectsInCreationOrder) {
    Engine e;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    GameObject* d = GameObject::Create("D");
    GameObject* far = GameObject::Create("Far");
    b->SetLayer(15);
    c->SetLayer(15);
    d->SetLayer(3);
    // Stays on layer 0, so most masks below let it through and its distance alone keeps it out.
    // The other four stand at the origin, inside the query box.
    far->transform().SetPosition({10, 0, 0});
    // Colliders added newest object first: the order must still follow the objects.
    for (GameObject* go : {far, d, c, b, a}) go->AddComponent<BoxCollider>();

    struct Case {
        int mask;
        std::vector<std::string> expected;
    };
    // The masks are sets of bits: ~(1 << 15) takes out B and C and leaves A on layer 0 and D on
    // layer 3, while 0 matches no layer at all.
    const Case cases[] = {
        {kAllLayers, {"A", "B", "C", "D"}},
        {1 << 15, {"B", "C"}},
        {(1 << 15) | (1 << 3), {"B", "C", "D"}},
        {1 << 0, {"A"}},
        {~(1 << 15), {"A", "D"}},
        {1 << 7, {}},
        {0, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, k.mask)), k.expected)
            << "mask " << k.mask;
}

TEST(PhysicsTest, OverlapBoxSeesBoxCollidersInTheirWorldPose) {
    struct Case {
        const char* what;
        Vector3 parentEuler;
        Vector3 parentScale;
        Vector3 boxPosition;  ///< local, under the parent
        Vector3 boxEuler;
        Vector3 boxCenter;
        float boxSize;
        Vector3 queryCenter;
        Vector3 queryHalf;
        bool hit;
    };
    const Vector3 one = Vector3::one();
    // Half extents of 0.05 make the query almost a point, so a row tells whether the box reaches
    // that very spot.
    const Vector3 tiny{0.05f, 0.05f, 0.05f};
    // A box of size 2 turned by 45 degrees has its tips at about 1.41 on the axes: 1.35 is inside,
    // but (1.2, 1.2) lies beyond the slanted side. Turning by 90 degrees carries the local centre
    // (2, 0, 0) to (0, 0, -2). A parent scale of 2 along x gives the turned child a half length of
    // 1 along world x, while it keeps 0.5 along world z.
    const Case cases[] = {
        {"corner of a 45-degree box's bounding square is empty",
         {0, 45, 0},
         one,
         {},
         {},
         {},
         2,
         {1.2f, 0, 1.2f},
         tiny,
         false},
        {"tip of a 45-degree box reaches beyond its unturned size",
         {0, 45, 0},
         one,
         {},
         {},
         {},
         2,
         {1.35f, 0, 0},
         tiny,
         true},
        {"parent scale grows the box", {}, {2, 2, 2}, {}, {}, {}, 2, {1.9f, 0, 0}, tiny, true},
        {"unscaled box does not reach as far", {}, one, {}, {}, {}, 2, {1.9f, 0, 0}, tiny, false},
        {"local centre turns with the parent",
         {0, 90, 0},
         one,
         {},
         {},
         {2, 0, 0},
         2,
         {0, 0, -2},
         tiny,
         true},
        {"nothing left where the unturned centre would be",
         {0, 90, 0},
         one,
         {},
         {},
         {2, 0, 0},
         2,
         {2, 0, 0},
         tiny,
         false},
        {"turned child stretches along its parent's stretched axis",
         {},
         {2, 1, 1},
         {},
         {0, 90, 0},
         {},
         1,
         {0.9f, 0, 0},
         tiny,
         true},
        {"turned child is not stretched along its own x",
         {},
         {2, 1, 1},
         {},
         {0, 90, 0},
         {},
         1,
         {0, 0, 0.9f},
         tiny,
         false},
        // A tilted cube beside the query box's edge: every face axis sees an
        // overlap, only the cross product of two edges separates them.
        {"edge against edge, apart", {}, one, {1.6f, 1.6f, 0}, {45, 0, 45}, {}, 1, {}, one, false},
        {"edge against edge, overlapping",
         {},
         one,
         {1.4f, 1.4f, 0},
         {45, 0, 45},
         {},
         1,
         {},
         one,
         true},
    };
    for (const Case& k : cases) {
        Engine e;
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().SetLocalEulerAngles(k.parentEuler);
        parent->transform().SetLocalScale(k.parentScale);
        GameObject* box =
            MakeBox("Box", k.boxPosition, {k.boxSize, k.boxSize, k.boxSize}, 0, parent);
        box->transform().SetLocalEulerAngles(k.boxEuler);
        // Set after the collider was made and the object turned; the query below has to use the
        // values as they are when it asks.
        box->GetComponent<BoxCollider>()->center = k.boxCenter;
        EXPECT_EQ(Physics::OverlapBox(k.queryCenter, k.queryHalf).size(), k.hit ? 1u : 0u)
            << k.what;
    }
}

TEST(PhysicsTest, OverlapSphereAndBoxQueriesMeetSpheresAndBoxesExactly) {
    Engine e;
    MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({5, 0, 0});
    ball->transform().SetLocalScale({1, 2, 1});  // the largest axis scales the radius
    ball->AddComponent<SphereCollider>()->radius = 0.5f;

    struct Case {
        const char* what;
        bool sphereQuery;
        Vector3 center;
        float size;  ///< radius of a sphere query, half extent of a box query
        std::vector<std::string> expected;
    };
    // The ball's world radius is 0.5 * 2 = 1, so it ends at x = 6: a sphere at 6.4 with radius 0.5
    // reaches 5.9 and touches, one at 6.6 stops at 6.1. The box corner (1, 1) is about 0.71 from
    // (1.5, 1.5), between the radii 0.6 and 0.75. For the box queries, the nearest corner is 0.99
    // from the ball's centre in one row and 1.06 in the other.
    const Case cases[] = {
        {"sphere touching a box face", true, {1.5f, 0, 0}, 0.6f, {"Box"}},
        {"sphere off a box corner", true, {1.5f, 1.5f, 0}, 0.6f, {}},
        {"sphere reaching a box corner", true, {1.5f, 1.5f, 0}, 0.75f, {"Box"}},
        {"sphere reaching the scaled sphere", true, {6.4f, 0, 0}, 0.5f, {"Ball"}},
        {"sphere short of the scaled sphere", true, {6.6f, 0, 0}, 0.5f, {}},
        {"sphere over both", true, {2.5f, 0, 0}, 2.f, {"Box", "Ball"}},
        {"box corner inside the sphere", false, {5.9f, 0.9f, 0}, 0.2f, {"Ball"}},
        {"box corner just outside the sphere", false, {5.95f, 0.95f, 0}, 0.2f, {}},
    };
    for (const Case& k : cases) {
        const auto found = k.sphereQuery ? Physics::OverlapSphere(k.center, k.size)
                                         : Physics::OverlapBox(k.center, {k.size, k.size, k.size});
        EXPECT_EQ(Names(found), k.expected) << k.what;
    }
}

TEST(PhysicsTest, CollidersSwitchedOffInactiveOrBeingDestroyedAreIgnored) {
    struct Case {
        const char* what;
        std::function<void(GameObject& board, GameObject& cell)> change;
        bool found;
    };
    const Case cases[] = {
        {"untouched", [](GameObject&, GameObject&) {}, true},
        {"collider disabled",
         [](GameObject&, GameObject& cell) { cell.GetComponent<Collider>()->SetEnabled(false); },
         false},
        {"collider disabled and enabled again",
         [](GameObject&, GameObject& cell) {
             cell.GetComponent<Collider>()->SetEnabled(false);
             cell.GetComponent<Collider>()->SetEnabled(true);
         },
         true},
        {"object inactive", [](GameObject&, GameObject& cell) { cell.SetActive(false); }, false},
        {"parent inactive", [](GameObject& board, GameObject&) { board.SetActive(false); }, false},
        {"object destroyed this frame", [](GameObject&, GameObject& cell) { Destroy(&cell); },
         false},
        {"parent destroyed this frame", [](GameObject& board, GameObject&) { Destroy(&board); },
         false},
        {"collider destroyed this frame",
         [](GameObject&, GameObject& cell) { Destroy(cell.GetComponent<Collider>()); }, false},
        {"object destroyed later", [](GameObject&, GameObject& cell) { Destroy(&cell, 1.0); },
         true},
    };
    // A new Engine for each case, so objects that were switched off or marked in one row cannot
    // reach the next.
    for (const Case& k : cases) {
        Engine e;
        GameObject* board = GameObject::Create("Board");
        GameObject* cell = MakeBox("Cell", {0, 0, 5}, Vector3::one(), 0, board);
        // No frame runs between the change and the queries: whatever is destroyed now must be
        // ignored at once, while an object due to go in one second is still found. The four
        // queries below have to agree on that.
        k.change(*board, *cell);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit), k.found) << k.what;
        EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), k.found ? 1u : 0u)
            << k.what;
        EXPECT_EQ(Physics::OverlapBox({0, 0, 5}, {1, 1, 1}).size(), k.found ? 1u : 0u) << k.what;
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1).size(), k.found ? 1u : 0u) << k.what;
    }
}

TEST(PhysicsTest, EveryChangeThatCouldAlterAQueryMovesTheChangeCount) {
    struct Case {
        const char* what;
        // `board` and `other` start without a collider. Only `cell` has one, so a change to
        // `board` matters just because the cell hangs under it.
        std::function<void(GameObject& board, GameObject& cell, GameObject& other)> change;
        bool counted;
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, GameObject&) {}, false},
        {"an object no query has looked at moves",
         [](GameObject&, GameObject&, GameObject& other) {
             other.transform().SetLocalPosition({3, 0, 0});
         },
         false},
        {"an object no query has looked at goes",
         [](GameObject&, GameObject&, GameObject& other) { Destroy(&other); }, false},
        {"the cell moves",
         [](GameObject&, GameObject& cell, GameObject&) {
             cell.transform().SetLocalPosition({0, 0, 6});
         },
         true},
        {"its parent turns",
         [](GameObject& board, GameObject&, GameObject&) {
             board.transform().SetLocalRotation(Quaternion::Euler({0, 30, 0}));
         },
         true},
        {"the collider is switched off",
         [](GameObject&, GameObject& cell, GameObject&) {
             cell.GetComponent<Collider>()->SetEnabled(false);
         },
         true},
        {"the parent goes inactive",
         [](GameObject& board, GameObject&, GameObject&) { board.SetActive(false); }, true},
        {"the parent is destroyed this frame",
         [](GameObject& board, GameObject&, GameObject&) { Destroy(&board); }, true},
        {"the cell changes parent",
         [](GameObject&, GameObject& cell, GameObject& other) {
             cell.transform().SetParent(&other.transform(), true);
         },
         true},
        {"the cell changes layer",
         [](GameObject&, GameObject& cell, GameObject&) { cell.SetLayer(4); }, true},
        {"a collider is added",
         [](GameObject&, GameObject&, GameObject& other) { other.AddComponent<SphereCollider>(); },
         true},
    };
    for (const Case& k : cases) {
        Engine e;
        GameObject* board = GameObject::Create("Board");
        GameObject* cell = MakeBox("Cell", {0, 0, 5}, Vector3::one(), 0, board);
        GameObject* other = GameObject::Create("Other");
        // The query comes first because the count answers for what queries have looked at; without
        // it, a later move of the cell would not have to be counted. It also proves that the cell
        // is found to begin with.
        ASSERT_EQ(Physics::OverlapBox({0, 0, 5}, {1, 1, 1}).size(), 1u);
        const std::uint64_t before = Physics::Changes(kAllLayers);
        k.change(*board, *cell, *other);
        // The test asks whether the count differs and not by how much, so one change may move it
        // by more than one.
        EXPECT_EQ(Physics::Changes(kAllLayers) != before, k.counted) << k.what;
    }
}

TEST(PhysicsTest, ChangesOnOneLayerLeaveTheCountOfTheOthersAlone) {
    Engine e;
    GameObject* held = MakeBox("Held", {0, 0, 0}, Vector3::one(), 5);
    MakeBox("Cell", {0, 0, 5}, Vector3::one(), 0);
    // Half extents of 9 take in both boxes, so both layers have been looked at before their counts
    // are read.
    ASSERT_EQ(Physics::OverlapBox({0, 0, 0}, {9, 9, 9}).size(), 2u);
    const std::uint64_t cells = Physics::Changes(1 << 0);
    const std::uint64_t held5 = Physics::Changes(1 << 5);
    // The held box moves while the cells stand still. If this moved the count for layer 0 too,
    // queries for cells would be worked out again whenever a held box is dragged.
    held->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(Physics::Changes(1 << 0), cells) << "a query for cells keeps its answer";
    EXPECT_NE(Physics::Changes(1 << 5), held5);
}

TEST(PhysicsTest, RaycastStopsAtMaxDistanceAndHonoursLayerMask) {
    Engine e;
    MakeBox("Near", {0, 0, 5});                     // front face at z = 4.5
    MakeBox("Far", {0, 0, 10}, Vector3::one(), 8);  // front face at z = 9.5
    struct Case {
        float maxDistance;
        int mask;
        const char* expected;  ///< null: no hit
        float distance;
    };
    // The limit is inclusive: 4.5 reaches the face at 4.5 and 4.4 does not. ~1 takes out layer 0,
    // so the ray passes through Near and meets Far at 9.5, which a limit of 9 no longer reaches. A
    // negative limit or an empty mask finds nothing.
    const Case cases[] = {
        {Physics::kInfinity, kAllLayers, "Near", 4.5f},
        {4.5f, kAllLayers, "Near", 4.5f},
        {4.4f, kAllLayers, nullptr, 0},
        {Physics::kInfinity, 1 << 8, "Far", 9.5f},
        {Physics::kInfinity, ~1, "Far", 9.5f},
        {9.f, 1 << 8, nullptr, 0},
        {Physics::kInfinity, 0, nullptr, 0},
        {-1.f, kAllLayers, nullptr, 0},
    };
    for (const Case& k : cases) {
        RaycastHit hit;
        hit.distance = 123;  // a miss must not leave a stale hit behind
        const bool found = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, k.maxDistance, k.mask);
        SCOPED_TRACE(std::string("max ") + std::to_string(k.maxDistance) + " mask " +
                     std::to_string(k.mask));
        ASSERT_EQ(found, k.expected != nullptr);
        if (!found) {
            // A miss clears the whole hit, including the 123 put in above, so a caller who ignores
            // the return value finds a null collider and not old data.
            EXPECT_EQ(hit.collider, nullptr);
            EXPECT_EQ(hit.gameObject(), nullptr);
            EXPECT_EQ(hit.distance, 0);
            continue;
        }
        EXPECT_EQ(hit.gameObject()->name(), k.expected);
        EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
        EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
        ExpectNear(hit.point, {0, 0, k.distance});
        ExpectNear(hit.normal, {0, 0, -1});
    }
}

TEST(PhysicsTest, RayAndSphereQueriesFollowABoxMovedResizedOrRecentredBetweenThem) {
    // The box a query worked out is kept for the next; every change since
    // must be seen, whichever query asks first.
    Engine e;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = MakeBox("Box", {0, 0, 5}, Vector3::one(), 0, parent);
    auto* box = go->GetComponent<BoxCollider>();
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // Returns -1 for a miss, a value no real hit can have, so that hits and misses fit in one
    // column of the table.
    auto distance = [&] {
        RaycastHit hit;
        return Physics::Raycast(ray, hit) ? hit.distance : -1.f;
    };
    auto touchesOrigin = [&] { return !Physics::OverlapSphere({0, 0, 0}, 1.f).empty(); };
    // Steps build on one another: each starts from the state the one before left behind, so their
    // order cannot be changed without new numbers.
    struct Step {
        const char* change;
        std::function<void()> apply;
        float distance;  ///< -1: no hit
        bool touchesOrigin;
    };
    // With the box at z = 3 and the parent at -1 the centre is at 2 and the face at 1.5; a depth
    // of 3 brings the face to 0.5, within the sphere's radius of 1. Scaling the parent by 2 along
    // z puts the centre at -1 + 3 * 2 = 5 with a half depth of 3, so the face is at 2.
    const Step steps[] = {
        {"as made", [] {}, 4.5f, false},
        {"moved",
         [&] {
             go->transform().SetLocalPosition({0, 0, 3});
         },
         2.5f, false},
        {"parent moved",
         [&] {
             parent->transform().SetLocalPosition({0, 0, -1});
         },
         1.5f, false},
        {"resized",
         [&] {
             box->size = {1, 1, 3};
         },
         0.5f, true},
        {"centre moved",
         [&] {
             box->center = {0, 5, 0};
         },
         -1.f, false},
        {"centre back", [&] { box->center = {}; }, 0.5f, true},
        {"parent scaled",
         [&] {
             parent->transform().SetLocalScale({1, 1, 2});
         },
         2.f, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        EXPECT_NEAR(distance(), step.distance, 1e-4f);
        EXPECT_EQ(touchesOrigin(), step.touchesOrigin);
        // Asked the other way round: the sphere first, then the ray.
        EXPECT_EQ(touchesOrigin(), step.touchesOrigin);
        EXPECT_NEAR(distance(), step.distance, 1e-4f);
    }
}

TEST(PhysicsTest, RaycastAllListsNearestFirstAndBreaksTiesByCreation) {
    Engine e;
    // Created before First but standing farthest away, so a list in plain creation order would
    // fail; creation may decide between TieA and TieB alone.
    GameObject* last = GameObject::Create("Last");
    GameObject* first = GameObject::Create("First");
    GameObject* tieA = GameObject::Create("TieA");
    GameObject* tieB = GameObject::Create("TieB");
    last->transform().SetPosition({0, 0, 9});
    first->transform().SetPosition({0, 0, 3});
    first->SetLayer(2);
    tieA->transform().SetPosition({0, 0, 6});
    tieB->transform().SetPosition({0, 0, 6});
    // TieB's collider is older than TieA's; the objects decide the order.
    for (GameObject* go : {tieB, tieA, last, first}) go->AddComponent<BoxCollider>();

    // A longer direction vector changes nothing: distances are world units.
    const Ray ray({0, 0, 0}, {0, 0, 5});
    const auto hits = Physics::RaycastAll(ray);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"First", "TieA", "TieB", "Last"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[3].distance, 8.5f, 1e-4f);
    // Holds only if the ray brought its direction down to length 1; with the length of 5 left in,
    // the point would lie five times too far out.
    ExpectNear(ray.GetPoint(hits[3].distance), hits[3].point);
    // A limit of 6 keeps both ties at 5.5 and drops Last at 8.5.
    EXPECT_EQ(Names(Physics::RaycastAll(ray, 6.f, kAllLayers)),
              (std::vector<std::string>{"First", "TieA", "TieB"}));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject(), first);
    // With First's layer masked out, the single cast must settle the tie the same way as the full
    // list and return TieA.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, ~(1 << 2)));
    EXPECT_EQ(hit.gameObject(), tieA);
}

TEST(PhysicsTest, RayFromInsideAColliderFindsWhatLiesBeyondIt) {
    // The drag ray starts at a marker inside the held stack and must find the
    // cell under it, not the stack itself.
    Engine e;
    MakeBox("Cell", {0, 0, 0}, {1, 0.2f, 1});
    GameObject* stack = MakeBox("Stack", {0, 1, 0});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.3f;

    RaycastHit hit;
    // The start (0, 1, 0) is the centre of both Stack and Ball, and neither may be reported. The
    // cell is 0.2 high, so its top is at 0.1 and the distance is 1 - 0.1 = 0.9.
    ASSERT_TRUE(Physics::Raycast(Ray(stack->transform().position(), {0, -1, 0}), hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "Cell");
    EXPECT_NEAR(hit.distance, 0.9f, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0});
}

TEST(PhysicsTest, RaycastReportsPointAndNormalOnTurnedBoxesAndScaledSpheres) {
    Engine e;
    GameObject* box = MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    box->transform().SetEulerAngles({0, 45, 0});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({10, 0, 0});
    ball->transform().SetLocalScale({1, 3, 2});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0, -5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.gameObject(), box);
    // Half the diagonal of the turned box is 2 * h, about 1.41. At x = 0.5 its front face lies at
    // z = 0.5 - 1.41 = -0.91, so the ray from z = -5 travels about 4.09, and the normal points
    // halfway between +x and -z.
    const float h = std::sqrt(0.5f);
    ExpectNear(hit.point, {0.5f, 0, 0.5f - 2 * h});
    ExpectNear(hit.normal, {h, 0, -h});
    EXPECT_NEAR(hit.distance, 5.5f - 2 * h, 1e-4f);

    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, -5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.gameObject(), ball);
    // The largest scale, 3, applies to the radius on every axis: 0.5 * 3 = 1.5, so the sphere
    // begins 3.5 from the start. Using the z scale of 2 would give 4.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(Ray({10, 0, -5}, {0, 0, -1}), hit)) << "pointing away";
}

TEST(PhysicsTest, TurnedHexBoardCellIsFoundByBoxQueryAndByCameraRayThroughItsScreenPoint) {
    Engine e;
    constexpr int kCellLayer = 9;
    GameObject* board = GameObject::Create("Board");
    board->transform().SetPosition({0.4f, 0, 1});
    board->transform().SetEulerAngles({0, 30, 0});
    // Flat-topped hexagons of circumradius 0.5, two rings around the centre.
    std::vector<GameObject*> cells;
    for (int q = -2; q <= 2; ++q) {
        // The limits keep q, r and -q - r between -2 and 2, which cuts the square of 25 pairs down
        // to a hexagon. The columns have 3, 4, 5, 4 and 3 cells, 19 in total.
        for (int r = std::max(-2, -q - 2); r <= std::min(2, -q + 2); ++r) {
            // Columns are 1.5 * 0.5 = 0.75 apart, rows sqrt(3) * 0.5, about 0.87, and each step in
            // q shifts the column by half a row. Boxes 0.6 wide therefore leave gaps between
            // neighbours.
            const Vector3 local{0.75f * q, 0, std::sqrt(3.f) * 0.5f * (r + q * 0.5f)};
            cells.push_back(MakeBox("Cell" + std::to_string(q) + "_" + std::to_string(r), local,
                                    {0.6f, 0.2f, 0.6f}, kCellLayer, board));
        }
    }
    ASSERT_EQ(cells.size(), 19u);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag(kMainCameraTag);
    eye->transform().SetPosition({0, 9, -7});
    eye->transform().LookAt({0, 0, 0});
    eye->AddComponent<Camera>();
    // Fetched through main() and not kept from AddComponent, so the tag set above has to work for
    // the test to go on.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);

    for (GameObject* cell : cells) {
        SCOPED_TRACE(cell->name());
        const Vector3 centre = cell->transform().position();
        // The query box stays aligned with the world while the cells are turned by 30 degrees.
        // Even so it is small enough to touch the cell in the middle and none of its neighbours.
        EXPECT_EQ(Physics::OverlapBox(centre, {0.2f, 0.5f, 0.2f}, 1 << kCellLayer),
                  std::vector<Collider*>{cell->GetComponent<Collider>()});

        // Raised by 0.1, half the cell's height, to aim at the middle of the top face. Aiming at
        // the centre would make the ray enter the top face nearer to the camera, away from the
        // point that was projected.
        const Vector3 screen = camera->WorldToScreenPoint(centre + Vector3{0, 0.1f, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}), hit,
                                     Physics::kInfinity, 1 << kCellLayer));
        EXPECT_EQ(hit.gameObject(), cell);
        EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << "the ray meets the cell's top face";
    }
}

}  // namespace
}  // namespace engine
