/// @file InputTest.cpp
/// Pointer delivery to world colliders and widgets, key and pointer polling,
/// and input scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

/// Writes "<object>.<hook>" for every pointer hook it receives.
class PointerLog : public Component {
public:
    // Logs built on the same list write into one sequence, which lets a test compare the order of
    // hooks across objects.
    explicit PointerLog(Events& events) : events_(events) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerDrag(const PointerEventData& e) override {
        Note("drag");
        // The text entries carry no positions, so the latest event is kept for tests that check
        // delta, screen position and press position.
        lastDrag = e;
    }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    PointerEventData lastDrag;

private:
    void Note(const char* hook) { events_.push_back(gameObject().name() + "." + hook); }
    Events& events_;
};

/// Takes clicks through the class it comes from.
class InheritedClick final : public PointerLog {
public:
    using PointerLog::PointerLog;
};

/// Hears the press and the release, and takes no clicks.
class PressOnly final : public Component {
public:
    // Entries carry no object name, which tells them apart from PointerLog's when both components
    // sit on one object.
    explicit PressOnly(Events& events) : events_(events) {}
    void OnPointerDown(const PointerEventData&) override { events_.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events_.push_back("up"); }

private:
    Events& events_;
};

// The default screen is the 1080 x 1920 reference, so screen pixels and
// canvas units coincide. The camera looks down +z at two unit boxes: "Box"
// in the middle of the screen, "Other" to its right.
constexpr Vector2 kOnBox{540, 960};
constexpr Vector2 kOnOther{880, 960};
constexpr Vector2 kOnNothing{100, 100};

// Sets up a camera and two boxes whose hooks write into one shared list. Tests inject events,
// which take effect only when a frame is stepped, and then compare the list as a whole, so a
// missing, extra or misplaced hook fails the test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag(kMainCameraTag);
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        box = MakeBox("Box", {0, 0, 0});
        other = MakeBox("Other", {2.5f, 0, 0});
        // Trial presses show that the camera and the boxes line up with the pixel constants, so a
        // later failure points at event delivery and not at the set-up.
        ASSERT_EQ(PressedAt(kOnBox), box);
        ASSERT_EQ(PressedAt(kOnOther), other);
    }

    GameObject* MakeBox(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        // Box reaches x = 1 and Other, centred on 2.5, starts at 1.5, so the two colliders do not
        // overlap.
        go->AddComponent<BoxCollider>()->size = {2, 2, 2};
        go->AddComponent<PointerLog>(events);
        return go;
    }

    /// What a press at `at` lands on (pressed and released again).
    GameObject* PressedAt(Vector2 at) {
        input.InjectPointerDown(at);
        engine.StepFrames(1);
        // Read between the two frames, while the pointer is still down. It is null when the press
        // landed on nothing.
        GameObject* pressed = input.pressedObject();
        input.InjectPointerUp(at);
        engine.StepFrames(1);
        // Empties the whole list, including entries made before the call, so a test starts
        // counting afresh after a trial press.
        events.clear();
        return pressed;
    }

    // Builds a canvas holding one image stretched over all of it, so a press on the canvas meets
    // the widget before the boxes behind it. The canvas is the returned object's parent, and that
    // is where tests attach a CanvasGroup.
    GameObject* MakeOverlay(const char* name) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* overlay = GameObject::Create(name, canvas);
        RectTransform::Of(*overlay).StretchToParent();
        overlay->AddComponent<Image>();
        overlay->AddComponent<PointerLog>(events);
        return overlay;
    }

    Engine engine;
    // Bound to a part of the engine, so it has to be declared after it: members are initialised in
    // the order of their declaration.
    Input& input = engine.input();
    Events events;
    GameObject* box = nullptr;
    GameObject* other = nullptr;
};

TEST_F(InputTest, PressDragReleaseReachTheColliderUnderThePointer) {
    input.InjectPointerDown(kOnBox);
    engine.StepFrames(1);
    EXPECT_EQ(events, (Events{"Box.down"})) << "no drag on the frame of the press";
    engine.StepFrames(3);
    EXPECT_EQ(events, (Events{"Box.down", "Box.drag", "Box.drag", "Box.drag"}))
        << "a held pointer drags every frame, moving or not";
    EXPECT_EQ(box->GetComponent<PointerLog>()->lastDrag.delta, Vector2{});

    input.InjectPointerMove({600, 900});
    engine.StepFrames(1);
    EXPECT_EQ(box->GetComponent<PointerLog>()->lastDrag.screenPosition, (Vector2{600, 900}));
    // Going from (540, 960) to (600, 900) gives (60, -60). The press position below stays where
    // the press began.
    EXPECT_EQ(box->GetComponent<PointerLog>()->lastDrag.delta, (Vector2{60, -60}));
    EXPECT_EQ(box->GetComponent<PointerLog>()->lastDrag.pressPosition, kOnBox);

    events.clear();
    // The pointer last stood at (600, 900). This release brings it back to the middle of Box,
    // which is why a click follows.
    input.InjectPointerUp(kOnBox);
    engine.StepFrames(2);
    EXPECT_EQ(events, (Events{"Box.drag", "Box.up", "Box.click"}))
        << "the move to the release point is dragged first; nothing after the release";
}

