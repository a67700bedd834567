/// @file SplashScene.cpp
#include "scenes/SplashScene.h"

#include "analytics/ByteBrewController.h"
#include "analytics/byteBrewConfig.h"
#include "frontend/SplashSceneController.h"
#include "level/AddsCalling.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "scenes/AnalyticsObjects.h"
#include "scenes/PurchaseObjects.h"
#include "scenes/ServicesScene.h"
#include "scenes/UiBuild.h"
#include "services/Corvanta.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

/// The objects beside the facade that outlive loads.
void BuildPersistentAnalytics() {
    // Skipped when an instance already exists, so the splash and a direct start can both call this
    // without making a second object.
    if (!ByteBrewController::Instance)
        GameObject::Create("ByteBrewController")->AddComponent<ByteBrewController>();
}

void BuildPersistentRemoteConfig() {
    if (!byteBrewConfig::Instance)
        GameObject::Create("byteBrewConfig")->AddComponent<byteBrewConfig>();
}

}  // namespace

void EnsurePersistentServices() {
    // The facade stands for the whole set: once it exists, none of the objects below are built
    // again.
    if (Corvanta::Instance()) return;
    // The services object comes first because BuildAnalyticsObjects works on the facade it
    // returns.
    BuildAnalyticsObjects(*BuildServicesObjects(true));
    BuildPersistentAnalytics();
    BuildPersistentRemoteConfig();
    BuildPurchaseObjects();
}

void BuildSplashScene() {
    GameObject* canvas = GameObject::Create("Splash Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* page = FullScreen("SplashBackground", canvas);
    AddImage(*page, Color{0.07f, 0.08f, 0.14f, 1});

    GameObject* logo = Widget("LogoArea", page, {0, 300}, {800, 500});
    AddImage(*logo, Color{0.99f, 0.75f, 0.2f, 1}, "hexagon");
    // The logo is 500 high, so its lower edge lies 250 below its centre; at -330 the title's
    // centre sits 80 under that edge.
    Label("LogoTitle", logo, {0, -330}, {800, 140}, "Tilecairn", 96, Color::white(), true);

    engine::Text* percent =
        Label("SplashLoadingText", page, {0, -420}, {600, 90}, "0%", 56, Color::white(), true);
    GameObject* barBack = Widget("LoadingBarBack", page, {0, -540}, {800, 44});
    AddImage(*barBack, Color{0.2f, 0.22f, 0.3f, 1});
    // Same size as its back and centred on it, so a fill amount of 1 covers the back exactly.
    GameObject* bar = Widget("LoadingFillerBar", barBack, {0, 0}, {800, 44});
    engine::Image* fill = AddImage(*bar, Color{0.3f, 0.8f, 0.45f, 1});
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;

    engine::Button* privacy = MakeButton("PrivacyPolicyButton", page, {0, -830}, {480, 90},
                                         Color{0.16f, 0.19f, 0.32f, 1}, "", "Privacy Policy", 36);

    // Everything the services layer brings up, switched off until the count ends.
    Corvanta* facade = BuildServicesObjects(false);
    GameObject* remote = BuildAnalyticsObjects(*facade, false);
    BuildPersistentAnalytics();
    BuildPersistentRemoteConfig();
    BuildPurchaseObjects();

    auto* controller =
        GameObject::Create("SplashSceneController")->AddComponent<SplashSceneController>();
    controller->loadingText = percent;
    controller->loadingFillerBar = fill;
    controller->LogoArea = logo;
    // The object is handed over rather than the component, since it is the object that was built
    // switched off.
    controller->Corvanta = &facade->gameObject();
    controller->FirebaseRemoteValues = remote;
    controller->privacyPolicyLink = std::string(kPrivacyPolicyLink);
    // The listener holds a Ref and tests it, so a press after the controller is gone does nothing.
    privacy->onClick.AddListener([c = engine::Ref<SplashSceneController>(controller)] {
        if (c) c->PrivacyPolicyLinkButton();
    });
}

bool OpenFirstScene(engine::SceneManager& scenes, std::string_view first) {
    if (!scenes.Has(first)) return false;
    // The splash is left out because it builds these objects itself with the facade off; made here
    // first, they would already be switched on. Any other scene needs them before it loads.
    if (first != kSplashSceneName) EnsurePersistentServices();
    // A load that reports success but leaves another scene active still counts as a failure.
    return scenes.LoadSceneImmediate(first) && scenes.activeScene().name == first;
}

}  // namespace scenes
