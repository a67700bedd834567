/// @file FrameBench.cpp
/// Cost of one engine frame with many objects, running tweens and sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/tween/Tween.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 90.f * Time::deltaTime();
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

struct Pulser : Component {
    int beats = 0;
    void Start() override { StartSequence(Beat()); }
    Sequence Beat() {
        for (;;) {
            co_await Wait(0.25);
            ++beats;
            co_await NextFrame();
        }
    }
};

/// 1,000 objects in 50 parent groups; every tenth one spins in Update,
/// every fifth runs a sequence (200 in all) and every other one runs an
/// endless yoyo move (500 tweens).
void BuildScene(int objects, int sequences, int tweens) {
    std::vector<GameObject*> groups;
    for (int g = 0; g < 50; ++g) groups.push_back(GameObject::Create("Group"));
    for (int i = 0; i < objects - 50; ++i) {
        GameObject* o = GameObject::Create("Tile", groups[static_cast<size_t>(i % 50)]);
        o->transform().SetLocalPosition({static_cast<float>(i % 7), 0.1f * (i % 10), 0});
        if (i % 10 == 0) o->AddComponent<Spinner>();
        if (sequences > 0 && i % 5 == 0) {
            o->AddComponent<Pulser>();
            --sequences;
        }
        if (tweens > 0 && i % 2 == 1) {
            DOLocalMove(o->transform(), {0, 1, 0}, 0.5f + 0.01f * static_cast<float>(i % 40))
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
            --tweens;
        }
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    BuildScene(1000, 200, 500);
    engine.StepFrames(2);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.SetLabel("1000 objects, 500 tweens, 200 sequences");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