TEST_F(InputTest, ClickOnlyWhenReleasedOverThePressedObject) {
    struct Case {
        Vector2 release;
        Events expected;
    };
    // Press and release fall in one frame. Without movement there is no drag entry; a release
    // elsewhere adds one drag. The drag and the release still go to Box even when the pointer is
    // over Other, which hears nothing.
    const Case cases[] = {
        {kOnBox, {"Box.down", "Box.up", "Box.click"}},
        {kOnOther, {"Box.down", "Box.drag", "Box.up"}},
        {kOnNothing, {"Box.down", "Box.drag", "Box.up"}},
    };
    for (const Case& c : cases) {
        events.clear();
        input.InjectPointerDown(kOnBox);
        input.InjectPointerUp(c.release);
        engine.StepFrames(1);
        EXPECT_EQ(events, c.expected) << "release at " << c.release.x;
    }
}

TEST_F(InputTest, ClicksReachEveryClassThatTakesThemHoweverItGotTheHook) {
    GameObject* plain = GameObject::Create("Plain");
    plain->transform().SetPosition({-2.5f, 0, 0});
    auto* collider = plain->AddComponent<BoxCollider>();
    collider->size = {2, 2, 2};
    auto* press = plain->AddComponent<PressOnly>(events);
    // Neither component is expected to report a click handler. PressOnly overrides only the press
    // and release hooks, so the press and release below must produce no click entry.
    EXPECT_FALSE(collider->handlesPointerClick());
    EXPECT_FALSE(press->handlesPointerClick());
    // Plain stands at x = -2.5, the mirror image of Other at 2.5. Other's pixel is 340 right of
    // the middle, so this one is 340 left of it: 540 - 340 = 200.
    constexpr Vector2 kOnPlain{200, 960};
    input.InjectPointerDown(kOnPlain);
    input.InjectPointerUp(kOnPlain);
    engine.StepFrames(1);
    EXPECT_EQ(events, (Events{"down", "up"}));

    events.clear();
    // InheritedClick declares no hook of its own. Its OnPointerClick comes from PointerLog, so the
    // answer must take inherited overrides into account.
    EXPECT_TRUE(plain->AddComponent<InheritedClick>(events)->handlesPointerClick());
    input.InjectPointerDown(kOnPlain);
    input.InjectPointerUp(kOnPlain);
    engine.StepFrames(1);
    // Each hook reaches both components, in the order they were added, before the next hook
    // begins. The click goes only to the one that takes it.
    EXPECT_EQ(events, (Events{"down", "Plain.down", "up", "Plain.up", "Plain.click"}));
}

