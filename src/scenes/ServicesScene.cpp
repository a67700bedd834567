/// @file ServicesScene.cpp
#include "scenes/ServicesScene.h"

#include <string>
#include <vector>

#include "level/AddsCalling.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Text.h"
#include "scenes/RateUsDialog.h"
#include "scenes/UiBuild.h"
#include "services/AdsDevPanel.h"
#include "services/Corvanta.h"
#include "services/NoInternetDialog.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

/// Above the level's panels, below the toast.
constexpr int kDialogSortingOrder = 900;

/// One layout of the no-connection dialog: a card with the message, quit and retry.
GameObject* BuildNoInternetLayout(std::string name, GameObject* backdrop, engine::Vector2 size,
                                  NoInternetDialog& dialog) {
    GameObject* panel = Widget(std::move(name), backdrop, {0, 0}, size);
    AddImage(*panel, Color{0.16f, 0.19f, 0.32f, 1});
    // Half the card's height, so rows keep their distance from the edges in both layouts: at 620
    // high top is 310, which puts the title at 200 and the buttons at -200.
    const float top = size.y / 2;
    Label("NoInternetTitle", panel, {0, top - 110}, {size.x - 80, 110}, "No Internet Connection",
          64, Color::white(), true);
    Label("NoInternetText", panel, {0, top - 250}, {size.x - 80, 160},
          "Please check your connection and try again.", 40);
    // Both layouts give their buttons the same names, so a lookup by name has to start from the
    // wanted panel. The listener's reference to the dialog holds because the component sits on the
    // root that also owns these buttons.
    MakeButton(kNoInternetRetryName, panel, {170, -top + 110}, {300, 120},
               Color{0.25f, 0.74f, 0.36f, 1}, {}, "Retry")
        ->onClick.AddListener([&dialog] { dialog.retry(); });
    MakeButton(kNoInternetQuitName, panel, {-170, -top + 110}, {300, 120},
               Color{0.55f, 0.56f, 0.62f, 1}, {}, "Quit")
        ->onClick.AddListener([&dialog] { dialog.quite(); });
    panel->SetActive(false);
    return panel;
}

/// The dialog covers the whole screen while the game runs at a tenth of its
/// speed behind it.
GameObject* BuildNoInternetDialog() {
    GameObject* root = GameObject::Create(kNoInternetDialogName);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kDialogSortingOrder;
    canvas->overrideSorting = true;
    // Added before the layouts, since their button listeners capture a reference to it.
    auto* dialog = root->AddComponent<NoInternetDialog>();
    GameObject* backdrop = FullScreen("NoInternetBackdrop", root);
    AddImage(*backdrop, Color{0, 0, 0, 0.8f});
    // Both panels hang under one backdrop and come back switched off, so the root alone shows only
    // the dimmed screen until one of them is switched on.
    dialog->portrait = BuildNoInternetLayout("NoInternetPanel", backdrop, {860, 620}, *dialog);
    dialog->landscape =
        BuildNoInternetLayout("NoInternetPanelLandscape", backdrop, {1000, 520}, *dialog);
    root->SetActive(false);
    return root;
}

/// Covers the screen behind an app-open ad while it comes up.
GameObject* BuildOpenAdBackdrop() {
    GameObject* root = GameObject::Create(kOpenAdBackdropName);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    // This gives 910, over the no-connection dialog at 900 and the rating dialog at 905, yet under
    // the developer panel at 950.
    canvas->sortingOrder = kDialogSortingOrder + 10;
    canvas->overrideSorting = true;
    AddImage(*FullScreen("OpenAdBackdrop", root), Color{0, 0, 0, 1});
    root->SetActive(false);
    return root;
}

/// Above the dialogs, below the toast and the test ads.
constexpr int kDevPanelSortingOrder = 950;

