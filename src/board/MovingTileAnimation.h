/// @file MovingTileAnimation.h
/// The flight of a cleared run to the goal bar: a handful of hexagon images
/// in the run's colour fly on curved paths from the stack's place on the
/// screen to the bar, and the first one to land counts the run.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/ui/Canvas.h"

class MovingTileAnimation : public engine::Component {
public:
    /// The first one started.
    static inline engine::SingleInstance<MovingTileAnimation> instance;

    /// One cleared run sent to the goal.
    struct Flight {
        engine::Vector3 objectPosition;
        int id = 0;
        int tileCount = 0;
        engine::Color color;
    };

    /// The flying image (a widget with an Image); tinted before each flight.
    /// Empty: a plain hexagon of kDefaultTileSize canvas units.
    engine::Prefab tilePrefab;
    engine::Color blue, yellow, green, white, red, purple;
    /// The template's tint, chosen by DecideTilePrefab.
    engine::Color tileColor = engine::Color::white();
    /// The colour id DecideTilePrefab was given (−1 before).
    int tileColorId = -1;
    /// The goal bar's icon, end of every path.
    engine::Ref<engine::GameObject> destination;
    /// Duration of each flight, seconds (despite the name).
    float moveSpeed = 5;
    /// How far, in canvas units, the path's middle points are pushed off.
    float curveAmount = 0;
    /// Turns the stack's world position into a screen point; the main
    /// camera when scene data gives none.
    engine::Ref<engine::Camera> mainCamera;
    /// Where the images are made; the canvas above `movingCashParent` when
    /// scene data gives none.
    engine::Ref<engine::Canvas> overlayCanvas;
    engine::Ease easingType = engine::Ease::InOutCubic;
    int numberOfCoins = 5;
    float delayBetweenCoins = 0.1f;
    /// The counter next to the bar; pulses with every image.
    engine::Ref<engine::GameObject> CashText;
    /// Parent of the flying images.
    engine::Ref<engine::GameObject> movingCashParent;
    /// The goal bar; pulses at the first arrival.
    engine::Ref<engine::GameObject> sliderBar;
    /// Number of the next cleared run of this level.
    int stackNo = 1;

    static constexpr float kDefaultTileSize = 100;
    static constexpr float kPathEndScale = 0.5f;
    static constexpr float kPathEndAlpha = 0.8f;
    static constexpr float kAppearSeconds = 0.01f;
    static constexpr int kPathResolution = 10;
    static constexpr float kCounterPulseScale = 1.3f;
    static constexpr float kCounterPulseSeconds = 0.1f;
    static constexpr float kBarPulseScale = 1.15f;
    /// The bar's pulse before the count shows, seconds.
    static constexpr float kBarPulseSeconds = 0.1f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Sends the cleared run of colour `id` at world position `objectPosition`
    /// to the goal, where the first image to land counts `tileCount` tiles.
    void SpawnCoins(engine::Vector3 objectPosition, int id, int tileCount);
    /// Tints the template for colour `id`; an unknown id keeps the last tint.
    void DecideTilePrefab(int id);

    /// Every run sent this level, in order.
    const std::vector<Flight>& flights() const { return flights_; }

private:
    /// Canvas position of a world point as the camera sees it.
    engine::Vector3 CanvasPointOf(engine::Vector3 world);
    engine::GameObject* MakeImage(engine::Vector3 at);
    void Land(engine::GameObject& image, const std::shared_ptr<bool>& firstArrival, int tileCount);
    void PulseBarAndCount(int tileCount);

    std::vector<Flight> flights_;
};
