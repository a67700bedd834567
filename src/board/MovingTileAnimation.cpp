/// @file MovingTileAnimation.cpp
#include "board/MovingTileAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analytics/ByteBrewController.h"
#include "board/BoardContext.h"
#include "board/ColourBlindMode.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

using engine::Vector3;

namespace {

// Sends a cleared run to the goal bar as a group of tinted images. SpawnCoins sets the tint, maps
// the stack's place to the canvas and starts one curved flight per image; the end of each flight
// goes to Land, which plays a sound and removes the image. The images of one run share a flag, so
// only the first landing pulses the bar and reports the tile count through the board context.
engine::Prefab DefaultTilePrefab() {
    return {"MovingTile", [](engine::GameObject& root) {
                engine::RectTransform::Of(root).SetSizeDelta(
                    {MovingTileAnimation::kDefaultTileSize, MovingTileAnimation::kDefaultTileSize});
                auto* image = root.AddComponent<engine::Image>();
                image->sprite = "hexagon";
                // A flying image must never catch a press meant for the board.
                image->raycastTarget = false;
            }};
}

// Picks a random direction of length 1. Height and angle are drawn uniformly, which spreads the
// points evenly over the sphere; the ring is the circle's radius at that height, so z = 0.6 gives
// 0.8. The max keeps rounding from putting a negative number under the root.
Vector3 OnUnitSphere() {
    const float z = engine::Random::Range(-1.f, 1.f);
    const float angle = engine::Random::Range(0.f, 2 * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.f, 1 - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

void MovingTileAnimation::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void MovingTileAnimation::OnDestroy() {
    instance.Release(this);
}

void MovingTileAnimation::Start() {
    stackNo = 1;
    if (!tilePrefab) tilePrefab = DefaultTilePrefab();
    if (!mainCamera) mainCamera = engine::Camera::main();
    // Searches from the images' parent upwards and takes the root of the nearest canvas, because
    // positions on a root canvas can be used directly as canvas units.
    if (!overlayCanvas && movingCashParent)
        for (engine::Transform* t = &movingCashParent->transform(); t; t = t->parent())
            if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
                overlayCanvas = canvas->rootCanvas();
                break;
            }
}

// Changes only the stored tint and id, which MakeImage reads for each image, so it must run before
// the images of a run are made. The id is stored even when it is unknown and the tint stays as it
// was.
void MovingTileAnimation::DecideTilePrefab(int id) {
    tileColorId = id;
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

// Logs and records the run, then starts all its images in one call; the delays spread out their
// flights. The count is reported from a landing, so with numberOfCoins at 0 the run would never be
// counted.
void MovingTileAnimation::SpawnCoins(Vector3 objectPosition, int id, int tileCount) {
    if (const BoardContext* board = BoardContext::instance.get();
        ByteBrewController::Instance && board)
        ByteBrewController::Instance->LogStackComplete(board->levelNo, stackNo);
    // Raised after the log call, so the first run is logged as 1, and raised even when nothing was
    // logged.
    ++stackNo;
    DecideTilePrefab(id);
    flights_.push_back({objectPosition, id, tileCount, tileColor});

    // Only the first image to land counts, so the goal grows once per run.
    auto firstArrival = std::make_shared<bool>(true);
    const Vector3 start = CanvasPointOf(objectPosition);
    // Without a destination the path ends where it began, so the images still land and the run
    // still counts.
    const Vector3 end = destination ? destination->transform().position() : start;
    for (int i = 0; i < numberOfCoins; ++i) {
        engine::GameObject* image = MakeImage(start);
        engine::Transform& flying = image->transform();
        auto* look = image->GetComponent<engine::Image>();
        if (look) engine::DOFade(*look, 1, kAppearSeconds);
        // Each image draws its own two directions, so the paths differ; with curveAmount at 0 the
        // middle points fall on the start and the end.
        const Vector3 r1 = OnUnitSphere();
        const Vector3 r2 = OnUnitSphere();
        engine::DOScale(flying, kPathEndScale, moveSpeed).SetEase(engine::Ease::InOutQuad);
        engine::Ref<MovingTileAnimation> self(this);
        engine::Ref<engine::GameObject> landing(image);
        // With the defaults the last of five images waits 0.4 seconds and lands about 5.4 seconds
        // after the call.
        engine::DOPath(flying, {start + r1 * curveAmount, end + r2 * curveAmount, end}, moveSpeed,
                       engine::PathType::CatmullRom, kPathResolution)
            .SetEase(easingType)
            .SetDelay(delayBetweenCoins * static_cast<float>(i))
            .OnComplete([self, landing, firstArrival, tileCount] {
                // Both references are tested because the component or the image may be destroyed
                // before the flight ends.
                if (self && landing) self->Land(*landing, firstArrival, tileCount);
            });
        if (look) engine::DOFade(*look, kPathEndAlpha, moveSpeed).SetEase(easingType);
        if (CashText) {
            engine::Transform& counter = CashText->transform();
            engine::NewSequence(*CashText)
                .Append(engine::DOScale(counter, kCounterPulseScale, kCounterPulseSeconds)
                            .SetEase(engine::Ease::Linear))
                .Append(engine::DOScale(counter, 1, kCounterPulseSeconds)
                            .SetEase(engine::Ease::Linear));
        }
    }
}

Vector3 MovingTileAnimation::CanvasPointOf(Vector3 world) {
    engine::Camera* camera = mainCamera ? mainCamera.get() : engine::Camera::main();
    // With no camera the flight starts at the destination itself, or at the origin if that is
    // missing too.
    if (!camera) return destination ? destination->transform().position() : Vector3{};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const engine::Vector2 canvas =
        engine::CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
    // On a root canvas a widget's world position reads as canvas units.
    return {canvas.x, canvas.y, 0};
}

engine::GameObject* MovingTileAnimation::MakeImage(Vector3 at) {
    // Repeats the fallback from Start, so an image can be made even if Start has not run yet.
    if (!tilePrefab) tilePrefab = DefaultTilePrefab();
    engine::GameObject* parent = movingCashParent ? movingCashParent.get()
                                 : overlayCanvas  ? &overlayCanvas->gameObject()
                                                  : nullptr;
    engine::GameObject* image = engine::Instantiate(tilePrefab, parent);
    image->transform().SetPosition(at);
    image->transform().SetLocalScale(Vector3::one());
    if (auto* look = image->GetComponent<engine::Image>()) look->color = tileColor;
    // With the colour-blind switch on, a flying tile shows its symbol too.
    if (const std::string_view symbol = ColourBlindMode::SymbolSprite(tileColorId);
        !symbol.empty()) {
        engine::GameObject* mark = engine::GameObject::Create("Symbol", image);
        engine::RectTransform& rect = engine::RectTransform::Of(*mark);
        // Anchors on opposite corners with no extra size stretch the symbol over the whole image,
        // whatever its size.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        auto* look = mark->AddComponent<engine::Image>();
        look->sprite = std::string(symbol);
        look->color = tileColor.ContrastInk();
        look->raycastTarget = false;
    }
    return image;
}

// Every image plays the sound and is destroyed, but only the one that finds the flag still true
// goes on to the count. Each run has its own flag, so runs in flight together are counted
// separately.
void MovingTileAnimation::Land(engine::GameObject& image, const std::shared_ptr<bool>& firstArrival,
                               int tileCount) {
    if (SoundController::instance) SoundController::instance->SliderUp();
    if (*firstArrival) {
        *firstArrival = false;
        PulseBarAndCount(tileCount);
    }
    engine::Destroy(&image);
}

void MovingTileAnimation::PulseBarAndCount(int tileCount) {
    auto count = [tileCount] {
        // The context is looked up when the count is due, not when the flight starts, so a board
        // that has gone by then is skipped.
        if (const BoardContext* board = BoardContext::instance.get(); board && board->tilesCounted)
            board->tilesCounted(tileCount);
    };
    // With no bar there is no pulse to wait for, so the count is reported at once.
    if (!sliderBar) {
        count();
        return;
    }
    engine::Transform& bar = sliderBar->transform();
    engine::DOScale(bar, kBarPulseScale, kBarPulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([&bar, count] {
            // The count is reported when the bar reaches full size, about 0.1 seconds after
            // landing, while it starts to shrink back.
            engine::DOScale(bar, 1, kBarPulseSeconds).SetEase(engine::Ease::InOutSine);
            count();
        });
}
