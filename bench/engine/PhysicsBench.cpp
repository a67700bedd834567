/// @file PhysicsBench.cpp
/// The board's per-frame physics load: neighbour box queries and camera rays
/// over a turned board of 40 cells with 50 stacks of tiles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace engine {
namespace {

// Each benchmark builds its own board before its loop, so only queries are timed. The constructor
// lays out colliders on two layers, then a camera looking down at the origin. The stack benchmark
// walks `stacks`, while the ray benchmark uses `camera`. `engine` must exist before the first
// GameObject is created, which holds because members are built before the constructor body runs.
struct Board {
    Engine engine;
    std::vector<GameObject*> stacks;
    Camera* camera = nullptr;

    Board() {
        GameObject* board = GameObject::Create("Board");
        board->transform().SetEulerAngles({0, 30, 0});
        for (int i = 0; i < 90; ++i) {
            // Column q runs from -5 to 4 and row r from -4 to 4. For i = 47, q = 2 and r = 0,
            // giving local x 1.5, y 0.25 and z about 0.87.
            const int q = i % 10 - 5, r = i / 10 - 4;
            GameObject* go = GameObject::Create("Cell", board);
            go->transform().SetLocalPosition(
                {0.75f * q, i < 40 ? 0.f : 0.25f, std::sqrt(3.f) * 0.5f * (r + q * 0.5f)});
            go->SetLayer(i < 40 ? 9 : 15);
            go->AddComponent<BoxCollider>()->size = {0.8f, 0.2f, 0.8f};
            if (i >= 40) {
                stacks.push_back(go);
                for (int t = 0; t < 6; ++t) GameObject::Create("Tile", go);
            }
        }
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag(kMainCameraTag);
        eye->transform().SetPosition({0, 9, -7});
        eye->transform().LookAt({0, 0, 0});
        camera = eye->AddComponent<Camera>();
    }
};

void BM_NeighbourQueriesForEveryStack(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        for (GameObject* s : b.stacks)
            benchmark::DoNotOptimize(
                Physics::OverlapBox(s->transform().position(), {0.5f, 0.5f, 0.5f}, 1 << 15));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.stacks.size()));
}
BENCHMARK(BM_NeighbourQueriesForEveryStack);

void BM_CameraRayThroughScreenCentre(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(b.camera->ScreenPointToRay({540, 960}), hit));
    }
}
BENCHMARK(BM_CameraRayThroughScreenCentre);

}  // namespace
}  // namespace engine
