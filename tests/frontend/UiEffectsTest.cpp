/// @file UiEffectsTest.cpp
/// The small screen components: the paging carousel, the timed switcher,
/// the pop-in, the enable-time animator, the spinner, the camera nudger and
/// the start-up log, and the loading label's shortest step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/CheckIsRender.h"
#include "frontend/GenericAnimations.h"
#include "frontend/LoadingText.h"
#include "frontend/Rotate.h"
#include "frontend/Scroller_Controller.h"
#include "frontend/SortEnableObjectAfterDelay.h"
#include "frontend/TweenManager.h"
#include "frontend/test.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Runs small UI and camera components on hand-built objects and checks their visible results after
// exact amounts of time. SetUp fixes the screen size and makes the canvas that Ui() uses as the
// default parent. Components that act on being enabled are mostly configured on an inactive
// object, which is then activated so that they start with their fields filled. From there Advance
// and StepFrames move the clock, and the tests read transforms, sprites, text or active flags.
class UiEffects : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The swipe and camera tests state their figures in pixels of this screen, so a change
        // here changes their expected values.
        engine::Screen::SetSize(1080, 1920);
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<engine::Canvas>();
    }
    GameObject* Ui(std::string name, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(std::move(name), parent ? parent : canvas_);
        engine::RectTransform::Of(*object);
        return object;
    }
    /// A carousel of `pages` pages 500 units apart with `dots` dots, built
    /// inactive and then shown, as a panel opening does.
    Scroller_Controller* Carousel(int pages, int dots) {
        GameObject* view = Ui("View");
        // Activation at the end runs the enable code, which must find the pages, offset, sprites
        // and dots already set.
        view->SetActive(false);
        // Overwritten by each call, so ContentX() reads the carousel built last.
        content_ = Ui("Content", view);
        auto* carousel = view->AddComponent<Scroller_Controller>();
        carousel->Inapp_content = &engine::RectTransform::Of(*content_);
        carousel->Max_page = pages;
        // Negative because later pages are reached by moving the content left: page 3 rests at x =
        // -1000.
        carousel->page_offset = {-500, 0, 0};
        carousel->duration_Time = 0.3f;
        carousel->Open_Sprite = "open";
        carousel->Close_Sprite = "closed";
        // The dots hang under the canvas, not under the view, so destroying the carousel's object
        // does not take them along.
        for (int k = 0; k < dots; ++k)
            carousel->Dots_Image.emplace_back(
                Ui("Dot" + std::to_string(k))->AddComponent<engine::Image>());
        view->SetActive(true);
        return carousel;
    }
    // Lists the sprites in dot order, so the position of "open" tells which page is marked as
    // current.
    std::vector<std::string> Dots(const Scroller_Controller& c) {
        std::vector<std::string> out;
        for (const auto& dot : c.Dots_Image) out.push_back(dot->sprite);
        return out;
    }
    float ContentX() { return content_->transform().localPosition().x; }
    static engine::PointerEventData At(float screenX) {
        engine::PointerEventData e;
        // Both positions carry the same x, so a swipe has the same length whichever of them is
        // read.
        e.screenPosition = {screenX, 500};
        e.canvasPosition = {screenX, 500};
        return e;
    }

    engine::LogCapture log_;
    engine::Engine engine_;
    // Plain pointers that do not own their objects; null until SetUp and Carousel() fill them.
    GameObject* canvas_ = nullptr;
    GameObject* content_ = nullptr;
};

TEST_F(UiEffects, CarouselShowsEachPageForTwoSecondsThenSnapsBackToTheFirst) {
    Scroller_Controller* carousel = Carousel(3, 3);
    using Names = std::vector<std::string>;
    EXPECT_EQ(Dots(*carousel), (Names{"open", "closed", "closed"}));
    struct Step {
        double at;
        int page;
        float x;
    };
    // The marks at 2.5, 4.5 and 8.5 s come after the 0.3 s slide has ended, so the content is at
    // rest. The one at 6.05 s is just 0.05 s after the turn, too soon for a slide from -1000 to
    // finish, which shows that the return to page 1 is a jump.
    for (const Step& s : {Step{1.9, 1, 0}, Step{2.5, 2, -500}, Step{4.5, 3, -1000},
                          Step{6.05, 1, 0}, Step{8.5, 2, -500}}) {
        // The marks are absolute, so the time already run is subtracted; the carousel is followed
        // on the unscaled clock.
        engine_.Advance(s.at - engine_.time().unscaledTime);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(carousel->current_page, s.page);
        EXPECT_NEAR(ContentX(), s.x, 0.5f);
    }
    EXPECT_EQ(Dots(*carousel), (Names{"closed", "open", "closed"}));
}

