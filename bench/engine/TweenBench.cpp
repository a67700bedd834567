/// @file TweenBench.cpp
/// Cost of the tweens in a frame: 1,000 objects with 500 running tweens, the
/// start-to-finish cost of short tweens made every frame, and cleared tiles'
/// flights (a path, a scale and fades on each flying image).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/Image.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// 1,000 objects in 50 parent groups, like a board of tiles.
std::vector<GameObject*> BuildTiles(int objects) {
    std::vector<GameObject*> groups, tiles;
    for (int g = 0; g < 50; ++g) groups.push_back(GameObject::Create("Group"));
    for (int i = 0; i < objects - 50; ++i) {
        GameObject* o = GameObject::Create("Tile", groups[static_cast<size_t>(i % 50)]);
        o->transform().SetLocalPosition({static_cast<float>(i % 7), 0.1f * (i % 10), 0});
        tiles.push_back(o);
    }
    return tiles;
}

/// Endless yoyo tweens on the first `count` tiles, in the mix the game runs:
/// local moves, scales, local rotations and a few jumps; all are mid-flight
/// when measuring starts.
void StartTweens(const std::vector<GameObject*>& tiles, int count) {
    for (int i = 0; i < count; ++i) {
        Transform& t = tiles[static_cast<size_t>(i)]->transform();
        const float duration = 0.3f + 0.01f * static_cast<float>(i % 40);
        Tween tween;
        switch (i % 4) {
            case 0:
                tween = DOLocalMove(t, t.localPosition() + Vector3{0, 1, 0}, duration);
                break;
            case 1:
                tween = DOScale(t, 1.2f, duration).SetEase(Ease::OutBack);
                break;
            case 2:
                tween = DOLocalRotate(t, {0, 180, 0}, duration).SetEase(Ease::InOutSine);
                break;
            default:
                tween = DOLocalJump(t, t.localPosition(), 0.5f, 1, duration);
                break;
        }
        tween.SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_TweenFrame(benchmark::State& state) {
    Engine engine;
    const auto tiles = BuildTiles(1000);
    StartTweens(tiles, static_cast<int>(state.range(0)));
    engine.StepFrames(10);
    for (auto _ : state) engine.Step(kFrame);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

/// Every frame 20 tiles start a 0.25 s move with a completion callback, as a
/// merge throws tiles; about 300 are in flight at any time.
void BM_TweenStartToFinish(benchmark::State& state) {
    Engine engine;
    const auto tiles = BuildTiles(1000);
    size_t next = 0;
    int finished = 0;
    auto throwSome = [&] {
        for (int i = 0; i < 20; ++i) {
            Transform& t = tiles[next++ % tiles.size()]->transform();
            DOLocalJump(t, t.localPosition(), 0.5f, 1, 0.25f).OnComplete([&finished] {
                ++finished;
            });
        }
    };
    for (int i = 0; i < 30; ++i) {
        throwSome();
        engine.Step(kFrame);
    }
    for (auto _ : state) {
        throwSome();
        engine.Step(kFrame);
    }
    benchmark::DoNotOptimize(finished);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}
BENCHMARK(BM_TweenStartToFinish)->Unit(benchmark::kMicrosecond);

/// Every 12 frames a cleared stack throws 5 images, each with a short fade
/// in, a scale, a curved path (started 0.1 s after the previous image's) with
/// a landing callback and a fade out, all 0.5 s: about 35 tweens run.
void BM_TweenFlights(benchmark::State& state) {
    Engine engine;
    int landed = 0;
    int frame = 0;
    auto throwStack = [&] {
        for (int i = 0; i < 5; ++i) {
            GameObject* image = GameObject::Create("Flying");
            Transform& t = image->transform();
            t.SetPosition({static_cast<float>(frame % 7), 2, 0});
            Image* look = image->AddComponent<Image>();
            DOFade(*look, 1, 0.01f);
            DOScale(t, 0.6f, 0.5f).SetEase(Ease::InOutQuad);
            DOPath(t, {{1, 3, 0}, {4, 6, 0}, {5, 8, 0}}, 0.5f, PathType::CatmullRom, 10)
                .SetEase(Ease::InOutCubic)
                .SetDelay(0.1f * static_cast<float>(i))
                .OnComplete([&landed, image] {
                    ++landed;
                    Destroy(image);
                });
            DOFade(*look, 0.4f, 0.5f).SetEase(Ease::InOutCubic);
        }
    };
    for (; frame < 60; ++frame) {
        if (frame % 12 == 0) throwStack();
        engine.Step(kFrame);
    }
    for (auto _ : state) {
        if (frame++ % 12 == 0) throwStack();
        engine.Step(kFrame);
    }
    benchmark::DoNotOptimize(landed);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}
BENCHMARK(BM_TweenFlights)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
