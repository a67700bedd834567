/// @file BotServicesTest.cpp
/// The bot's watch on a widget asked about every frame answers what the
/// full look-up answers, whatever happened to the widgets of that name
/// since it last looked.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/BotServices.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Canvas.h"

namespace {

using engine::GameObject;

TEST(BotServicesTest, AWatchedWidgetShowsJustWhenTheLookUpFindsIt) {
    app::WidgetWatch watch("Close");
    for (int world = 0; world < 2; ++world) {
        // A second engine in turn: the watch must not keep the first world's lists.
        engine::Engine engine;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* panel = GameObject::Create("Panel", canvas);
        GameObject* close = nullptr;
        GameObject* other = nullptr;
        const std::vector<std::function<void()>> steps = {
            [] {},
            [&] { close = GameObject::Create("Close", panel); },
            [&] { panel->SetActive(false); },
            [&] { other = GameObject::Create("Close", canvas); },
            [&] { other->SetActive(false); },
            [&] { panel->SetActive(true); },
            [&] { engine.world().Destroy(close); },
            [&] { engine.StepFrames(1); },
            [&] { other->SetActive(true); },
            [&] { other->SetName("Open"); },
            [&] { GameObject::Create("Close"); },  // on no canvas
            [&] { other->SetName("Close"); },
        };
        for (size_t k = 0; k < steps.size(); ++k) {
            steps[k]();
            EXPECT_EQ(watch.Shows(), app::WidgetShows("Close"))
                << "world " << world << " step " << k;
        }
    }
}

}  // namespace