/// The developer's ads panel: hidden until the developer key opens it.
void BuildAdsDevPanel() {
    GameObject* root = GameObject::Create(kAdsDevPanelName);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kDevPanelSortingOrder;
    canvas->overrideSorting = true;
    // The component sits on the root, which stays active; only the window below it is switched
    // off. Moving it onto the window would switch the component off together with what it has to
    // open.
    auto* panel = root->AddComponent<AdsDevPanel>();

    GameObject* window = Widget("AdsDevPanelWindow", root, {0, 120}, {900, 1260});
    AddImage(*window, Color{0.12f, 0.13f, 0.18f, 0.96f});
    panel->panel = window;
    Label("AdsDevPanelTitle", window, {0, 560}, {840, 90}, "Ads", 56, Color::white(), true);

    GameObject* picker = Widget("AdsDevPlacement", window, {0, 450}, {700, 90});
    AddImage(*picker, Color{0.24f, 0.26f, 0.34f, 1});
    auto* dropdown = picker->AddComponent<engine::Dropdown>();
    dropdown->captionText = Label("AdsDevPlacementText", picker, {0, 0}, {700, 90}, "", 40);
    std::vector<std::string> names;
    // Walks the enum from 0 up to and including Shop, so an option's index equals its placement's
    // value. This relies on the values having no gaps and on Shop being the last; a placement
    // added after Shop would not be listed.
    for (int p = 0; p <= static_cast<int>(CorvantaPlaceholders::Shop); ++p)
        names.push_back(PlaceholderName(static_cast<CorvantaPlaceholders>(p)));
    dropdown->SetOptions(std::move(names));
    panel->placementDropdown = dropdown;

    // Ties a button's object name and caption to the panel method it runs, so a new action without
    // arguments needs only a new table entry.
    struct Action {
        const char* name;
        const char* caption;
        void (AdsDevPanel::*run)();
    };
    static constexpr Action kActions[] = {
        {"AdsDevShowInterstitial", "Show interstitial", &AdsDevPanel::ShowInterstitial},
        {"AdsDevShowRewarded", "Show rewarded video", &AdsDevPanel::ShowRewardedVideo},
        {"AdsDevShowRVInter", "Show rewarded interstitial", &AdsDevPanel::ShowRewardedInterstitial},
        {"AdsDevShowBanner", "Show banner", &AdsDevPanel::ShowBanner},
        {"AdsDevHideBanner", "Hide banner", &AdsDevPanel::HideBanner},
        {"AdsDevShowMrec", "Show MREC", &AdsDevPanel::ShowBigBanner},
        {"AdsDevHideMrec", "Hide MREC", &AdsDevPanel::HideBigBanner},
        {"AdsDevRemoveAds", "Remove ads", &AdsDevPanel::RemoveAds},
    };
    // The rows are 96 high and 116 apart, which leaves gaps of 20. The eight actions run from 330
    // down to -482. A ninth would sit at -598 with its lower edge at -646, past the window's edge
    // at -630, so the window would have to grow.
    float y = 330;
    for (const Action& action : kActions) {
        engine::Button* button = MakeButton(action.name, window, {0, y}, {700, 96},
                                            Color{0.3f, 0.42f, 0.7f, 1}, {}, action.caption, 40);
        // The member pointer is copied into the listener, and panel stays valid for it because the
        // component's object is the ancestor of every button here.
        button->onClick.AddListener([panel, run = action.run] { (panel->*run)(); });
        y -= 116;
    }
    window->SetActive(false);
}

}  // namespace

Corvanta* BuildServicesObjects(bool active) {
    GameObject* object = GameObject::Create("Corvanta");
    // Has to come before the facade is added: on an object that is already off, the component does
    // not wake until the object is switched on.
    if (!active) object->SetActive(false);
    // The facade adds its format and app-open managers when it wakes.
    auto* facade = object->AddComponent<Corvanta>();
    object->AddComponent<AddsCalling>();
    // A child of the facade's object, so it stays hidden while that object is off, whatever its
    // own switch says.
    GameObject* rvInter = GameObject::Create("RVInterObj", object);
    rvInter->SetActive(false);
    facade->RVInterObj = rvInter;
    // The dialogs, the backdrop and the developer panel are root objects of their own, each kept
    // across loads by its builder. They are therefore built in full even when the facade's object
    // is switched off.
    facade->NoInternetDialog = BuildNoInternetDialog();
    facade->RateUsDialog = BuildRateUsDialog();
    facade->OpenAdBG = BuildOpenAdBackdrop();
    BuildAdsDevPanel();
    return facade;
}

}  // namespace scenes
