/// @file SceneManager.cpp
#include "platform/engine/core/SceneManager.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace engine {

// Keeps a table of scenes and a queue of loads, and replaces the world's scene objects when a load
// comes due. Requests check the table first and are then queued; ProcessPending works through the
// queue, while LoadSceneImmediate skips it, and both end in Activate. Registering a known name
// replaces its entry, so names stay unique and a queued name can still be found later.
void SceneManager::Register(std::string name, int buildIndex, Builder build) {
    std::erase_if(scenes_, [&](const Scene& s) { return s.info.name == name; });
    scenes_.push_back({{std::move(name), buildIndex}, std::move(build)});
}

bool SceneManager::Has(std::string_view name) const {
    return Lookup(name) != nullptr;
}

const SceneManager::Scene* SceneManager::Lookup(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s.info.name == name) return &s;
    return nullptr;
}

// Build indices are not checked for duplicates; the earliest entry in the table wins.
const SceneManager::Scene* SceneManager::Lookup(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s.info.buildIndex == buildIndex) return &s;
    return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!Lookup(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return;
    }
    // Several callers may ask for the same reload in one frame (a debug key
    // seen by more than one component): it still happens once.
    for (const Pending& p : pending_)
        if (!p.op && p.name == name) return;
    // The null operation marks a direct load, which ProcessPending activates without counting
    // frames.
    pending_.push_back({std::string(name), nullptr, 0});
}

void SceneManager::LoadScene(int buildIndex) {
    const Scene* s = Lookup(buildIndex);
    if (!s) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: it is not registered");
        return;
    }
    LoadScene(s->info.name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Lookup(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        // A failed request still returns a finished operation, so code waiting on `isDone` does
        // not wait forever; its progress stays 0.
        op->isDone = true;
        return op;
    }
    pending_.push_back({std::string(name), op, loadFrames_});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const Scene* s = Lookup(buildIndex);
    if (!s) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: it is not registered");
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(s->info.name);
}

bool SceneManager::LoadSceneImmediate(std::string_view name) {
    const Scene* s = Lookup(name);
    if (!s) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return false;
    }
    Activate(*s);
    return true;
}

int SceneManager::AddSceneLoadedListener(std::function<void(const SceneInfo&)> listener) {
    // Ids start at 1 and are not reused; the map's order makes listeners run in the order they
    // were added.
    int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    listeners_.erase(id);
}

void SceneManager::ProcessPending() {
    // One activation per frame: a direct load goes at once, a background
    // load once its frames are spent and activation is allowed.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (!p.op) {
            // A copy, because the builder may register scenes and so move the table's entries.
            Scene scene = *Lookup(p.name);
            // Removed before activation, since the builder or a listener may queue further loads.
            pending_.erase(pending_.begin() + static_cast<long>(i));
            Activate(scene);
            return;
        }
        if (p.framesLeft > 0) {
            --p.framesLeft;
            // With 3 frames, successive calls report 0.3, 0.6 and 0.9; the fourth call may
            // activate.
            p.op->progress = 0.9f * static_cast<float>(loadFrames_ - p.framesLeft) /
                             static_cast<float>(loadFrames_);
            continue;
        }
        p.op->progress = 0.9f;
        // A load held back here does not block the queue: the loop goes on to the entries behind
        // it.
        if (p.op->allowSceneActivation) {
            Scene scene = *Lookup(p.name);
            // Keeps the operation alive, as `p` is no longer valid after the erase.
            auto op = p.op;
            pending_.erase(pending_.begin() + static_cast<long>(i));
            Activate(scene);
            op->progress = 1.f;
            // Set only after Activate returns, so whoever sees `isDone` finds the new scene built
            // and its listeners called.
            op->isDone = true;
            return;
        }
    }
}

void SceneManager::Activate(const Scene& scene) {
    world_.DestroySceneObjects();
    // Set before the build, so hooks that run during it already read the new scene's info.
    active_ = scene.info;
    world_.BeginBatch();
    scene.build();
    world_.EndBatch();
    Log::Info(std::string(kSceneLoadedPrefix) + scene.info.name);
    auto listeners = listeners_;  // a listener may remove itself
    for (auto& [id, fn] : listeners) fn(active_);
}

}  // namespace engine
