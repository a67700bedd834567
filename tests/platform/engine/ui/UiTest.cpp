/// @file UiTest.cpp
/// Canvas layout, draw order and hit testing, canvas groups, and the widgets
/// as a player operates them through the input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiQueries.h"

namespace engine {
namespace {

// All four sides are checked with EXPECT rather than ASSERT, so one failure shows the whole wrong
// rectangle. The tolerance of 1e-3 absorbs float rounding from anchors and scales.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The default screen is the reference size, so screen pixels = canvas units.
class UiTest : public ::testing::Test {
protected:
    // The canvas has no parent, so it is a root of its own. Tests keep the returned pointer only
    // for use and never delete it.
    GameObject* MakeCanvas(const char* name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Canvas>();
        return go;
    }
    /// A centred widget of `size` at `position` (from its parent's centre).
    GameObject* MakeWidget(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        // GameObject::Create gives no RectTransform, so Of is what supplies one here. Anchors and
        // pivot are left at their centred defaults, which is why position counts from the parent's
        // centre.
        RectTransform& r = RectTransform::Of(*go);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        // The Image is what makes the widget drawable and hittable: the draw list and the raycast
        // deal in graphics, so a bare RectTransform would never take a press.
        go->AddComponent<Image>();
        return go;
    }
    // Each button is 200 by 100. The listener holds clicks by reference, so the counter must stay
    // alive for as long as the button can still be clicked.
    Button* MakeButton(const char* name, GameObject* parent, Vector2 position, int& clicks) {
        auto* b = MakeWidget(name, parent, position, {200, 100})->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Takes screen pixels, not canvas units. Press and release are both queued before the one
    // frame that handles them, so a test that wants to see the held state must inject them itself
    // with a frame in between.
    void Tap(Vector2 at) {
        input.InjectPointerDown(at);
        input.InjectPointerUp(at);
        engine.StepFrames(1);
    }

    // Must be declared before input, which is bound to a part of it. The test framework builds a
    // new fixture for each test, so no widgets carry over.
    Engine engine;
    Input& input = engine.input();
};

TEST_F(UiTest, RectsFollowAnchorsPivotsAndNestedParents) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = GameObject::Create("Panel", canvas);
    RectTransform& p = RectTransform::Of(*panel);
    // Stretched over the 1080 by 1920 canvas, the size delta is added to the parent's size: 1080 -
    // 100 = 980 and 1920 - 200 = 1720, centred, which puts the lower left corner at (50, 100).
    p.StretchToParent();
    p.SetSizeDelta({-100, -200});  // 50 / 100 margins all round

    GameObject* corner = GameObject::Create("Corner", panel);
    RectTransform& c = RectTransform::Of(*corner);
    // Anchor and pivot are both the top right corner, so the anchored position is the gap between
    // the two corners. The panel's corner is (1030, 1820); moved by (-10, -20) it is (1020, 1800),
    // and taking off the 200 by 100 size gives (820, 1700).
    c.SetAnchors({1, 1}, {1, 1});
    c.SetPivot({1, 1});
    c.SetSizeDelta({200, 100});
    c.SetAnchoredPosition({-10, -20});

    GameObject* bar = GameObject::Create("Bar", corner);  // bottom half of the corner
    RectTransform& b = RectTransform::Of(*bar);
    // Anchors that differ span a share of the parent: the full width and the lower half of the
    // height. With a zero size delta the rect is exactly that span, 200 by 50.
    b.SetAnchors({0, 0}, {1, 0.5f});
    b.SetSizeDelta({0, 0});
    b.SetAnchoredPosition({0, 0});
    GameObject* plain = GameObject::Create("Plain", bar);  // no RectTransform: fills Bar

    ExpectRect(p.CanvasRect(), {50, 100, 980, 1720}, "stretched panel");
    ExpectRect(c.CanvasRect(), {820, 1700, 200, 100}, "top-right corner");
    ExpectRect(b.CanvasRect(), {820, 1700, 200, 50}, "nested stretch");
    ExpectRect(CanvasFrameOf(*plain).rect(), {820, 1700, 200, 50}, "plain object");

