/// @file MovingTileAnimation.h
/// The flight of a cleared run to the goal bar. Until the flying images are
/// built this reports the cleared run, sounds each landing, and delivers the
/// run's tile count to the goal at the moment the first image would land.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class MovingTileAnimation : public engine::Component {
public:
    static inline engine::Ref<MovingTileAnimation> instance;

    /// One cleared run sent to the goal.
    struct Flight {
        engine::Vector3 objectPosition;
        int id = 0;
        int tileCount = 0;
        engine::Color color;
    };

    engine::Color blue, yellow, green, white, red, purple;
    /// Colour of the flying image (the template's tint).
    engine::Color tileColor = engine::Color::white();
    engine::Ref<engine::GameObject> destination;
    /// Duration of each flight, seconds.
    float moveSpeed = 5;
    float curveAmount = 0;
    engine::Ease easingType = engine::Ease::InOutCubic;
    int numberOfCoins = 5;
    float delayBetweenCoins = 0.1f;
    engine::Ref<engine::GameObject> CashText;
    engine::Ref<engine::GameObject> movingCashParent;
    engine::Ref<engine::GameObject> sliderBar;
    /// Number of the next cleared run of this level.
    int stackNo = 1;

    /// The bar's pulse before the count shows, seconds.
    static constexpr float kBarPulseSeconds = 0.1f;

    void Start() override;

    /// Sends the cleared run of colour `id` at `objectPosition` to the goal,
    /// where it counts `tileCount` tiles.
    void SpawnCoins(engine::Vector3 objectPosition, int id, int tileCount);
    void DecideTilePrefab(int id);

    const std::vector<Flight>& flights() const { return flights_; }

private:
    std::vector<Flight> flights_;
};
