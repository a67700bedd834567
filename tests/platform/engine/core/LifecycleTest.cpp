/// @file LifecycleTest.cpp
/// Component lifecycle order, activation, and deferred destruction.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Prefab.h"

namespace engine {
namespace {

// Records component hooks as text and compares the sequence with the expected one. Recorder and
// Stepper write to the list that this pointer names, which the fixture sets before each test and
// clears after it. Most tests build a few objects, clear the list, make a change and step frames.
// That shows which effects come at once and which wait for a frame. Other tests check the world's
// lookups by type, tag and name, and its object counts, after the same kinds of change.
std::vector<std::string>* g_events = nullptr;

// Logs each hook as label.Hook. Update and LateUpdate can be muted through logUpdates, so that
// tests about activation aren't filled with one pair per frame.
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool logUpdates = true;

private:
    void Note(const char* hook) {
        // Hooks can still run after TearDown, when the engine goes down with the fixture, and by
        // then there is no list to write to.
        if (g_events) g_events->push_back(label_ + "." + hook);
    }
    std::string label_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // `events` is declared after `engine` and so is destroyed before it. With the pointer still
    // set, an OnDestroy called while the engine shuts down would write to a dead vector.
    void TearDown() override { g_events = nullptr; }
    Engine engine;
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // No frame has run yet: Awake and OnEnable come from AddComponent itself, while Start waits
    // for the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    events.clear();
    Destroy(go);
    EXPECT_TRUE(events.empty()) << "destroy waits for the end of the frame";
    engine.StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
        << "an object marked for destruction gets no more updates";
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    // The object is already inactive when the component arrives, so not even Awake runs, however
    // many frames pass.
    auto* r = go->AddComponent<Recorder>("a");
    r->logUpdates = false;
    engine.StepFrames(3);
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    engine.StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenOnceAndReenables) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    GameObject* offChild = GameObject::Create("Off", parent);
    // Switched off before its component is added, so that component never wakes; any "off" entry
    // below would mean the parent's switch reached it.
    offChild->SetActive(false);
    child->AddComponent<Recorder>("c")->logUpdates = false;
    offChild->AddComponent<Recorder>("off")->logUpdates = false;
    engine.StepFrames(1);
    events.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // No frame is stepped between the switches and this check, so both hooks must run inside
    // SetActive.
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}))
        << "a child switched off on its own stays untouched";
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsReparentingUnderDeepAncestors) {
    GameObject* off = GameObject::Create("Off");
    GameObject* middle = GameObject::Create("Middle", off);
    GameObject* on = GameObject::Create("On");
    GameObject* leaf = GameObject::Create("Leaf");
    GameObject* below = GameObject::Create("Below", leaf);
    off->SetActive(false);
    EXPECT_FALSE(middle->activeInHierarchy());

    // The chain is now Off, Middle, Leaf, Below. Only Off is switched off, three levels above
    // Below.
    leaf->transform().SetParent(&middle->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(below->activeInHierarchy()) << "a grandchild follows its new ancestors";
    off->SetActive(true);
    EXPECT_TRUE(below->activeInHierarchy());
    middle->SetActive(false);
    EXPECT_FALSE(below->activeInHierarchy());
    leaf->transform().SetParent(&on->transform());
    EXPECT_TRUE(below->activeInHierarchy()) << "moved out from under the inactive one";
    // Below's own switch goes off while it is still under an active parent; the later moves must
    // keep that apart from the state of its ancestors.
    below->SetActive(false);
    leaf->transform().SetParent(&middle->transform());
    middle->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(below->activeInHierarchy()) << "switched off on its own, it stays off";
    // Recounts from scratch, adding 1 for each active object, as a check on the number the world
    // reports.
    auto counted = [&] {
        size_t n = 0;
        for (const auto& o : engine.world().objects()) n += o->activeInHierarchy();
        return n;
    };
    EXPECT_EQ(engine.world().ActiveObjectCount(), counted());
    // Takes Leaf and Below along, since both are under Middle at this point; On and Off remain.
    Destroy(middle);
    engine.StepFrames(1);
    EXPECT_TRUE(off->activeInHierarchy());
    EXPECT_EQ(engine.world().ActiveObjectCount(), counted()) << "the count follows every change";
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    // Awake and OnEnable have already run in AddComponent, so disabling logs OnDisable at once.
    // Start is still due and is held back.
    r->SetEnabled(false);
    engine.StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    events.clear();
    r->SetEnabled(true);
    engine.StepFrames(1);
    // OnEnable runs a second time, but Awake doesn't, and the Start held back comes before the
    // first Update.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, StartsWaitingForASwitchKeepTheirQueueOrder) {
    // Queued, then switched off before their first frame: one component
    // itself, one through an inactive parent it is moved under.
    auto* a = GameObject::Create("A")->AddComponent<Recorder>("a");
    a->logUpdates = false;
    a->SetEnabled(false);
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>("b")->logUpdates = false;
    b->transform().SetParent(&parent->transform(), false);
    // Neither component can start in these frames, yet both must keep their places in the queue.
    engine.StepFrames(3);
    events.clear();
    GameObject::Create("C")->AddComponent<Recorder>("c")->logUpdates = false;
    // Woken in the opposite order to the queue: b before a. OnEnable follows the order of waking,
    // Start the order of queueing, which is a, b, c.
    parent->SetActive(true);
    a->SetEnabled(true);
    engine.StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "b.OnEnable", "a.OnEnable",
                                                "a.Start", "b.Start", "c.Start"}))
        << "woken starts run in the order they were queued, before later ones";
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTimeAndTakesChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    Ref<GameObject> parentRef = parent, childRef = child;
    Destroy(parent, 0.5);
    // 0.45 seconds is just short of the 0.5 delay, and the next 0.1 brings the total to 0.55, past
    // it.
    engine.Advance(0.45);
    EXPECT_TRUE(parentRef);
    engine.Advance(0.1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.world().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    r->logUpdates = false;
    Ref<Recorder> ref = r;
    Destroy(r);
    // The component is still in memory here; lookups skip it as soon as it is marked, and the Ref
    // goes null once the frame has ended.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "pending destroy hides the component";
    engine.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->components().size(), 0u);
    EXPECT_EQ(events.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, RefsStayNullWhileNewerObjectsTakeTheMemoryOfTheDestroyed) {
    struct Big : Component {
        // The payload makes this component much larger than a bare one, so the objects freed below
        // differ in size.
        char payload[300] = {};
    };
    std::vector<Ref<GameObject>> gone;
    std::vector<Ref<Component>> goneParts;
    // Refs from earlier rounds are kept, so those of the first round are checked again after a
    // hundred newer objects have come and gone.
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 50; ++i) {
            GameObject* o = GameObject::Create("O" + std::to_string(i));
            Component* part = i % 2 ? static_cast<Component*>(o->AddComponent<Big>())
                                    : o->AddComponent<Recorder>("r");
            gone.emplace_back(o);
            Ref<Component> copy = part;  // a copy taken and dropped again
            goneParts.push_back(copy);
            made.push_back(o);
        }
        for (size_t i = 0; i < made.size(); ++i) {
            // This round's refs are the last ones in the list. In the second round the list holds
            // 100 and `made` 50, so i = 0 reads entry 50.
            EXPECT_EQ(gone[gone.size() - made.size() + i].get(), made[i]);
            Destroy(made[i]);
        }
        engine.StepFrames(1);
        // Walks the refs of every round so far, 50, 100 and then 150. An old ref that came to life
        // with a newer object in its memory would fail here.
        for (const auto& ref : gone) EXPECT_FALSE(ref);
        for (const auto& ref : goneParts) EXPECT_FALSE(ref);
    }
    Ref<GameObject> moved = GameObject::Create("Kept");
    Ref<GameObject> copy = moved;
    // After the move only `taken` and `copy` are read; both must still refer to the object.
    Ref<GameObject> taken = std::move(moved);
    EXPECT_EQ(taken, copy);
    copy = taken;
    EXPECT_EQ(copy->name(), "Kept");
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAfterTheWholeTreeExists) {
    struct Looker : Component {
        // Stays at -1 if Awake never runs, which differs from running with no children present.
        int childrenSeen = -1;
        void Awake() override { childrenSeen = gameObject().childCount(); }
    };
    Prefab prefab{"Stack", [](GameObject& root) {
                      // The component is added before the tiles exist. Were Awake run at once, as
                      // in a plain AddComponent on an active object, it would see 0 children
                      // instead of 2.
                      root.AddComponent<Looker>();
                      GameObject::Create("Tile0", &root);
                      GameObject::Create("Tile1", &root);
                  }};
    GameObject* a = Instantiate(prefab, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(a->GetComponent<Looker>()->childrenSeen, 2);
    EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
    GameObject* b = Instantiate(prefab);
    EXPECT_NE(a, b);
    // Looks the tile up by its parent to show that the second instance has children of its own.
    EXPECT_EQ(b->FindChild("Tile1")->parent(), b);
}

TEST_F(LifecycleTest, FindsByTypeTagAndNameInCreationOrder) {
    struct Marker : Component {};
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    for (GameObject* o : {a, b, c}) o->SetTag("TileHolder");
    auto* ma = a->AddComponent<Marker>();
    auto* mc = c->AddComponent<Marker>();
    // The marker on C is disabled and its object inactive as well; the last check of this test
    // tells the two apart.
    mc->SetEnabled(false);
    c->SetActive(false);
    World& w = engine.world();
    EXPECT_EQ(w.FindObjectsOfType<Marker>(), (std::vector<Marker*>{ma}));
    EXPECT_EQ(w.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{ma, mc}));
    EXPECT_EQ(w.FindGameObjectsWithTag("TileHolder"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(w.Find("B"), b);
    EXPECT_EQ(w.Find("C"), nullptr) << "inactive objects are not found by name";

    // The world keeps these lists once asked: later changes must show in
    // them just as a fresh walk of every object would find them.
    auto* mb2 = b->AddComponent<Marker>();
    // The numbers in the names run against the order of adding: mb2 comes first on B, so it also
    // comes first in the list.
    auto* mb1 = b->AddComponent<Marker>();
    // Added last of all, yet it must be listed before B's markers, because A was created before B.
    auto* ma2 = a->AddComponent<Marker>();
    EXPECT_EQ(w.FindObjectsOfType<Marker>(), (std::vector<Marker*>{ma, ma2, mb2, mb1}))
        << "by object, then by component, however late they were added";
    EXPECT_EQ(w.FindObjectOfType<Marker>(), ma);
    Destroy(ma);
    EXPECT_EQ(w.FindObjectOfType<Marker>(), ma2) << "a component being destroyed is passed by";
    Destroy(b);
    engine.StepFrames(1);
    // A lost its first marker and B is gone with both of its own; `true` also lists mc on the
    // inactive C.
    EXPECT_EQ(w.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{ma2, mc}));
    GameObject* d = GameObject::Create("D");
    auto* md = d->AddComponent<Marker>();
    c->SetActive(true);
    // mc is still disabled but its object is active again, and it is listed: the default search
    // leaves out inactive objects, not disabled components.
    EXPECT_EQ(w.FindObjectsOfType<Marker>(), (std::vector<Marker*>{ma2, mc, md}));
}

TEST_F(LifecycleTest, ANamesListStaysThatNamesListWhileTheNameListCountStands) {
    World& w = engine.world();
    // The counter is static and can hold any value here, so the test compares it only with earlier
    // readings.
    std::uint64_t seen = World::NameListChanges();
    GameObject* a = GameObject::Create("Panel");
    EXPECT_NE(World::NameListChanges(), seen) << "the name's first object";
    seen = World::NameListChanges();
    // Keeps a pointer to the list itself. It may be used for as long as the counter stands still,
    // which the next steps rely on.
    const std::vector<GameObject*>* panels = &w.ObjectsNamed("Panel");
    GameObject* b = GameObject::Create("Panel");
    // The second Panel exists before the first goes, so the name never runs out of objects and the
    // counter must not move.
    Destroy(a);
    engine.StepFrames(1);
    EXPECT_EQ(World::NameListChanges(), seen) << "more and fewer objects of a name";
    EXPECT_EQ(*panels, (std::vector<GameObject*>{b}));
    EXPECT_EQ(panels, &w.ObjectsNamed("Panel"));
    // Leaves the name without any object, which is a change the counter has to show; the list must
    // be fetched afresh afterwards.
    b->SetName("Other");
    EXPECT_NE(World::NameListChanges(), seen) << "its last object renamed";
    seen = World::NameListChanges();
    EXPECT_TRUE(w.ObjectsNamed("Panel").empty());
    Destroy(b);
    engine.StepFrames(1);
    EXPECT_NE(World::NameListChanges(), seen) << "its last object destroyed";
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // Adds the component once only, in the middle of an Update pass.
            if (!spawned) spawned = gameObject().AddComponent<Recorder>("late");
        }
        Recorder* spawned = nullptr;
    };
    GameObject::Create("A")->AddComponent<Spawner>();
    engine.StepFrames(1);
    // Awake and OnEnable run inside AddComponent, but the newcomer gets neither Start nor an
    // update in the frame that created it.
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    engine.StepFrames(1);
    EXPECT_EQ(events[2], "late.Start");
}

