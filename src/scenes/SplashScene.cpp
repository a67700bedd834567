/// @file SplashScene.cpp
#include "scenes/SplashScene.h"

#include "analytics/ByteBrewController.h"
#include "analytics/byteBrewConfig.h"
#include "frontend/AudioManagerOld.h"
#include "frontend/AudioSource.h"
#include "frontend/SortEnableObjectAfterDelay.h"
#include "frontend/SplashSceneController.h"
#include "frontend/TweenManager.h"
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

/// The clip the no-internet dialog plays through the old player.
constexpr std::string_view kWifiErrorClip = "WifiError";
constexpr float kSplashTitleDelay = 0.4f;
constexpr float kSplashPrivacyDelay = 1.0f;

/// The objects beside the facade that outlive loads.
void BuildPersistentAnalytics() {
    if (!ByteBrewController::Instance)
        GameObject::Create("ByteBrewController")->AddComponent<ByteBrewController>();
}

void BuildPersistentRemoteConfig() {
    if (!byteBrewConfig::Instance)
        GameObject::Create("byteBrewConfig")->AddComponent<byteBrewConfig>();
}

/// The scene-independent clip player: the no-internet alert and the
/// player's stored sound-effects switch.
void BuildPersistentAudio() {
    if (AudioManagerOld::Instance) return;
    GameObject* object = GameObject::Create("AudioManager");
    object->SetActive(false);
    engine::DontDestroyOnLoad(object);
    auto* effects = object->AddComponent<AudioSource>();
    auto* manager = object->AddComponent<AudioManagerOld>();
    manager->audioClips = {std::string(kWifiErrorClip)};
    manager->audioSource = effects;
    object->SetActive(true);
}

/// The splash's reveal: the logo settles in, its title and the privacy
/// link follow one after the other.
void RevealSplash(GameObject* logo, GameObject* title, GameObject* privacy) {
    auto* settle = logo->AddComponent<TweenManager>();
    settle->isScale = true;
    settle->startScale = 0.6f;
    settle->endScale = 1;
    settle->duration = 0.8f;
    title->SetActive(false);
    privacy->SetActive(false);
    auto* reveal = logo->parent()->AddComponent<SortEnableObjectAfterDelay>();
    reveal->EnableObjects = {title, privacy};
    reveal->EnableTime = {kSplashTitleDelay, kSplashPrivacyDelay};
}

}  // namespace

void EnsurePersistentServices() {
    if (Corvanta::Instance()) return;
    BuildAnalyticsObjects(*BuildServicesObjects(true));
    BuildPersistentAnalytics();
    BuildPersistentRemoteConfig();
    BuildPersistentAudio();
    BuildPurchaseObjects();
}

void BuildSplashScene() {
    GameObject* canvas = GameObject::Create("Splash Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* page = FullScreen("SplashBackground", canvas);
    AddImage(*page, Color{0.07f, 0.08f, 0.14f, 1});

    GameObject* logo = Widget("LogoArea", page, {0, 300}, {800, 500});
    AddImage(*logo, Color{0.99f, 0.75f, 0.2f, 1}, "hexagon");
    engine::Text* title =
        Label("LogoTitle", logo, {0, -330}, {800, 140}, "Tilecairn", 96, Color::white(), true);

    engine::Text* percent =
        Label("SplashLoadingText", page, {0, -420}, {600, 90}, "0%", 56, Color::white(), true);
    GameObject* barBack = Widget("LoadingBarBack", page, {0, -540}, {800, 44});
    AddImage(*barBack, Color{0.2f, 0.22f, 0.3f, 1});
    GameObject* bar = Widget("LoadingFillerBar", barBack, {0, 0}, {800, 44});
    engine::Image* fill = AddImage(*bar, Color{0.3f, 0.8f, 0.45f, 1});
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;

    engine::Button* privacy = MakeButton("PrivacyPolicyButton", page, {0, -830}, {480, 90},
                                         Color{0.16f, 0.19f, 0.32f, 1}, "", "Privacy Policy", 36);

    RevealSplash(logo, &title->gameObject(), &privacy->gameObject());

    // Everything the services layer brings up, switched off until the count ends.
    Corvanta* facade = BuildServicesObjects(false);
    GameObject* remote = BuildAnalyticsObjects(*facade, false);
    BuildPersistentAnalytics();
    BuildPersistentRemoteConfig();
    BuildPersistentAudio();
    BuildPurchaseObjects();

    auto* controller =
        GameObject::Create("SplashSceneController")->AddComponent<SplashSceneController>();
    controller->loadingText = percent;
    controller->loadingFillerBar = fill;
    controller->LogoArea = logo;
    controller->Corvanta = &facade->gameObject();
    controller->FirebaseRemoteValues = remote;
    controller->privacyPolicyLink = std::string(kPrivacyPolicyLink);
    privacy->onClick.AddListener([c = engine::Ref<SplashSceneController>(controller)] {
        if (c) c->PrivacyPolicyLinkButton();
    });
}

bool OpenFirstScene(engine::SceneManager& scenes, std::string_view first) {
    if (!scenes.Has(first)) return false;
    if (first != kSplashSceneName) EnsurePersistentServices();
    return scenes.LoadSceneImmediate(first) && scenes.activeScene().name == first;
}

}  // namespace scenes