TEST_F(UiEffects, OnAThousandEightyPixelScreenASwipeMustBeWiderThanSeventyTwoPixels) {
    Scroller_Controller* carousel = Carousel(3, 3);
    EXPECT_EQ(carousel->drag_thrushhold, 72);
    // 600 - 528 is exactly the threshold, and a swipe has to exceed it, so the page stays.
    carousel->OnPointerDown(At(600));
    carousel->OnPointerDrag(At(528));
    carousel->OnPointerUp(At(528));  // 72 px left
    EXPECT_EQ(carousel->current_page, 1);
    // Longer than the 0.3 s slide, so the content has come to rest.
    engine_.Advance(0.4);
    EXPECT_NEAR(ContentX(), 0, 0.5f) << "settles back";

    // No drag event and no frame in between: the press and release positions alone decide, and
    // current_page changes at release, before any slide has run.
    carousel->OnPointerDown(At(600));
    carousel->OnPointerUp(At(527));  // 73 px left: the next page
    EXPECT_EQ(carousel->current_page, 2);
    carousel->OnPointerDown(At(500));
    carousel->OnPointerUp(At(600));  // right: back
    EXPECT_EQ(carousel->current_page, 1);
    carousel->OnPointerDown(At(500));
    carousel->OnPointerUp(At(600));  // nothing before the first page
    EXPECT_EQ(carousel->current_page, 1);
}

TEST_F(UiEffects, CarouselWithoutPagesOrWithFewerDotsNeverReadsPastItsLists) {
    // No pages at all, more pages than dots, and more dots than pages.
    for (const auto& [pages, dots] : {std::pair{0, 0}, std::pair{3, 1}, std::pair{1, 3}}) {
        SCOPED_TRACE(::testing::Message() << pages << " pages, " << dots << " dots");
        Scroller_Controller* carousel = Carousel(pages, dots);
        carousel->autoAdvanceSeconds = 0;  // clamped to a frame
        carousel->Next();
        engine_.Advance(0.5);
        // Pages count from 1, so even a carousel with no pages has to report page 1.
        EXPECT_GE(carousel->current_page, 1);
        EXPECT_LE(carousel->current_page, std::max(pages, 1));
        // Removes this pass's carousel and runs a frame before the next one is built.
        engine::Destroy(&carousel->gameObject());
        engine_.StepFrames(1);
    }
}