/// Logs its Update and LateUpdate, and runs `onUpdate` once, from its next Update.
class Stepper : public Component {
public:
    explicit Stepper(std::string label) : label_(std::move(label)) {}
    void Update() override {
        if (g_events) g_events->push_back(label_);
        // Swapping the function out first empties the member, so it runs once, and the code being
        // run doesn't sit inside a component that it may destroy.
        if (onUpdate) std::exchange(onUpdate, {})();  // may destroy this component
    }
    void LateUpdate() override {
        // The apostrophe marks LateUpdate, so "a b a' b'" reads as one full Update pass followed
        // by one LateUpdate pass.
        if (g_events) g_events->push_back(label_ + "'");
    }
    std::function<void()> onUpdate;

private:
    std::string label_;
};

/// Objects A, B, C and C's child D, each with a started Stepper, plus E,
/// created last and inactive, whose Stepper has never woken.
struct PassWorld {
    GameObject *a, *b, *c, *d, *e;
    Stepper *sa, *sb, *sc, *sd, *se;
    PassWorld() {
        // The objects are created in the order in which the passes visit them, and the expected
        // strings below depend on it.
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        c = GameObject::Create("C");
        d = GameObject::Create("D", c);
        e = GameObject::Create("E");
        // Done before its Stepper is added, so Awake and Start are both still to come when a case
        // activates E.
        e->SetActive(false);
        sa = a->AddComponent<Stepper>("a");
        sb = b->AddComponent<Stepper>("b");
        sc = c->AddComponent<Stepper>("c");
        sd = d->AddComponent<Stepper>("d");
        se = e->AddComponent<Stepper>("e");
    }
    // Off and on within one call leaves the component enabled as before, but takes it out of the
    // running pass and puts it back.
    static void OffAndOn(Component& c) {
        c.SetEnabled(false);
        c.SetEnabled(true);
    }
};

