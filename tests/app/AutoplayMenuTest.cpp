/// @file AutoplayMenuTest.cpp
/// The bot before its levels: it closes what the menu opened by itself and
/// starts the level from the real menu.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "economy/Preferences.h"
#include "frontend/MainMenuController.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuild.h"

namespace {

TEST(AutoplayMenuTest, TheBotClosesAPopUpTheMenuOpenedAndStartsTheLevelWithPlay) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    engine::ProcessState::ResetAll();
    engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 3);
    int closed = 0;
    app::AutoplayReport report;
    {
        engine::Engine engine;
        RegisterGameScenes(engine.scenes());
        ASSERT_TRUE(engine.scenes().LoadSceneImmediate(MainMenuController::kMainMenuSceneName));
        // A pop-up as the daily offers open one: over everything, with a close button.
        engine::GameObject* popUps = engine::ui::FindWidget(scenes::kMenuPopUpsName);
        ASSERT_TRUE(popUps);
        engine::GameObject* popUp = scenes::FullScreen("OfferPopUp", popUps);
        scenes::AddImage(*popUp, {0, 0, 0, 0.6f});
        engine::Button* close = scenes::MakeButton("OfferPopUpCloseButton", popUp, {0, 0},
                                                   {200, 200}, engine::Color::white(), "close");
        close->onClick.AddListener([popUp, &closed] {
            ++closed;
            popUp->SetActive(false);
        });

        app::AutoplaySettings settings;
        settings.levels = 1;
        settings.levelTimeCap = 2;  // the level itself does not matter here
        report = app::PlayLevels(engine, settings);
    }
    engine::ProcessState::ResetAll();

    EXPECT_EQ(closed, 1);
    ASSERT_EQ(report.levels.size(), 1u) << report.Summary();
    EXPECT_EQ(report.levels[0].level, 3) << "the menu's Play started the stored level";
}

}  // namespace