TEST_F(UiEffects, SwitcherTurnsObjectsOnAndOffAndFiresEventsAfterTheirDelays) {
    GameObject* a = Ui("A");
    GameObject* b = Ui("B");
    GameObject* c = Ui("C");
    GameObject* onDisable = Ui("OnDisable");
    // a, b and onDisable start off and c starts on, so every later change of state has to come
    // from the switcher.
    a->SetActive(false);
    b->SetActive(false);
    onDisable->SetActive(false);
    GameObject* host = Ui("Host");
    host->SetActive(false);
    auto* switcher = host->AddComponent<SortEnableObjectAfterDelay>();
    // `a` twice: its first time counts; `b` has no time: 0 s.
    switcher->EnableObjects = {a, nullptr, a, b};
    // Times pair with objects by index: a gets 1.0, the null entry 0.2 and the second a 0.1, while
    // b is beyond the end of the list.
    switcher->EnableTime = {1.0f, 0.2f, 0.1f};
    switcher->DisableObjects = {c};
    switcher->DisableTime = {0.5f};
    int fired = 0;
    // The null event has no time either; it must be passed over without disturbing the first one.
    switcher->PlayEnvents = {[&] { ++fired; }, nullptr};
    switcher->EventCallTime = {0.7f};
    switcher->isEnableObjectOnDisable = true;
    switcher->EnableobjectOndisable = onDisable;
    switcher->isDisableOnDisable = true;
    switcher->DisableobjectOndisable = b;
    // The delays count from here. The checks below fall at 0.05, 0.55, 0.75 and 1.05 s, each
    // shortly after a due time of 0, 0.5, 0.7 and 1.0 s.
    host->SetActive(true);

    engine_.Advance(0.05);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    engine_.Advance(0.5);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_FALSE(a->activeSelf()) << "not at the second entry's 0.1 s";
    engine_.Advance(0.2);
    EXPECT_EQ(fired, 1);
    engine_.Advance(0.3);
    EXPECT_TRUE(a->activeSelf());

    // The on-disable pair acts within this call, as no frame runs before the checks. b was
    // switched on earlier, so finding it off proves the second half.
    host->SetActive(false);
    EXPECT_TRUE(onDisable->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(UiEffects, PopInWithoutASceneRectSkipsTheFirstEnableAndPopsOnLaterOnes) {
    GameObject* own = Ui("Own");
    // The object is active, so the first enable happens inside AddComponent, before a caller could
    // set rect.
    own->AddComponent<GenericAnimations>();
    GameObject* given = Ui("Given");
    given->SetActive(false);
    // Added while inactive, so rect is in place when the first enable comes.
    given->AddComponent<GenericAnimations>()->rect = &engine::RectTransform::Of(*given);
    given->SetActive(true);
    EXPECT_EQ(own->transform().localScale().x, 1) << "no rect yet at the first enable";
    EXPECT_EQ(given->transform().localScale().x, 0) << "scene data's rect pops at once";
    engine_.Advance(0.6);
    EXPECT_NEAR(given->transform().localScale().x, 1, 1e-4);

    // The test still assigns no rect to this one, so the pop on the second enable shows that the
    // component has found its own by now.
    own->SetActive(false);
    own->SetActive(true);
    EXPECT_EQ(own->transform().localScale().x, 0);
    engine_.Advance(0.25);
    EXPECT_GT(own->transform().localScale().x, 0.5f);
    engine_.Advance(0.3);
    EXPECT_NEAR(own->transform().localScale().x, 1, 1e-4);
}

TEST_F(UiEffects, DefaultScaleAnimatorShrinksFromTwiceTheSizeToTheSizeInOneSecond) {
    GameObject* element = Ui("Element");
    element->SetActive(false);
    // Nothing else is set, so the start scale of 2, the end scale of 1 and the duration are the
    // component's defaults.
    element->AddComponent<TweenManager>()->isScale = true;
    element->SetActive(true);
    // Read before any frame: the start scale is applied on activation, so the element does not
    // appear at its normal size first.
    EXPECT_EQ(element->transform().localScale().x, 2);
    engine_.Advance(0.5);
    const float mid = element->transform().localScale().x;
    // Loose bounds show that the scale is on its way without tying the test to an easing curve.
    EXPECT_GT(mid, 1.01f);
    EXPECT_LT(mid, 1.99f);
    engine_.Advance(0.55);
    EXPECT_NEAR(element->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(element->transform().localScale().y, 1, 1e-4);
}

TEST_F(UiEffects, AnimatorMovesFadesAndFillsFromItsStartValues) {
    GameObject* element = Ui("Element");
    element->SetActive(false);
    auto* image = element->AddComponent<engine::Image>();
    auto* animator = element->AddComponent<TweenManager>();
    animator->isPosition = true;
    // Movement is enabled per axis; just x is switched on here.
    animator->isX = true;
    animator->startX = -300;
    animator->endX = 100;
    animator->isFade = true;
    animator->startFadeVal = 0;
    animator->endFadeVal = 1;
    animator->isImageFilled = true;
    animator->startFillValue = 0;
    animator->EndFillValue = 1;
    GameObject* particle = Ui("Star");
    particle->SetActive(false);
    animator->isShake = true;
    animator->shakeDuration = 0.2f;
    animator->isStartwoparticle = true;
    animator->startwoparticle = particle;
    element->SetActive(true);
    // No frame has run yet, so these are start values. Position gets 30 units of slack out of a
    // 400-unit path, while alpha and fill must match exactly.
    EXPECT_NEAR(engine::RectTransform::Of(*element).anchoredPosition().x, -300, 30);
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(image->fillAmount, 0);
    EXPECT_TRUE(particle->activeSelf()) << "the flagged particle follows the shake";
    engine_.Advance(1.05);
    EXPECT_NEAR(image->color.a, 1, 1e-4);
    EXPECT_NEAR(image->fillAmount, 1, 1e-4);
}

TEST_F(UiEffects, SpinnerTurnsAHundredDegreesASecondAboutY) {
    GameObject* ray = Ui("Ray");
    ray->transform().SetLocalEulerAngles({0, 10, 0});
    ray->AddComponent<Rotate>();
    engine_.StepFrames(1);
    // Read after the first frame so that the half second is measured from a running spinner: 100 *
    // 0.5 = 50 degrees. From about 10 degrees the angle stays far below 360, so no wrap spoils the
    // difference.
    const float start = ray->transform().localEulerAngles().y;
    engine_.Advance(0.5);
    EXPECT_NEAR(ray->transform().localEulerAngles().y - start, 50, 0.5f);
}

TEST_F(UiEffects, CameraNudgerActsOnlyInItsBandsAndOnlyOnAnOrthographicCamera) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // Nothing hands the camera to CheckIsRender; the tag marks it as the main one.
    cameraObject->SetTag(engine::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    GameObject* thing = GameObject::Create("Thing");
    thing->AddComponent<engine::MeshRenderer>();
    thing->AddComponent<CheckIsRender>();
    auto screenX = [&] { return camera->WorldToScreenPoint(thing->transform().position()).x; };
    auto placeAt = [&](float x) {
        // Moves the thing sideways until its centre is at screen x.
        for (int k = 0; k < 40; ++k) {
            // An orthographic view is twice orthographicSize high, so at size 5 one of the 1920
            // pixels is 10 / 1920 units: moving from x = 540 to 210 takes about -1.72 units. One
            // pass is enough there; in the perspective case below the step is not exact, and
            // repeating it closes the gap.
            const float dx = camera->orthographicSize * 2 / 1920.f * (x - screenX());
            thing->transform().SetPosition(thing->transform().position() + Vector3{dx, 0, 0});
        }
    };
    struct Case {
        float x;
        float change;
    };
    // 890 lies in the right band and enlarges the view, 210 lies in the left band and shrinks it.
    // 540 is the centre, and 195 is nearer the edge than 210 yet already outside the band.
    for (const Case& c : {Case{1080 - 190, 0.1f}, Case{210, -0.1f}, Case{540, 0}, Case{195, 0}}) {
        SCOPED_TRACE(c.x);
        // Reset before placing the thing, because the previous case changed the size and the
        // pixel-to-unit step depends on it.
        camera->orthographicSize = 5;
        placeAt(c.x);
        const float before = camera->orthographicSize;
        engine_.StepFrames(1);
        EXPECT_NEAR(camera->orthographicSize - before, c.change, 1e-4);
    }
    camera->orthographic = false;
    // The position that shrank the orthographic view above, so the projection is what makes the
    // difference here.
    placeAt(210);
    const float before = camera->orthographicSize;
    engine_.StepFrames(1);
    EXPECT_EQ(camera->orthographicSize, before);
}

TEST_F(UiEffects, StartUpLogAndTheLoadingLabelsShortestStep) {
    GameObject::Create("test")->AddComponent<test>();
    auto* label = Ui("Loading")->AddComponent<engine::Text>();
    label->text = "Loading";
    auto* dots = label->gameObject().AddComponent<LoadingText>();
    dots->loadingText = label;
    dots->dotInterval = 0;  // one frame at least, never a dot per call
    engine_.StepFrames(1);
    EXPECT_TRUE(log_.Contains(test::kStartLog));
    // A dot at the start and one a frame: never more than one per frame.
    std::vector<std::string> shown;
    for (int k = 0; k < 4; ++k) {
        // Read before stepping, so the first entry is the state left by the first frame and each
        // later one is exactly one frame on.
        shown.push_back(label->text);
        engine_.StepFrames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading"}));
}

}  // namespace