TEST_F(InputTest, PressOnInactiveOrIgnoredObjectsFallsThrough) {
    other->SetLayer(Input::kIgnoreRaycastLayer);
    // Nothing stands behind the box, so a press that passes it ends up with no pressed object.
    EXPECT_EQ(PressedAt(kOnOther), nullptr);
    box->SetActive(false);
    EXPECT_EQ(PressedAt(kOnBox), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, WidgetOverTheWorldSwallowsThePress) {
    GameObject* overlay = MakeOverlay("Overlay");
    // Moving is enough here: IsPointerOverUI goes by where the pointer is and needs no press.
    input.InjectPointerMove(kOnBox);
    engine.StepFrames(1);
    EXPECT_TRUE(input.IsPointerOverUI());

    input.InjectPointerDown(kOnBox);
    input.InjectPointerUp(kOnBox);
    engine.StepFrames(1);
    EXPECT_EQ(events, (Events{"Overlay.down", "Overlay.up", "Overlay.click"}));
    EXPECT_TRUE(input.GetPointerDown()) << "polling still sees a press the UI took";

    // An overlay that does not block raycasts lets the press reach the box.
    events.clear();
    overlay->parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Asked without stepping a frame in between, so the answer must follow the group's present
    // setting and not one remembered from the last frame.
    EXPECT_FALSE(input.IsPointerOverUI());
    EXPECT_EQ(PressedAt(kOnBox), box);
    overlay->GetComponent<Image>()->raycastTarget = false;
    // Blocking is switched back on so that the image's raycastTarget is the only thing left that
    // can let the press through.
    overlay->parent()->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(PressedAt(kOnBox), box) << "raycastTarget off lets it through too";
}

TEST_F(InputTest, DisabledButtonStillShieldsTheWorldButDoesNotClick) {
    GameObject* overlay = MakeOverlay("Button");
    auto* button = overlay->AddComponent<Button>();
    button->interactable = false;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The widget still takes the press while it is not interactable, which keeps it from Box; only
    // onClick is held back.
    EXPECT_EQ(PressedAt(kOnBox), overlay);
    EXPECT_EQ(clicks, 0);
    // The same press and release are repeated with this one flag changed, so the count going from
    // 0 to 1 is due to it alone.
    button->interactable = true;
    EXPECT_EQ(PressedAt(kOnBox), overlay);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, PressReachesTheWidgetNotTheLabelOnTopOfIt) {
    GameObject* overlay = MakeOverlay("Button");
    int clicks = 0;
    overlay->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GameObject* label = GameObject::Create("Label", overlay);
    label->AddComponent<Image>();  // fills its parent, drawn on top

    input.InjectPointerDown(kOnBox);
    engine.StepFrames(1);
    // The label is the topmost image but has no component that hears the pointer, so the press
    // lands on its parent, which has.
    EXPECT_EQ(input.pressedObject(), overlay);
    EXPECT_TRUE(overlay->GetComponent<Button>()->pressed());
    input.InjectPointerUp(kOnBox);
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(overlay->GetComponent<Button>()->pressed());
}

TEST_F(InputTest, PointerAndKeyEdgesLastExactlyOneFrame) {
    input.InjectPointerDown(kOnNothing);
    input.InjectKeyDown(Key::P);
    engine.StepFrames(1);
    // GetPointerDown and GetKeyDown mark the change and hold for the frame that handles the press.
    // GetPointer and GetKey report the state and stay true until the release.
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_TRUE(input.GetKeyDown(Key::P));
    EXPECT_TRUE(input.GetKey(Key::P));
    EXPECT_FALSE(input.GetKeyDown(Key::Q));

    input.InjectKeyDown(Key::P);  // auto-repeat
    engine.StepFrames(1);
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_FALSE(input.GetKeyDown(Key::P)) << "a repeat of a held key is not a new press";
    EXPECT_TRUE(input.GetKey(Key::P));

    input.InjectPointerUp(kOnNothing);
    input.InjectKeyUp(Key::P);
    engine.StepFrames(1);
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    EXPECT_TRUE(input.GetKeyUp(Key::P));
    EXPECT_FALSE(input.GetKey(Key::P));
    engine.StepFrames(1);
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_FALSE(input.GetKeyUp(Key::P));

    // The release is held over to the following frame, so code that polls GetKey sees the key down
    // for one whole frame.
    input.InjectKeyTap(Key::Escape);
    engine.StepFrames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    engine.StepFrames(1);
    EXPECT_TRUE(input.GetKeyUp(Key::Escape)) << "a tap releases on the next frame";
    EXPECT_FALSE(input.GetKey(Key::Escape));
}

TEST_F(InputTest, EventsInOneFrameApplyInOrder) {
    input.InjectPointerDown(kOnBox);
    input.InjectPointerUp(kOnBox);
    input.InjectPointerDown(kOnOther);
    engine.StepFrames(1);
    EXPECT_EQ(events, (Events{"Box.down", "Box.up", "Box.click", "Other.down"}));
    // Both edges stay set when a frame holds a press and a release, whatever their order.
    // GetPointer reports the state after the last event, here the press on Other.
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_TRUE(input.GetPointer());

    events.clear();
    // The new press lies elsewhere, so Other first gets a drag to that point and then its release,
    // and only after that does Box get its press.
    input.InjectPointerDown(kOnBox);  // a second press without a release
    engine.StepFrames(1);
    EXPECT_EQ(events, (Events{"Other.drag", "Other.up", "Box.down"}))
        << "the earlier press is released without a click";
}

TEST_F(InputTest, ScriptReplaysEventsWhenGameTimeReachesThem) {
    auto parsed = ParseInputScript(
        "# tap the box, then the pause key\n"
        "0.5 down 540 960\n"
        "0.75   move 560 940   # drift\n"
        "1.0 up 540 960\n"
        "1.0 key p\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error->ToString();
    ASSERT_EQ(parsed.script->events.size(), 4u);
    EXPECT_EQ(parsed.script->events[1].line, 3);
    EXPECT_EQ(parsed.script->events[3].key, Key::P);

    engine.Advance(1.0);  // the script counts from when it starts playing
    input.PlayScript(*parsed.script);
    // Stops one frame of 1/60 second short of the event at 0.5, so the single step below is the
    // one that reaches it.
    engine.Advance(0.5 - 1.0 / 60);
    EXPECT_TRUE(events.empty());
    engine.StepFrames(1);
    EXPECT_EQ(events, (Events{"Box.down"}));
    // Again ends one frame early, now before 1.0. The move at 0.75 has been played by then, but
    // the release and the key have not.
    engine.Advance(0.5 - 1.0 / 60);
    EXPECT_FALSE(input.GetKeyDown(Key::P));
    engine.StepFrames(1);
    // The frames in which the pointer was held have added drag entries, so only the last entry is
    // compared.
    EXPECT_EQ(events.back(), "Box.click");
    EXPECT_TRUE(input.GetKeyDown(Key::P));
    // The script counts as finished once its last event has been played.
    EXPECT_FALSE(input.scriptPlaying());
}

TEST(InputScriptTest, PositionsAreCanvasUnitsUnlessTheScriptNamesItsScreen) {
    struct Case {
        const char* text;
        Vector2 canvas;  ///< where the script's one press lands on the canvas
    };
    // A 540 x 960 screen is half the 1080 x 1920 canvas, so (270, 480) doubles to (540, 960). At
    // 1280 x 960 the height sets the scale, 1920 / 960 = 2, and the screen's middle column, 640,
    // falls on the canvas's middle, 540.
    const Case cases[] = {
        {"0 down 270 480", {270, 480}},
        {"screen 540 960\n0 down 270 480", {540, 960}},
        {"# tilecairn autoplay seed 36, window 540x960, times in game seconds\n0 down 270 480",
         {540, 960}},
        // A wider screen letterboxes the canvas: its bars are outside it.
        {"screen 1280 960\n0 down 640 0", {540, 0}},
        // Only the bot's own header names a window; other comments do not.
        {"# a window 540x960\n0 down 270 480", {270, 480}},
    };
    for (const Case& c : cases) {
        const auto r = ParseInputScript(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        ASSERT_EQ(r.script->events.size(), 1u);
        EXPECT_NEAR(r.script->events[0].position.x, c.canvas.x, 1e-3) << c.text;
        EXPECT_NEAR(r.script->events[0].position.y, c.canvas.y, 1e-3) << c.text;
    }
}

TEST_F(InputTest, AScriptPressesTheSamePlaceOnEveryScreenSize) {
    // The other box, off the middle: on the default screen canvas units are pixels.
    const std::string at = std::to_string(kOnOther.x) + " " + std::to_string(kOnOther.y);
    // No screen is named, so the numbers are canvas units. Both events are due at time 0 and fall
    // in the same frame, which is why no drag is expected between them.
    auto parsed = ParseInputScript("0 down " + at + "\n0 up " + at + "\n");
    ASSERT_TRUE(parsed.ok());
    // The three sizes share the 9:16 shape of the canvas, so there are no bars and only the scale
    // changes.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        events.clear();
        input.PlayScript(*parsed.script);
        engine.Advance(0.2);
        EXPECT_EQ(events, (Events{"Other.down", "Other.up", "Other.click"}));
    }
    // The size is set through a static call and not held by the fixture. The pixel constants used
    // by the other tests assume the default, so it is put back.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST(InputScriptTest, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"abc down 1 2", 1, "expected a time"},
        {"0.1 down 1 2\n\n  # fine\n0.2 drag 1 2", 4, "unknown action 'drag'"},
        {"0.1 down 1", 1, "'down' needs x and y"},
        {"0.1 up 1 y", 1, "bad y coordinate 'y'"},
        {"0.1 move 1 2 3", 1, "unexpected '3'"},
        {"0.1 key", 1, "'key' needs a key"},
        {"0.1 key Hyper", 1, "unknown key 'Hyper'"},
        {"1.0 key A\n0.5 key B", 2, "earlier than the line before"},
        {"-1 key A", 1, "negative"},
        {"nan key A", 1, "expected a time"},
        {"0.1", 1, "missing action"},
        {"0.1 key A\nscreen 540 960", 2, "'screen' must come before the first event"},
        {"screen 540", 1, "'screen' needs a width and a height"},
        {"screen 0 960", 1, "'screen' needs a width and a height"},
    };
    for (const Case& c : cases) {
        // Starts before the parse, because the fault is logged during it. A new capture for each
        // case keeps a message from an earlier case from satisfying the check.
        LogCapture log;
        auto r = ParseInputScript(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error->line, c.line) << c.text;
        EXPECT_NE(r.error->message.find(c.fragment), std::string::npos)
            << c.text << " -> " << r.error->message;
        EXPECT_TRUE(log.Contains("Input script: " + r.error->ToString())) << c.text;
    }
    auto missing = LoadInputScript("/nonexistent/input.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error->line, 0);
    // Empty text is a valid script without events, not a fault.
    EXPECT_TRUE(ParseInputScript("").ok());
}

}  // namespace
}  // namespace engine