    // Scaling the panel scales everything in it about the panel's pivot.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel's pivot is at (540, 960). The corner's lower left was 280 right of it and 740
    // above it; both distances halve along with the size, giving (680, 1330).
    ExpectRect(c.CanvasRect(), {540 + 0.5f * 280, 960 + 0.5f * 740, 100, 50}, "scaled parent");
    EXPECT_EQ(c.size(), (Vector2{200, 100})) << "size is before scale";
    panel->transform().SetLocalScale({1, 1, 1});

    // The Transform is the position: a local move is a rect move, and the
    // anchor setters keep anchoredPosition.
    corner->transform().SetLocalPosition({0, 300, 0});
    // The local position places the corner's own pivot relative to the panel's pivot: (540, 960 +
    // 300) = (540, 1260). That is the top right of the rect, so its lower left is (340, 1160).
    ExpectRect(c.CanvasRect(), {340, 1160, 200, 100}, "moved by its transform");
    // The move through the transform changed the anchored position too, so it is set back before
    // testing that new anchors preserve it.
    c.SetAnchoredPosition({-10, -20});
    c.SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(c.anchoredPosition(), (Vector2{-10, -20}));
    // The anchor is now the panel's lower left (50, 100), while the pivot is still the top right,
    // so the rect hangs down and left of (40, 80) and ends up partly off the canvas.
    ExpectRect(c.CanvasRect(), {50 - 10 - 200, 100 - 20 - 100, 200, 100}, "re-anchored");
    // Holds because Bar kept its centred pivot, so its transform sits in the middle of its rect.
    EXPECT_EQ(bar->transform().position().x, b.CanvasRect().center().x)
        << "world positions under a canvas read as canvas units";
}

// The scale is the smaller of width / 1080 and height / 1920, so the whole canvas fits, and the
// spare space is split evenly. For 540 by 1200 the ratios are 0.5 and 0.625; 0.5 wins, the canvas
// takes 960 of 1200 pixels, and 120 are left at each end.
TEST_F(UiTest, CanvasScalesToFitAndCentresOnOtherScreens) {
    struct Case {
        Vector2 screen;
        float scale;
        Vector2 offset;
    };
    const Case cases[] = {
        {{1080, 1920}, 1, {0, 0}},
        {{540, 960}, 0.5f, {0, 0}},
        {{540, 1200}, 0.5f, {0, 120}},          // taller: bars above and below
        {{1920, 1080}, 0.5625f, {656.25f, 0}},  // wider: bars left and right
    };
    for (const Case& c : cases) {
        CanvasMapping m = CanvasMapping::ForScreen(c.screen);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(m.offset.y, c.offset.y, 1e-3f);
        // Whatever the bars, the middle of the screen must be the middle of the canvas. This
        // catches a mapping that scales but forgets to take off the offset first.
        Vector2 centre = m.ScreenToCanvas(c.screen * 0.5f);
        EXPECT_NEAR(centre.x, 540, 1e-3f);
        EXPECT_NEAR(centre.y, 960, 1e-3f);
    }

    // And a tap on a smaller window lands on the same widget.
    struct ScreenGuard {
        ScreenGuard() { Screen::SetSize(540, 1200); }
        // Screen size is global state. Restoring it in a destructor also covers the early return
        // of a failed ASSERT below, which would otherwise leave the small size to later tests.
        ~ScreenGuard() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    } smallWindow;
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Play", canvas, {0, -400}, clicks);  // canvas centre (540, 560)
    Vector2 at;
    ASSERT_TRUE(ui::WidgetScreenCenter(*ui::FindWidget("Play"), at));
    // Canvas (540, 560) times 0.5 is (270, 280), and the 120 pixel bar below lifts it to (270,
    // 400).
    EXPECT_EQ(at, (Vector2{270, 400}));
    Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    GameObject* popup = MakeCanvas("Popup");
    // Popup is created first but gets the higher order, so creation order alone would give the
    // wrong result. Main keeps the default order.
    popup->GetComponent<Canvas>()->sortingOrder = 10;
    GameObject* top = MakeWidget("Top", popup, {0, 0}, {100, 100});
    GameObject* main = MakeCanvas("Main");
    GameObject* below = MakeWidget("Below", main, {0, 0}, {400, 400});
    GameObject* above = MakeWidget("Above", main, {0, 0}, {300, 300});

    std::vector<std::string> order;
    for (const ui::DrawItem& item : ui::DrawList())
        order.push_back(item.graphic->gameObject().name());
    // The draw list runs back to front, so the last entry is the one on top.
    EXPECT_EQ(order, (std::vector<std::string>{"Below", "Above", "Top"}));

    // The widgets are concentric with half widths of 50, 150 and 200. Stepping right by 120, 180
    // and 250 leaves them one at a time, and past the last one the raycast returns null.
    EXPECT_EQ(&ui::RaycastGraphic({540, 960})->gameObject(), top);
    EXPECT_EQ(&ui::RaycastGraphic({540 + 120, 960})->gameObject(), above);
    EXPECT_EQ(&ui::RaycastGraphic({540 + 180, 960})->gameObject(), below);
    EXPECT_EQ(ui::RaycastGraphic({540 + 250, 960}), nullptr);

    // As first sibling, Above is drawn before Below, and the larger Below now covers it
    // completely.
    above->transform().SetAsFirstSibling();
    EXPECT_EQ(&ui::RaycastGraphic({540 + 120, 960})->gameObject(), below);

    // Of two canvases of one order, the later is drawn on top and hit first;
    // a graphic that lets presses through hands them to the one below.
    GameObject* twin = MakeCanvas("Twin");
    twin->GetComponent<Canvas>()->sortingOrder = 10;
    GameObject* glass = MakeWidget("Glass", twin, {0, 0}, {50, 50});
    EXPECT_EQ(&ui::RaycastGraphic({540, 960})->gameObject(), glass);
    glass->GetComponent<Graphic>()->raycastTarget = false;
    EXPECT_EQ(&ui::RaycastGraphic({540, 960})->gameObject(), top);
    // Twin goes off first so that the next check depends on Popup alone. Hit testing skips
    // inactive canvases, and Below is on top in Main since the reorder.
    twin->SetActive(false);

    popup->SetActive(false);
    EXPECT_EQ(&ui::RaycastGraphic({540, 960})->gameObject(), below);
}

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndSwitchOffInteraction) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeWidget("Panel", canvas, {0, 0}, {500, 500});
    int clicks = 0;
    Button* button = MakeButton("Ok", panel, {0, 0}, clicks);
    Image* image = button->gameObject().GetComponent<Image>();
    image->color.a = 0.8f;
    auto* outer = canvas->AddComponent<CanvasGroup>();
    auto* inner = panel->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    // Image alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
    // The chain stops at the inner group, so the outer 0.5 drops out: 0.8 * 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
    inner->alpha = -0.2f;  // an overshooting fade
    // The product would be -0.16; a negative group alpha counts as fully transparent.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0);
    // Puts the chain back to both groups at 0.5, which the tint check further down relies on for
    // its 0.2.
    inner->ignoreParentGroups = false;
    inner->alpha = 0.5f;

