/// @file UiHitTestTest.cpp
/// What a press hits on the real level screen: the hit test answers as the
/// whole draw list does (the last graphic drawn at the point that takes
/// presses), at every point of a grid, while panels open and close, widgets
/// move, switch off, change order and let presses through.
#include <cstring>
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "level/GameManager.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiQueries.h"

namespace {

using namespace fixture;
using engine::GameObject;
using engine::Graphic;
using engine::Vector2;

/// The graphic a press at `screen` lands on, read off the full draw list.
Graphic* TopOf(const std::vector<engine::ui::DrawItem>& items, Vector2 screen) {
    const Vector2 at = engine::CanvasMapping::Current().ScreenToCanvas(screen);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->rect.Contains(at)) continue;
        if (it->clipped && !it->clip.Contains(at)) continue;
        if (it->graphic->TakesPresses()) return it->graphic;
    }
    return nullptr;
}

class UiHitTest : public GameFixture {
protected:
    /// Compares the two over a grid of the screen; returns how many points
    /// landed on the UI.
    int ExpectSameEverywhere(const std::string& when) {
        SCOPED_TRACE(when);
        int hits = 0, mismatches = 0;
        const std::vector<engine::ui::DrawItem> items = engine::ui::DrawList();
        // A widget's own look-up of its rectangle agrees with the walk's.
        for (const engine::ui::DrawItem& item : items) {
            const engine::Rect own = engine::CanvasFrameOf(item.graphic->gameObject()).rect();
            EXPECT_EQ(std::memcmp(&own, &item.rect, sizeof own), 0)
                << item.graphic->gameObject().name();
        }
        const int w = engine::Screen::width(), h = engine::Screen::height();
        for (int y = 7; y < h; y += 40) {
            for (int x = 3; x < w; x += 36) {
                const Vector2 p{static_cast<float>(x), static_cast<float>(y)};
                Graphic* want = TopOf(items, p);
                Graphic* got = engine::ui::RaycastGraphic(p);
                if (got != want && ++mismatches <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y
                                  << "): " << (got ? got->gameObject().name() : "nothing")
                                  << " instead of "
                                  << (want ? want->gameObject().name() : "nothing");
                EXPECT_EQ(engine::ui::IsOverUI(p), want != nullptr);
                hits += want != nullptr;
            }
        }
        return hits;
    }

    /// The object whose graphic the draw list has on top at `screen`.
    static GameObject* Under(Vector2 screen) {
        Graphic* g = TopOf(engine::ui::DrawList(), screen);
        return g ? &g->gameObject() : nullptr;
    }
};

TEST_F(UiHitTest, PressesLandWhereTheDrawListPutsTheTopGraphic) {
    StartLevel(6);
    OpenBoard();
    const int bars = ExpectSameEverywhere("level in play");
    EXPECT_GT(bars, 0) << "the bars take presses";

    gm().settingsPanel->SetActive(true);
    Frames(1);
    EXPECT_GT(ExpectSameEverywhere("settings open"), bars) << "the open panel covers the board";
    gm().settingsPanel->SetActive(false);
    Frames(1);
    EXPECT_EQ(ExpectSameEverywhere("settings closed"), bars);

    // A panel that lets presses through, with a part of it that takes them
    // again.
    const Vector2 middle{540, 960};
    GameObject& retry = *gm().retryPanel;
    retry.SetActive(true);
    Frames(1);
    ExpectSameEverywhere("retry panel open");
    GameObject* part = Under(middle);
    ASSERT_TRUE(part && part->transform().IsChildOf(retry.transform()));
    auto* group = retry.AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    ExpectSameEverywhere("retry panel lets presses through");
    EXPECT_NE(Under(middle), part);
    part->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    ExpectSameEverywhere("a part of it takes presses again");
    EXPECT_EQ(Under(middle), part);

    // Two panels, in one order and the other.
    group->SetEnabled(false);
    gm().powerUpsBuyPanel->SetActive(true);
    Frames(1);
    ExpectSameEverywhere("two panels open");
    retry.transform().SetAsFirstSibling();
    ExpectSameEverywhere("retry panel below the others");
    retry.transform().SetAsLastSibling();
    ExpectSameEverywhere("retry panel above the others");

    // The widget on top at the middle of the screen moves, switches off its
    // graphic and stops taking presses.
    GameObject* top = Under(middle);
    ASSERT_TRUE(top);
    top->transform().SetLocalPosition(top->transform().localPosition() +
                                      engine::Vector3{300, -400, 0});
    ExpectSameEverywhere("the top widget moved");
    Graphic* look = top->GetComponent<Graphic>();
    ASSERT_TRUE(look);
    look->SetEnabled(false);
    ExpectSameEverywhere("its graphic switched off");
    look->SetEnabled(true);
    look->raycastTarget = false;
    ExpectSameEverywhere("it no longer takes presses");

    // A canvas switched off, then given a sorting order above the rest.
    gm().retryPanel->SetActive(false);
    gm().powerUpsBuyPanel->SetActive(false);
    Frames(1);
    for (engine::Canvas* canvas : engine().world().FindObjectsOfType<engine::Canvas>()) {
        canvas->SetEnabled(false);
        ExpectSameEverywhere("canvas " + canvas->gameObject().name() + " off");
        canvas->SetEnabled(true);
        const int order = canvas->sortingOrder;
        canvas->sortingOrder = 1000;
        ExpectSameEverywhere("canvas " + canvas->gameObject().name() + " on top");
        canvas->sortingOrder = order;
    }
}

}  // namespace
