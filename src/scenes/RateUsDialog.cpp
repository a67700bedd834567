/// @file RateUsDialog.cpp
#include "scenes/RateUsDialog.h"

#include <string>

#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "scenes/UiBuild.h"
#include "services/RateUSManager.h"
#include "services/RateUsOrientationManager.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

/// Above the level's panels, with the other services dialogs.
constexpr int kRateUsSortingOrder = 905;
// Empty and filled stars use the same "star" sprite at the same size and place, so only these two
// colours tell them apart.
constexpr Color kEmptyStar{0.35f, 0.37f, 0.48f, 1};
constexpr Color kFilledStar{1.0f, 0.80f, 0.20f, 1};
constexpr float kStarSpacing = 150;

// Each layout gets its own RateUSManager, five stars and two buttons, so the portrait and
// landscape dialogs share nothing but root, which the manager holds as parentObj. The offsets
// count from the card's centre, and top is half its height.
GameObject* BuildLayout(std::string name, GameObject* root, engine::Vector2 size) {
    GameObject* layout = FullScreen(std::move(name), root);
    AddImage(*layout, Color{0, 0, 0, 0.6f});
    GameObject* card = Widget("RateUsCard", layout, {0, 0}, size);
    AddImage(*card, Color{0.16f, 0.19f, 0.32f, 1});
    const float top = size.y / 2;
    Label("RateUsTitle", card, {0, top - 100}, {size.x - 160, 100}, "Enjoying the game?", 60,
          Color::white(), true);
    Label("RateUsText", card, {0, top - 200}, {size.x - 120, 80}, "Tap a star to rate it.", 40);

    auto* manager = layout->AddComponent<RateUSManager>();
    manager->parentObj = root;
    for (int k = 1; k <= 5; ++k) {
        // Star 3 sits in the middle: k = 1 gives -300, k = 3 gives 0 and k = 5 gives 300.
        const engine::Vector2 at{kStarSpacing * static_cast<float>(k - 3), 0};
        engine::Button* empty = MakeButton(kRateUsStarPrefix + std::to_string(k), card, at,
                                           {130, 130}, kEmptyStar, "star");
        auto* model = empty->gameObject().AddComponent<EmptyStarModel>();
        model->manager = manager;
        // The index counts from 1 while filledStars counts from 0, so star k is filledStars[k -
        // 1]. The loop must keep adding them in ascending order.
        model->currentIndex = k;
        empty->onClick.AddListener([model] { model->onRateClicked(); });
        // The filled star lies over its empty one and lets taps through to it.
        GameObject* filled = Widget("RateUsFilledStar" + std::to_string(k), card, at, {130, 130});
        AddImage(*filled, kFilledStar, "star")->raycastTarget = false;
        filled->SetActive(false);
        manager->filledStars.emplace_back(filled);
    }
    manager->NotNowBtn = MakeButton(kRateUsNotNowName, card, {0, -top + 110}, {460, 120},
                                    Color{0.25f, 0.74f, 0.36f, 1}, {}, "Not Now");
    // Takes the caption from the button's first child, so this depends on MakeButton creating the
    // caption label before any other child.
    manager->NotNowButtonTxt =
        manager->NotNowBtn->gameObject().GetChild(0)->GetComponent<engine::Text>();
    manager->CloseBtn = MakeButton(kRateUsCloseName, card, {size.x / 2 - 60, top - 60}, {90, 90},
                                   Color{0.45f, 0.47f, 0.55f, 1}, {}, "X", 48);
    layout->SetActive(false);
    return layout;
}

}  // namespace

GameObject* BuildRateUsDialog() {
    GameObject* root = GameObject::Create(kRateUsDialogName);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kRateUsSortingOrder;
    canvas->overrideSorting = true;
    auto* orientation = root->AddComponent<RateUsOrientationManager>();
    // Both layouts come back switched off, so switching on the root alone shows neither card; one
    // of the two must be switched on as well.
    orientation->PortraitDialog = BuildLayout(kRateUsPortraitName, root, {900, 720});
    orientation->LandscapeDialog = BuildLayout(kRateUsLandscapeName, root, {1000, 620});
    root->SetActive(false);
    return root;
}

}  // namespace scenes