    EXPECT_TRUE(button->IsInteractable());
    // The group being switched sits on the canvas, two levels above the button, so this shows that
    // interactability is inherited through the panel and its own group.
    outer->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // The button is the deepest and last child, so its image is the final item drawn. The item's
    // color carries the state tint and group alpha already multiplied in.
    const Color tint = ui::DrawList().back().color;
    EXPECT_FLOAT_EQ(tint.a, 0.2f * button->colors.disabled.a)
        << "the disabled tint applies on top of the group alpha";
    // Switches off the component only, not the canvas object, so the button stays visible and can
    // take the tap again.
    outer->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "a disabled group has no effect";
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ButtonClicksOnlyForPressAndReleaseOnIt) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Ok", canvas, {0, 0}, clicks);
    // The frame between press and release makes the pressed state and its tint observable. The
    // button covers x 440 to 640 and y 910 to 1010, so (900, 300) is well outside.
    input.InjectPointerDown({540, 960});
    engine.StepFrames(1);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->StateTint(), button->colors.pressed);
    input.InjectPointerUp({900, 300});
    engine.StepFrames(1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 0) << "released elsewhere";

    // The release lands on the button, but the press did not, and a click needs both.
    input.InjectPointerDown({900, 300});
    input.InjectPointerUp({540, 960});
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 0) << "pressed elsewhere";

    // The button becomes interactable again before the release. Interactability is thus decided at
    // the press: a refused press leaves nothing for the release to complete.
    button->interactable = false;
    input.InjectPointerDown({540, 960});
    engine.StepFrames(1);
    EXPECT_FALSE(button->pressed());
    button->interactable = true;
    input.InjectPointerUp({540, 960});
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 0) << "a press refused while not interactable never clicks";

    // The second listener adds 10, so the total tells which ones ran: 1 + 10 = 11 for both, then
    // just 1 more once it is removed by its id.
    ListenerId second = button->onClick.AddListener([&clicks] { clicks += 10; });
    Tap({540, 960});
    EXPECT_EQ(clicks, 11);
    button->onClick.RemoveListener(second);
    Tap({540, 960});
    EXPECT_EQ(clicks, 12);
    // The button still accepts the tap here; only its listeners are gone, so the count stays at
    // 12.
    button->onClick.RemoveAllListeners();
    Tap({540, 960});
    EXPECT_EQ(clicks, 12);
}

