/// @file InternetNotice.cpp
#include "scenes/InternetNotice.h"

#include "frontend/AudioManagerOld.h"
#include "frontend/AudioSource.h"
#include "frontend/InternetManager.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

/// Over the level screen, under the services' dialogs.
constexpr int kNoticeSortingOrder = 850;

void BuildAudioManagerOld() {
    // Keeps a player that has survived from an earlier scene instead of adding a second one.
    if (AudioManagerOld::Instance) return;
    GameObject* object = GameObject::Create("AudioManagerOld");
    auto* source = object->AddComponent<AudioSource>();
    auto* audio = object->AddComponent<AudioManagerOld>();
    audio->audioSource = source;
    // The alert is the only clip in the list, named by the constant that InternetManager itself
    // defines, so the two cannot drift apart.
    audio->audioClips = {std::string(InternetManager::kWifiError)};
}

}  // namespace

void BuildInternetNotice() {
    BuildAudioManagerOld();
    // Tested only after the clip player, which has its own test: a missing player is made again
    // even when the notice already exists.
    if (InternetManager::Instance) return;
    GameObject* root = GameObject::Create(kInternetManagerName);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kNoticeSortingOrder;
    canvas->overrideSorting = true;
    // A strip over the top bar: play goes on offline, so it takes no presses.
    GameObject* panel = Widget(kNoInternetNoticeName, root, {0, 760}, {1000, 90});
    panel->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    AddImage(*panel, Color{0.75f, 0.2f, 0.2f, 0.92f});
    Label("NoInternetNoticeText", panel, {0, 0}, {960, 80}, "No internet connection", 38,
          Color::white(), true);
    panel->SetActive(false);
    // The manager sits on the root, which stays active, and not on the hidden panel. The panel is
    // built first so that it can be handed over as soon as the component exists.
    root->AddComponent<InternetManager>()->noInternetPanel = panel;
}

}  // namespace scenes
