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

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

/// A screen of menus: 40 panels of 10 widgets that tick in Update and
/// LateUpdate, all closed but two; every frame one more opens for that frame.
void BM_EngineFrameClosedPanels(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> panels;
    for (int p = 0; p < 40; ++p) {
        GameObject* panel = GameObject::Create("Panel");
        for (int w = 0; w < 10; ++w) GameObject::Create("Widget", panel)->AddComponent<Ticker>();
        panels.push_back(panel);
    }
    engine.StepFrames(2);
    for (size_t p = 2; p < panels.size(); ++p) panels[p]->SetActive(false);
    size_t next = 2;
    for (auto _ : state) {
        panels[next]->SetActive(true);
        engine.Step(1.0 / 60.0);
        panels[next]->SetActive(false);
        next = next + 1 < panels.size() ? next + 1 : 2;
    }
    state.SetLabel("400 updaters, 20 to 30 live");
}
BENCHMARK(BM_EngineFrameClosedPanels)->Unit(benchmark::kMicrosecond);

/// Short-lived objects among many: 2,000 objects stand, and every frame 20
/// more are made (a spinning one with two children) and destroyed 0.2 s
/// later, as cleared tiles fly off and go.
void BM_EngineObjectChurn(benchmark::State& state) {
    Engine engine;
    BuildScene(2000, 0, 0);
    engine.StepFrames(2);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            GameObject* o = GameObject::Create("Flight");
            o->AddComponent<Spinner>();
            GameObject::Create("Tile", o);
            GameObject::Create("Tile", o);
            Destroy(o, 0.2);
        }
        engine.Step(1.0 / 60.0);
    }
    state.SetLabel("2000 objects, 20 made and 20 destroyed a frame");
}
BENCHMARK(BM_EngineObjectChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