TEST_F(UiTest, SliderFollowsTheDragAndClampsItsValue) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeWidget("Volume", canvas, {0, 0}, {1000, 50});  // x 40..1040
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = GameObject::Create("Fill", go);
    RectTransform& fillRect = RectTransform::Of(*fill);
    // With no size of its own beyond its anchors, the fill's rect shows exactly the span the
    // slider gives it.
    fillRect.SetSizeDelta({0, 0});
    slider->fillRect = &fillRect;
    // The minimum keeps its default of 0, so the value is the pointer's share of the width times
    // 10: 250 / 1000 gives 2.5 and 700 / 1000 gives 7.
    slider->SetMaxValue(10);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

    input.InjectPointerDown({40 + 250, 960});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 2.5f) << "a press jumps to the pointer";
    // The slider covers y 935 to 985, so 400 is far below it. The drag belongs to the widget that
    // took the press, and only x counts.
    input.InjectPointerMove({40 + 700, 400});  // off the slider, still dragging
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    ExpectRect(fillRect.CanvasRect(), {40, 935, 700, 50}, "fill spans to the value");
    // Unclamped, x 2000 would give 19.6. Move and release share a frame, so the last move must
    // still count.
    input.InjectPointerMove({2000, 960});
    input.InjectPointerUp({2000, 960});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // One report for each change, and none extra for the release at an unchanged value.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7, 10}));

    // Values now round to integers, so 3.4 is stored as 3.
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetMaxValue(2);
    EXPECT_FLOAT_EQ(slider->value(), 2) << "a smaller range pulls the value in";
    seen.clear();
    // The value is already 2, so setting it again is no change and notifies nobody. The next call
    // does change it, but by the silent setter.
    slider->SetValue(2);
    slider->SetValueWithoutNotify(1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(UiTest, ScrollAreaDragsItsContentAndClipsIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeWidget("List", canvas, {0, 0}, {600, 400});  // y 760..1160
    auto* scroll = list->AddComponent<ScrollRect>();
    // Leaves only vertical movement, so drags cannot shift the content sideways.
    scroll->horizontal = false;
    GameObject* content = GameObject::Create("Content", list);
    RectTransform& c = RectTransform::Of(*content);
    // Pinned to the viewport's top edge across its full width, with the pivot at the top, so the
    // 1000 of height extends downwards from there.
    c.SetAnchors({0, 1}, {1, 1});
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({0, 1000});
    scroll->content = &c;
    int firstClicks = 0, lastClicks = 0;
    GameObject* first = MakeWidget("First", content, {0, 0}, {600, 100});
    // MakeWidget places rows from the content's centre. Changing the anchors keeps the anchored
    // position, so that is set afterwards: -50 is half a row, which puts the first row flush with
    // the top. The last row mirrors this at the bottom.
    RectTransform::Of(*first).SetAnchors({0.5f, 1}, {0.5f, 1});
    RectTransform::Of(*first).SetAnchoredPosition({0, -50});
    first->AddComponent<Button>()->onClick.AddListener([&] { ++firstClicks; });
    GameObject* last = MakeWidget("Last", content, {0, 0}, {600, 100});
    RectTransform::Of(*last).SetAnchors({0.5f, 0}, {0.5f, 0});
    RectTransform::Of(*last).SetAnchoredPosition({0, 50});
    last->AddComponent<Button>()->onClick.AddListener([&] { ++lastClicks; });

    // 1 is the top of the list and 0 the bottom. The content's top meets the viewport's at 1160,
    // so its bottom is at 160.
    scroll->SetVerticalNormalizedPosition(1);
    ExpectRect(c.CanvasRect(), {240, 160, 600, 1000}, "top of the list");
    Vector2 lastCentre;
    // The last row spans y 160 to 260, below the viewport's lower edge at 760. A clipped widget
    // has no screen centre to tap.
    ASSERT_FALSE(ui::WidgetScreenCenter(*last, lastCentre)) << "the last row is clipped away";
    Tap({540, 210});  // where the last row is, outside the viewport
    EXPECT_EQ(lastClicks, 0);

    // Flick up over the first row: the list scrolls and the row is not clicked.
    input.InjectPointerDown({540, 1110});
    engine.StepFrames(1);
    // Content overflows the viewport by 1000 - 400 = 600. Dragging up by 300 moves half of that,
    // from 1 to 0.5. The release is still over the first row's column, yet the drag cancels its
    // click.
    input.InjectPointerMove({540, 1410});
    engine.StepFrames(1);
    input.InjectPointerUp({540, 1410});
    engine.StepFrames(1);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);

    // A pull of 2000 is far more than the 300 still left to scroll, so the position has to stop at
    // 0.
    input.InjectPointerDown({540, 1000});
    input.InjectPointerMove({540, 3000});
    engine.StepFrames(2);
    input.InjectPointerUp({540, 3000});
    engine.StepFrames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f) << "clamped at the bottom";
    ASSERT_TRUE(ui::WidgetScreenCenter(*last, lastCentre));
    // At the bottom the last row spans y 760 to 860, just inside the viewport, so the button that
    // could not be hit before now takes the tap.
    Tap(lastCentre);
    EXPECT_EQ(lastClicks, 1) << "a small tap still clicks";
}

