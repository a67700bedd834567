/// @file BootstrapScene.cpp
#include "scenes/BootstrapScene.h"

#include "analytics/ByteBrewController.h"
#include "analytics/byteBrewConfig.h"
#include "level/AddsCalling.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ProcessState.h"
#include "scenes/AnalyticsObjects.h"
#include "scenes/ServicesScene.h"
#include "services/Corvanta.h"

namespace scenes {
namespace {

engine::ProcessWide<std::string> g_target{std::string()};

}  // namespace

void EnsurePersistentServices() {
    using engine::GameObject;
    if (Corvanta::Instance()) return;
    Corvanta* facade = BuildServicesObjects();
    facade->gameObject().AddComponent<AddsCalling>();
    BuildAnalyticsObjects(*facade);
    GameObject* analytics = GameObject::Create("ByteBrewController");
    analytics->AddComponent<ByteBrewController>();
    GameObject* remote = GameObject::Create("byteBrewConfig");
    remote->AddComponent<byteBrewConfig>();
}

void BuildBootstrapScene() {
    EnsurePersistentServices();
    if (!g_target.get().empty()) engine::Engine::Current().scenes().LoadScene(g_target.get());
}

void SetBootstrapTarget(std::string_view first) {
    g_target = std::string(first);
}

bool StartFromBootstrap(engine::SceneManager& scenes, std::string_view first) {
    if (!scenes.Has(first) || !scenes.Has(kBootstrapSceneName)) return false;
    SetBootstrapTarget(first);
    if (!scenes.LoadSceneImmediate(kBootstrapSceneName)) return false;
    // The load the bootstrap asked for happens now rather than on the first
    // frame: the run's first frame is the first scene's, as it always was.
    scenes.ProcessPending();
    return scenes.activeScene().name == first;
}

}  // namespace scenes