std::string Joined(const std::vector<std::string>& events) {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
}

TEST_F(LifecycleTest, SwitchesMadeDuringAPassTakeEffectFromTheNextVisit) {
    struct Case {
        const char* what;
        std::function<void(PassWorld&)> before;  ///< between the frames, or null
        std::function<void(PassWorld&)> act;     ///< installs the mid-pass change
        const char* frame;                       ///< the frame the change is made in
        const char* next;                        ///< the frame after it
    };
    // In the first case a runs, switches b off, and b is missing at once: "a c d a' c' d'".
    // Switching on works the same way: a component still ahead in the pass gets its turn, while
    // one already passed waits for the next pass. That may be LateUpdate of the same frame, as b'
    // shows in the third case.
    const Case cases[] = {
        {"a switches a later object off", nullptr,
         [](PassWorld& w) { w.sa->onUpdate = [&w] { w.b->SetActive(false); }; }, "a c d a' c' d'",
         "a c d a' c' d'"},
        {"a switches a later object on", [](PassWorld& w) { w.b->SetActive(false); },
         [](PassWorld& w) { w.sa->onUpdate = [&w] { w.b->SetActive(true); }; },
         "a b c d a' b' c' d'", "a b c d a' b' c' d'"},
        {"c switches an earlier object on: its turn has passed",
         [](PassWorld& w) { w.b->SetActive(false); },
         [](PassWorld& w) { w.sc->onUpdate = [&w] { w.b->SetActive(true); }; }, "a c d a' b' c' d'",
         "a b c d a' b' c' d'"},
        {"c switches itself off and an earlier one on", [](PassWorld& w) { w.b->SetActive(false); },
         [](PassWorld& w) {
             // Each pass looks at the state afresh: c has had its Update but gets no LateUpdate,
             // while b missed Update and does get its LateUpdate.
             w.sc->onUpdate = [&w] {
                 w.sc->SetEnabled(false);
                 w.b->SetActive(true);
             };
         },
         "a c d a' b' d'", "a b d a' b' d'"},
        {"b switches itself off and on again: once a pass", nullptr,
         [](PassWorld& w) { w.sb->onUpdate = [&w] { PassWorld::OffAndOn(*w.sb); }; },
         "a b c d a' b' c' d'", "a b c d a' b' c' d'"},
        {"a switches a later component off and on again", nullptr,
         [](PassWorld& w) { w.sa->onUpdate = [&w] { PassWorld::OffAndOn(*w.sc); }; },
         "a b c d a' b' c' d'", "a b c d a' b' c' d'"},
        {"a destroys a later component", nullptr,
         [](PassWorld& w) { w.sa->onUpdate = [&w] { Destroy(w.sc); }; }, "a b d a' b' d'",
         "a b d a' b' d'"},
        {"a destroys a later object: its child runs until the end of the frame", nullptr,
         [](PassWorld& w) { w.sa->onUpdate = [&w] { Destroy(w.c); }; }, "a b d a' b' d'",
         "a b a' b'"},
        {"a switches a parent off", nullptr,
         [](PassWorld& w) { w.sa->onUpdate = [&w] { w.c->SetActive(false); }; }, "a b a' b'",
         "a b a' b'"},
        {"a moves a later object under an inactive parent",
         [](PassWorld& w) { w.e->SetActive(false); },
         [](PassWorld& w) {
             // B's own switch stays on; the inactive parent E alone takes it out of the rest of
             // this frame and the next.
             w.sa->onUpdate = [&w] { w.b->transform().SetParent(&w.e->transform()); };
         },
         "a c d a' c' d'", "a c d a' c' d'"},
        {"a wakes an object never started: it starts next frame", nullptr,
         [](PassWorld& w) { w.sa->onUpdate = [&w] { w.e->SetActive(true); }; },
         "a b c d a' b' c' d'", "a b c d e a' b' c' d' e'"},
        {"d switches its parent off and on again", nullptr,
         [](PassWorld& w) {
             // The switch runs from inside d's own Update and takes d and c off and on with it.
             // Both have had their turn in this pass and must not get a second.
             w.sd->onUpdate = [&w] {
                 w.c->SetActive(false);
                 w.c->SetActive(true);
             };
         },
         "a b c d a' b' c' d'", "a b c d a' b' c' d'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new engine and a new set of objects for each case, so that no change carries over to
        // the next.
        Engine local;
        PassWorld w;
        // Gets the Starts out of the way, so the frames compared below differ only through the
        // change being tested.
        local.StepFrames(1);
        // Runs after that first frame, so a component switched off here has already started and
        // needs only to be switched on again.
        if (k.before) k.before(w);
        k.act(w);
        events.clear();
        local.StepFrames(1);
        EXPECT_EQ(Joined(events), k.frame);
        events.clear();
        local.StepFrames(1);
        // onUpdate has emptied itself by now, so this frame shows the lasting effect of the change
        // without a repeat of it.
        EXPECT_EQ(Joined(events), k.next);
    }
}

TEST_F(LifecycleTest, ASceneLoadedDuringAPassEndsItsUpdates) {
    engine.scenes().Register("Next", 1,
                             [] { GameObject::Create("N")->AddComponent<Stepper>("n"); });
    PassWorld w;
    engine.StepFrames(1);
    // Runs in the middle of the Update pass, when c and d have not had their turn yet.
    w.sb->onUpdate = [this] { engine.scenes().LoadSceneImmediate("Next"); };
    events.clear();
    engine.StepFrames(1);
    // Neither the updates of c and d nor any LateUpdate follows, not even for a and b, which had
    // already run.
    EXPECT_EQ(Joined(events), "a b") << "the new scene's components start next frame";
    events.clear();
    engine.StepFrames(1);
    EXPECT_EQ(Joined(events), "n n'");
}

TEST_F(LifecycleTest, TagQueriesFollowRetagsInCreationOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    GameObject* d = GameObject::Create("D");
    World& w = engine.world();
    // Tagged out of creation order, c before a, to tell the two orders apart in the result.
    c->SetTag("Ground");
    a->SetTag("Ground");
    d->SetTag("Ground");
    // The second tag replaces the first, so d must leave the Ground list.
    d->SetTag("Other");
    b->SetTag("Ground");
    b->SetActive(false);
    EXPECT_EQ(w.FindGameObjectsWithTag("Ground"), (std::vector<GameObject*>{a, c}))
        << "in creation order, whatever the order of tagging; inactive ones skipped";
    EXPECT_EQ(w.FindWithTag("Ground"), a);
    EXPECT_EQ(w.FindGameObjectsWithTag("Other"), (std::vector<GameObject*>{d}));
    a->SetTag(kUntagged);
    EXPECT_EQ(w.FindWithTag("Ground"), c);
    EXPECT_EQ(w.FindWithTag(kUntagged), a);
    Destroy(c);
    // c is skipped as soon as it is marked, and b carries the tag but is inactive, so nothing is
    // left to find.
    EXPECT_EQ(w.FindWithTag("Ground"), nullptr) << "going at the end of the frame";
    engine.StepFrames(1);
    EXPECT_EQ(w.FindWithTag("Ground"), nullptr);
    b->SetActive(true);
    EXPECT_EQ(w.FindWithTag("Ground"), b);
    ASSERT_EQ(w.ObjectCount(), 3u);
    // a, b and d remain after c is destroyed, so index 1 is b.
    EXPECT_EQ(w.objects()[1].get(), b) << "those left keep their order";
    w.DestroySceneObjects();
    // No frame is stepped in between: the tag lookups must come up empty straight after the call.
    EXPECT_EQ(w.FindWithTag("Other"), nullptr);
    EXPECT_TRUE(w.FindGameObjectsWithTag("Ground").empty());
}

TEST_F(LifecycleTest, DestroyingAnObjectAndItsParentInOneFrameEndsEachOnceInOrder) {
    GameObject* p = GameObject::Create("P");
    GameObject* c1 = GameObject::Create("C1", p);
    GameObject* g = GameObject::Create("G", c1);
    GameObject* c2 = GameObject::Create("C2", p);
    GameObject* keep = GameObject::Create("Keep");
    for (auto [o, label] : {std::pair{p, "p"}, {c1, "c1"}, {g, "g"}, {c2, "c2"}, {keep, "k"}})
        o->AddComponent<Recorder>(label)->logUpdates = false;
    engine.StepFrames(1);
    events.clear();
    // The child is marked before its parent, so its subtree, C1 and G, ends first. The parent's
    // turn then covers P and C2, and must not end C1 or G again although they were below it.
    Destroy(c1);
    Destroy(p);
    engine.StepFrames(1);
    // Each object finishes both hooks before the next begins, and a parent comes before its
    // children.
    EXPECT_EQ(Joined(events),
              "c1.OnDisable c1.OnDestroy g.OnDisable g.OnDestroy p.OnDisable p.OnDestroy "
              "c2.OnDisable c2.OnDestroy");
    EXPECT_EQ(engine.world().ObjectCount(), 1u);
    EXPECT_EQ(engine.world().objects()[0].get(), keep);
}

}  // namespace
}  // namespace engine