TEST_F(UiTest, DropdownListChoosesAnOptionByName) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeWidget("Placement", canvas, {0, 0}, {400, 80});
    auto* dropdown = go->AddComponent<Dropdown>();
    GameObject* caption = GameObject::Create("Caption", go);
    dropdown->captionText = caption->AddComponent<Text>();
    dropdown->SetOptions({"Default", "Menu", "LevelComplete"});
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&seen](int v) { seen.push_back(v); });
    // SetOptions alone fills the caption with the first option, without any choice being made.
    EXPECT_EQ(caption->GetComponent<Text>()->text, "Default");

    // TapWidget only queues the press and release; the drop-down opens when the next frame handles
    // them. The rest of the test needs the list, hence the ASSERT.
    ASSERT_EQ(ui::TapWidget("Placement"), ui::UiActionResult::Done);
    engine.StepFrames(1);
    ASSERT_TRUE(dropdown->IsExpanded());
    // Three options at the drop-down's own height of 80 make 240. Its lower edge is 960 - 40 =
    // 920, so the list starts at y 680 and shares its x and width.
    ExpectRect(RectTransform::Of(*dropdown->list()).CanvasRect(), {340, 920 - 240, 400, 240},
               "list below the drop-down");
    // A row's name holds its index and text, so it can be addressed by a path like other widgets.
    EXPECT_EQ(ui::TapWidget("Dropdown List/Item 2: LevelComplete"), ui::UiActionResult::Done);
    engine.StepFrames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "LevelComplete");
    EXPECT_EQ(seen, (std::vector<int>{2}));

    // Opens the list directly, without input, so the following tap is the only one in play.
    dropdown->Show();
    Tap({50, 50});  // the blocker, away from the list
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    engine.StepFrames(1);
    // A blocker left behind would go on catching taps meant for the widgets beneath it.
    EXPECT_EQ(ui::FindWidget(Dropdown::kBlockerName), nullptr);
}

