/// @file LevelScreen.h
/// The level screen's canvas: top bar and goal bar, power-up bar, the intro
/// card with its animation, the layer of cleared-tile flights, and the panels
/// (fail, win, pause, shop, power-up purchase, loading, remove-ads offer).
/// Their behaviour belongs to the level flow; this is where they are and
/// what they say.
#pragma once

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class TargetPanelAnimation;

namespace scenes {

/// Everything on the level screen that scene data hands to the components.
struct LevelScreen {
    engine::GameObject* canvas = nullptr;
    /// Holds the signs that stand over locked cells.
    engine::GameObject* cellSigns = nullptr;
    engine::GameObject* startPanel = nullptr;
    /// The notice that progress cannot be saved, and its text.
    engine::GameObject* saveNotice = nullptr;
    engine::Text* saveNoticeText = nullptr;
    engine::GameObject* gamePanel = nullptr;
    engine::GameObject* coinBar = nullptr;
    engine::Text* cashText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Button* settingButton = nullptr;
    engine::GameObject* sliderBar = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* sliderValueText = nullptr;
    engine::Text* maxValueText = nullptr;
    engine::GameObject* goalIcon = nullptr;
    engine::GameObject* timer = nullptr;
    engine::Text* countdownText = nullptr;
    engine::GameObject* powerUps = nullptr;
    engine::Button* freeCoinsButton = nullptr;
    engine::Button* removeAdsButton = nullptr;
    engine::Text* levelCashText = nullptr;
    engine::Text* collectedPiecesText = nullptr;

    engine::GameObject* targetPanel = nullptr;
    engine::Image* targetDimmer = nullptr;
    engine::Image* targetPanelImage = nullptr;
    engine::Text* levelTextTarget = nullptr;
    engine::Text* sliderTextTarget = nullptr;
    engine::GameObject* goalTarget = nullptr;
    engine::GameObject* star1Target = nullptr;
    engine::GameObject* star2Target = nullptr;
    engine::GameObject* introHexagon = nullptr;
    engine::GameObject* hexagonPos1 = nullptr;
    engine::GameObject* hexagonPos2 = nullptr;
    TargetPanelAnimation* intro = nullptr;

    engine::GameObject* retryPanel = nullptr;
    engine::GameObject* leaderBoardBg = nullptr;
    engine::Text* levelNoForReviveScreen = nullptr;
    engine::Text* levelFailReason = nullptr;
    engine::Text* remainingTargetText = nullptr;
    engine::Button* reviveButton = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Text* skipButtonText = nullptr;
    engine::Button* restartButton = nullptr;

    engine::GameObject* winPanel = nullptr;
    engine::GameObject* rewardBar = nullptr;
    engine::GameObject* confetti = nullptr;

    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* settingsInsidePanel = nullptr;
    engine::Image* settingsBG = nullptr;

    engine::GameObject* shopPanel = nullptr;
    engine::GameObject* shopInsidePanel = nullptr;
    engine::GameObject* powerUpsBuyPanel = nullptr;
    engine::GameObject* loadingScreen = nullptr;
    engine::GameObject* removeAdsPanel = nullptr;

    engine::GameObject* flightParent = nullptr;
};

/// Builds the canvas and everything on it.
LevelScreen BuildLevelScreen();

/// The price of something bought with cash, as every panel shows it: a coin
/// and the amount in gold on a dark pill (like the balance in the top bar),
/// `offset` from the centre of `button`. The button gets a PriceTag, so the
/// amount turns red and the button dims while the balance falls short.
/// Returns the amount's label.
engine::Text* AddPricePill(engine::Button& button, const std::string& name, engine::Vector2 offset,
                           std::string price);

}  // namespace scenes
