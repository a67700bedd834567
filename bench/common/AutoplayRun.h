/// @file AutoplayRun.h
/// One autoplay run in this process, for the benchmarks that let the bot
/// play: a fresh memory store (set to `level` when it is above 0), the real
/// scenes with the null renderer, the engine seeded with `seed`.
#pragma once

#include <cstdint>

#include "app/Autoplay.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"

inline app::AutoplayReport PlayFresh(std::uint64_t seed, int level,
                                     const app::AutoplaySettings& settings) {
    engine::ScopedMemoryPrefs prefs;
    engine::ProcessState::ResetAll();
    DevMode::SetEnabled(false);
    if (level > 0) engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, level);
    app::AutoplayReport report;
    {
        engine::EngineOptions options;
        options.seed = seed;
        engine::Engine engine(options);
        engine::NullRenderBackend renderer;
        engine.SetRenderer(&renderer);
        RegisterGameScenes(engine.scenes());
        engine.scenes().LoadSceneImmediate(GameManager::kGameSceneName);
        report = app::PlayLevels(engine, settings);
    }
    engine::ProcessState::ResetAll();
    return report;
}