TEST_F(UiTest, WidgetsAreFoundAndClickedByName) {
    GameObject* canvas = MakeCanvas();
    GameObject* shop = MakeWidget("Shop", canvas, {0, 0}, {800, 800});
    GameObject* settings = MakeWidget("Settings", canvas, {0, 0}, {800, 800});
    int shopClose = 0, settingsClose = 0;
    MakeButton("Close", shop, {0, 0}, shopClose);
    Button* settingsButton = MakeButton("Close", settings, {0, 0}, settingsClose);
    MakeWidget("Title", settings, {0, 300}, {400, 80});
    GameObject::Create("Close");  // not on a canvas: never a widget

    LogCapture log;
    // The path picks one of two buttons with the same name. ClickButton acts at once, so the count
    // is checked without stepping a frame.
    EXPECT_EQ(ui::ClickButton("Settings/Close"), ui::UiActionResult::Done);
    EXPECT_EQ(settingsClose, 1);
    EXPECT_EQ(shopClose, 0);
    // Shop's button lies under Settings, yet it is clicked: ClickButton goes by name and does not
    // ask what is on top.
    EXPECT_EQ(ui::ClickButton("Close"), ui::UiActionResult::Done) << "first in creation order";
    EXPECT_EQ(shopClose, 1);
    // The widget exists but has no Button, which is reported differently from a name that is not
    // found.
    EXPECT_EQ(ui::ClickButton("Settings/Title"), ui::UiActionResult::NoButton);
    settingsButton->interactable = false;
    EXPECT_EQ(ui::ClickButton("Settings/Close"), ui::UiActionResult::NotInteractable);
    shop->SetActive(false);
    // The button itself is still active, but its parent is not, and that is enough to hide it from
    // the search.
    EXPECT_EQ(ui::ClickButton("Shop/Close"), ui::UiActionResult::NotFound);
    EXPECT_TRUE(log.Contains("UI: no active widget named 'Shop/Close' to click"));
    EXPECT_EQ(settingsClose, 1);

    // A tap goes through the real input path, so a cover on top takes it.
    settingsButton->interactable = true;
    GameObject* cover = MakeWidget("Cover", canvas, {0, 0}, {1080, 1920});
    // Done means the tap was sent, not that the button got it: the cover takes the press and the
    // count stays at 1.
    EXPECT_EQ(ui::TapWidget("Settings/Close"), ui::UiActionResult::Done);
    engine.StepFrames(1);
    EXPECT_EQ(settingsClose, 1);
    cover->SetActive(false);
    EXPECT_EQ(ui::TapWidget("Settings/Close"), ui::UiActionResult::Done);
    engine.StepFrames(1);
    EXPECT_EQ(settingsClose, 2);
}

TEST_F(UiTest, AWidgetIsFoundByTheNameItHasNowFirstCreatedFirst) {
    GameObject* canvas = MakeCanvas();
    GameObject* older = MakeWidget("Older", canvas, {0, 0}, {100, 100});
    GameObject* newer = MakeWidget("Panel", canvas, {0, 0}, {100, 100});
    EXPECT_EQ(ui::FindWidget("Older"), older);
    // Renamed later, it is still the first made of that name.
    older->SetName("Panel");
    // The lookup must follow the rename at once: the old name finds nothing, and the new one ranks
    // by creation, not by when the name was given.
    EXPECT_EQ(ui::FindWidget("Older"), nullptr);
    EXPECT_EQ(ui::FindWidget("Panel"), older);
    // Destruction is deferred to the end of the frame, so the search itself has to pass over an
    // object that is already marked.
    engine.world().Destroy(older);
    EXPECT_EQ(ui::FindWidget("Panel"), newer) << "going at the end of the frame: no longer found";
    engine.StepFrames(1);
    EXPECT_EQ(ui::FindWidget("Panel"), newer);
    EXPECT_EQ(engine.world().ObjectsNamed("Panel"), (std::vector<GameObject*>{newer}));
    // No frame is stepped after this, so the name lookup must be empty as soon as the call
    // returns.
    engine.world().DestroySceneObjects();
    EXPECT_TRUE(engine.world().ObjectsNamed("Panel").empty());
}

