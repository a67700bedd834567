/// @file SceneManager.h
/// Scenes by name and build index, loaded at once or in the background.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// Progress of a background load. Loading stops at 0.9 until
/// allowSceneActivation is true; the scene then activates on the next frame.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    /// Start of the log line written after every load, followed by the name.
    static constexpr std::string_view kSceneLoadedPrefix = "Scene loaded: ";

    explicit SceneManager(World& world) : world_(world) {}

    /// Registers a scene: `build` creates its objects (runs inside a batch, so
    /// every Awake sees the whole scene).
    void Register(std::string name, int buildIndex, Builder build);
    bool Has(std::string_view name) const;

    /// Loads at the start of the next frame (the current frame finishes first).
    /// Asking again for a scene already due to load this way adds nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    /// Loads in the background over a few frames.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads now (start-up and tests).
    bool LoadSceneImmediate(std::string_view name);

    const SceneInfo& activeScene() const { return active_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    /// Called after every scene load with the new scene.
    int AddSceneLoadedListener(std::function<void(const SceneInfo&)> listener);
    void RemoveSceneLoadedListener(int id);

    /// How many frames a background load takes before it may activate.
    void SetBackgroundLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    /// Engine frame hook: advances background loads and performs due loads.
    void ProcessPending();

private:
    struct Scene {
        SceneInfo info;
        Builder build;
    };
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // null: a direct load
        int framesLeft = 0;
    };

    const Scene* Lookup(std::string_view name) const;
    const Scene* Lookup(int buildIndex) const;
    void Activate(const Scene& scene);

    World& world_;
    std::vector<Scene> scenes_;
    std::vector<Pending> pending_;
    std::map<int, std::function<void(const SceneInfo&)>> listeners_;
    int nextListener_ = 1;
    int loadFrames_ = 3;
    SceneInfo active_;
};

}  // namespace engine
