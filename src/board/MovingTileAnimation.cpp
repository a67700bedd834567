/// @file MovingTileAnimation.cpp
#include "board/MovingTileAnimation.h"

#include "analytics/ByteBrewController.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"

void MovingTileAnimation::Start() {
    if (!instance) instance = this;
    stackNo = 1;
}

void MovingTileAnimation::DecideTilePrefab(int id) {
    switch (id) {
        case 0:
            tileColor = yellow;
            break;
        case 1:
            tileColor = blue;
            break;
        case 2:
            tileColor = green;
            break;
        case 3:
            tileColor = red;
            break;
        case 4:
            tileColor = purple;
            break;
        case 5:
            tileColor = white;
            break;
        default:
            break;  // an unknown colour keeps the previous flight's tint
    }
}

void MovingTileAnimation::SpawnCoins(engine::Vector3 objectPosition, int id, int tileCount) {
    if (ByteBrewController::Instance && GameManager::instance)
        ByteBrewController::Instance->LogStackComplete(GameManager::instance->levelNo, stackNo);
    ++stackNo;
    DecideTilePrefab(id);
    flights_.push_back({objectPosition, id, tileCount, tileColor});
    if (numberOfCoins <= 0) return;
    for (int i = 0; i < numberOfCoins; ++i)
        Invoke(
            [] {
                if (SoundController::instance) SoundController::instance->SliderUp();
            },
            moveSpeed + delayBetweenCoins * static_cast<float>(i), engine::TimeMode::Game);
    // The first image starts at once and travels `moveSpeed` seconds; the
    // bar pulses for a moment before it counts the run.
    Invoke(
        [tileCount] {
            if (GameManager::instance)
                GameManager::instance->IncreaseLevelSlider(static_cast<float>(tileCount));
        },
        moveSpeed + kBarPulseSeconds, engine::TimeMode::Game);
}