TEST_F(UiTest, UiTweensReachTheirEndsAndDieWithTheirWidget) {
    GameObject* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<CanvasGroup>();
    Image* bar = MakeWidget("Bar", canvas, {0, 0}, {400, 40})->GetComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0;
    Image* dimmer = MakeWidget("Dimmer", canvas, {0, 0}, {1080, 1920})->GetComponent<Image>();
    RectTransform& card = RectTransform::Of(*MakeWidget("Card", canvas, {0, 0}, {600, 600}));

    // Arguments are target, end value and duration in seconds. All four tweens last 0.5 s, so they
    // can be checked together.
    DOFade(*group, 0.25f, 0.5f).SetEase(Ease::InOutQuad);
    DOFillAmount(*bar, 1.7f, 0.5f);
    DOAnchorPosY(card, 1161, 0.5f);
    DOColor(*dimmer, {0, 0, 0, 0.75f}, 0.5f);
    engine.Advance(0.25);
    EXPECT_GT(bar->fillAmount, 0);
    EXPECT_LT(bar->fillAmount, 1);
    // Brings the total to 0.55 s, past the end of each tween, so the values must be exactly the
    // end values and not overshoot.
    engine.Advance(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "the end is clamped to a full bar";
    EXPECT_FLOAT_EQ(card.anchoredPosition().y, 1161);
    EXPECT_EQ(dimmer->color, (Color{0, 0, 0, 0.75f}));

    DOFade(*dimmer, 0, 1);
    // Kill returns how many tweens it stopped. The earlier color tween on the same image has
    // finished, so only the new fade counts.
    EXPECT_EQ(Tweens::Kill(*dimmer), 1) << "a UI tween targets the component it changes";
    DOFade(*bar, 0, 1);
    // The fade still has its full second to run when its target goes. Advancing past its end would
    // touch a dead component if the tween had outlived the widget.
    Destroy(&bar->gameObject());
    engine.Advance(1.1);  // the tween stops quietly with its widget
}

TEST(RichTextTest, MarkupBecomesStyledRuns) {
    const TextStyle base{Color::white(), 40, false, false};
    // The expected styles are built by layering changes on base, just as nested tags add to the
    // style around them: size 60 inside bold inside red keeps all three.
    TextStyle bold = base;
    bold.bold = true;
    TextStyle red = base;
    red.color = {1, 0, 0, 1};
    TextStyle redBoldBig = red;
    redBoldBig.bold = true;
    redBoldBig.size = 60;
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // Anything not understood stays as literal text: unknown tags, bad colors, closers that match
    // nothing. It joins the text around it in a single run. A tag left open styles the rest of the
    // string, and an empty string gives no runs.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"Level <b>5</b>!", {{"Level ", base}, {"5", bold}, {"!", base}}},
        {"<color=#FF0000>x<b><size=60>y</size></b></color>z",
         {{"x", red}, {"y", redBoldBig}, {"z", base}}},
        {"<color=red>x</color>", {{"x", red}}},
        {"<color=\"#ff0000\">x", {{"x", red}}},
        {"a <wave>b</wave>", {{"a <wave>b</wave>", base}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},
        {"<b>x</i>", {{"x</i>", bold}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", base}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.markup, base), c.runs) << c.markup;
    // Shares the tag rules but keeps only the text, with the spaces and punctuation between tags
    // intact.
    EXPECT_EQ(StripRichText("<b>Cash</b>: <color=#00FF00>250</color>"), "Cash: 250");
}

}  // namespace
}  // namespace engine
