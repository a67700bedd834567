/// @file ServicesScene.cpp
#include "scenes/ServicesScene.h"

#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "scenes/UiBuild.h"
#include "services/Corvanta.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

/// Above the level's panels, below the toast.
constexpr int kDialogSortingOrder = 900;

/// The dialog covers the whole screen while the game runs at a tenth of its
/// speed behind it; its buttons (retry, settings) come with the connectivity work.
GameObject* BuildNoInternetDialog() {
    GameObject* root = GameObject::Create(kNoInternetDialogName);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kDialogSortingOrder;
    canvas->overrideSorting = true;
    GameObject* backdrop = FullScreen("NoInternetBackdrop", root);
    AddImage(*backdrop, Color{0, 0, 0, 0.8f});
    GameObject* panel = Widget("NoInternetPanel", backdrop, {0, 0}, {860, 520});
    AddImage(*panel, Color{0.16f, 0.19f, 0.32f, 1});
    Label("NoInternetTitle", panel, {0, 120}, {780, 120}, "No Internet Connection", 64,
          Color::white(), true);
    Label("NoInternetText", panel, {0, -60}, {780, 200},
          "Please check your connection and try again.", 40);
    root->SetActive(false);
    return root;
}

}  // namespace

Corvanta* BuildServicesObjects() {
    GameObject* object = GameObject::Create("Corvanta");
    auto* facade = object->AddComponent<Corvanta>();
    facade->NoInternetDialog = BuildNoInternetDialog();
    return facade;
}

}  // namespace scenes
