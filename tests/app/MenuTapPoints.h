/// @file MenuTapPoints.h
/// Where a finger taps to buy the 1000-cash pack from the main menu: the
/// shop button, the pack's price button with the shop open, and the store
/// sheet's "Buy", found on the real scene in the canvas's reference space,
/// for scripts replayed by the executable.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "frontend/MainMenuController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Billing.h"
#include "scenes/Scenes.h"

namespace testsupport {

struct MenuTapPoints {
    engine::Vector2 shop, coins1000, sheetBuy;
};

inline MenuTapPoints FindMenuTapPoints() {
    engine::Log::SetConsole(false);
    engine::ProcessState::ResetAll();
    engine::ScopedMemoryPrefs prefs;
    engine::PlayerPrefs::SetInt("_clevel", 3);
    MenuTapPoints points;
    {
        engine::Engine engine;
        RegisterGameScenes(engine.scenes());
        EXPECT_TRUE(engine.scenes().LoadSceneImmediate("MainMenu"));
        engine.StepFrames(3);
        const auto at = [](std::string_view name, engine::Vector2& p) {
            const engine::GameObject* widget = engine::ui::FindWidget(name);
            EXPECT_TRUE(widget && engine::ui::WidgetScreenCenter(*widget, p)) << name;
        };
        at("ShopButton", points.shop);
        MainMenuController::instance->ShopButton();
        engine.Advance(1);  // the panel slides in
        at("Coins1000Button", points.coins1000);
        engine::ui::ClickButton("Coins1000Button");
        engine.StepFrames(1);
        at(sdk::kPurchaseSheetBuyName, points.sheetBuy);
    }
    engine::ProcessState::ResetAll();
    return points;
}

}  // namespace testsupport
