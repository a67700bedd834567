/// @file LevelPanels.cpp
#include "scenes/LevelPanels.h"
#include "scenes/ColourBlindSwitchUi.h"

#include <string>

#include "economy/LevelCompleteAnimation.h"
#include "frontend/GenericAnimations.h"
#include "frontend/Rotate.h"
#include "frontend/Scroller_Controller.h"
#include "frontend/SortEnableObjectAfterDelay.h"
#include "frontend/SoundController.h"
#include "frontend/TweenManager.h"
#include "frontend/test.h"
#include "level/ClockNeedleAnimation.h"
#include "level/GameManager.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "scenes/SceneSound.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Completes the panels that the screen builder left bare and binds their buttons to the level
// controller. Each helper takes a card from LevelScreen, finds children by name, adds missing
// widgets and attaches small animation components that run by themselves afterwards. The sound
// part is separate: it needs only the screen, makes the off-markers first and returns the
// controller that receives them. The win panel's coin gets its spin only if the level-end builder
// has already added its component.
constexpr Color kTipColor{0.10f, 0.12f, 0.22f, 1};
constexpr Color kMuted{0.78f, 0.82f, 0.92f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kRed{0.90f, 0.30f, 0.30f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};

/// The pause card grows to hold the tips under its switches.
constexpr Vector2 kPauseCardSize{760, 1260};
// The card grows from 900 to 1260, which puts its top edge at 630. Raising the title from 350 to
// 530 keeps it 100 units below that edge.
constexpr float kPauseTitleY = 530;
/// Below the row of sound switches.
constexpr float kColourBlindSwitchY = -470;
constexpr Vector2 kTipsSize{660, 220};
constexpr float kTipsY = -470;
// The tips view ends at -470 - 110 = -580, so the 24-high dots sit just below it and still above
// the card's edge at -630.
constexpr float kDotsY = -600;
constexpr float kDotSpacing = 44;
constexpr const char* kOpenDot = "circle";
constexpr const char* kClosedDot = "glow";

// The length of this list sets the number of pages and dots, so a new tip needs no other change
// here.
constexpr const char* kTips[] = {
    "Drop a stack next to the same colour: the top tiles jump across.",
    "Ten tiles of one colour on a stack clear and fill the goal.",
    "Out of room? The hammer smashes one stack and frees its cell.",
};

// Accepts a null root and returns null for it, so a lookup can be chained on a panel that may not
// be there.
GameObject* Child(GameObject* root, std::string_view path) {
    return root ? root->FindChild(path) : nullptr;
}

/// A page of tips under the switches that turns itself every two seconds
/// and follows a swipe.
void BuildTips(GameObject* card) {
    GameObject* view = Widget("TipsView", card, {0, kTipsY}, kTipsSize);
    // The viewport only clips; the carousel moves its pages itself.
    auto* clip = view->AddComponent<engine::ScrollRect>();
    clip->horizontal = false;
    clip->vertical = false;
    AddImage(*view, kTipColor);
    GameObject* content = Widget("TipsContent", view, {0, 0}, kTipsSize);
    // The content and the labels ignore raycasts, so a swipe reaches the view that carries the
    // carousel.
    AddImage(*content, {0, 0, 0, 0})->raycastTarget = false;

    auto* carousel = view->AddComponent<Scroller_Controller>();
    carousel->Inapp_content = &engine::RectTransform::Of(*content);
    // One page forward moves the content left by one view width. Page k lies at 660 x k, so page 2
    // at 1320 is centred after two steps of -660.
    carousel->page_offset = {-kTipsSize.x, 0, 0};
    carousel->duration_Time = 0.4f;
    carousel->easeType = engine::Ease::OutCubic;
    carousel->Open_Sprite = kOpenDot;
    carousel->Close_Sprite = kClosedDot;
    const int pages = static_cast<int>(std::size(kTips));
    carousel->Max_page = pages;
    for (int k = 0; k < pages; ++k) {
        const std::string n = std::to_string(k + 1);
        engine::Text* tip = Label("Tip" + n, content, {kTipsSize.x * static_cast<float>(k), 0},
                                  {kTipsSize.x - 60, kTipsSize.y - 40}, kTips[k], 36, kMuted);
        tip->raycastTarget = false;
        // The dots hang on the card because the view would clip them. They are centred around x =
        // 0: three pages give -44, 0 and 44, and the float division keeps the half step for an
        // even count.
        GameObject* dot =
            Widget("TipDot" + n, card,
                   {kDotSpacing * (static_cast<float>(k) - (pages - 1) / 2.f), kDotsY}, {24, 24});
        engine::Image* image = AddImage(*dot, kGold, kClosedDot);
        image->raycastTarget = false;
        // Dots are added in page order, so a dot's index is its page's index.
        carousel->Dots_Image.emplace_back(image);
    }
}

// Enlarges the pause card, adds the tips and the colour-blind switch, and binds the buttons that
// go to the level controller. The restart button is bound with the level-end panels, and the music
// and vibration switches in BuildLevelSound.
void BuildPausePanel(LevelScreen& ui, GameManager& gm) {
    GameObject* card = ui.settingsInsidePanel;
    // The buttons are placed from the card's centre, so growing the card leaves them where they
    // are and only the title has to move.
    engine::RectTransform::Of(*card).SetSizeDelta(kPauseCardSize);
    if (GameObject* title = Child(card, "SettingsTitle"))
        engine::RectTransform::Of(*title).SetAnchoredPosition({0, kPauseTitleY});
    BuildTips(card);

    BindClick(ui.settingButton, gm, &GameManager::SettingsButton);
    BindClick(FindButton(card, "ResumeButton"), gm, &GameManager::ResumeButton);
    BindClick(FindButton(card, "HomeButton"), gm, &GameManager::HomeButton);
    BindClick(FindButton(card, "SoundButton"), gm, &GameManager::SoundToggle);
    BuildColourBlindSwitch(card, {0, kColourBlindSwitchY});
}

/// A card that pops in whenever its panel opens, the first time included.
void PopIn(GameObject* card) {
    if (!card) return;
    // The animation sits on the card and not on the full-screen panel, so the dimmer does not
    // scale with it.
    card->AddComponent<GenericAnimations>()->rect = &engine::RectTransform::Of(*card);
}

void BuildRemoveAds(LevelScreen& ui, GameManager& gm) {
    GameObject* card = Child(ui.removeAdsPanel, "RemoveAdsPanelInside");
    // On the 760 x 700 card this 90-unit button reaches 375 and 345, just inside the corner at 380
    // and 350.
    engine::Button* close =
        MakeButton(kRemoveAdsCloseButton, card, {330, 300}, {90, 90}, kRed, "close");
    BindClick(close, gm, &GameManager::RemoveAdsPanelCrossButton);
    BindClick(FindButton(card, "RemoveAdsBuyButton"), gm, &GameManager::RemoveAdsButtonPressed);
    BindClick(ui.removeAdsButton, gm, &GameManager::RemoveAdsButtonPressed);
    PopIn(card);

    // The way out shows a moment after the offer, once it has been seen.
    GameObject* closeObject = &close->gameObject();
    // The button starts hidden so that the first opening has the delay too.
    closeObject->SetActive(false);
    auto* reveal = card->AddComponent<SortEnableObjectAfterDelay>();
    // The two lists are parallel: the object at an index waits for the time at the same index.
    reveal->EnableObjects = {closeObject};
    reveal->EnableTime = {kRemoveAdsCloseDelay};
    // Hiding the button again along with the card makes the next opening wait as well.
    reveal->isDisableOnDisable = true;
    reveal->DisableobjectOndisable = closeObject;

    // The offer's buy button breathes while the offer is up.
    engine::Button* buy = FindButton(card, "RemoveAdsBuyButton");
    // Leaving here drops the pulse, so steps that do not need the buy button belong above this
    // line.
    if (!buy) return;
    auto* pulse = buy->gameObject().AddComponent<TweenManager>();
    pulse->isScale = true;
    pulse->isScaleLoop = true;
    pulse->startScale = 1;
    // At the peak the 460-wide button measures about 515, still well inside the 760-wide card.
    pulse->endScale = 1.12f;
    pulse->duration = 0.6f;
}

// The button is a child of the cash counter, so it moves and scales with it. The bar ends at 140
// and the button spans 115 to 185, so it overhangs the right end.
void BuildShopButton(LevelScreen& ui, GameManager& gm) {
    engine::Button* open =
        MakeButton(kShopOpenButton, ui.coinBar, {150, 0}, {70, 70}, kGreen, "plus");
    BindClick(open, gm, &GameManager::ShopButton);
    PopIn(ui.shopInsidePanel);
}

/// The needle on the level clock's icon, stepping a quarter turn every 2 s.
void BuildClockNeedle(LevelScreen& ui) {
    GameObject* icon = Child(ui.timer, "ClockIcon");
    if (!icon) return;
    GameObject* needle = Widget("ClockNeedle", icon, {0, 0}, {6, 24});
    // With the pivot at its lower end the needle turns around the clock's centre instead of its
    // own middle. It reaches 24 units out, within the 30-unit half-width of the icon.
    engine::RectTransform::Of(*needle).SetPivot({0.5f, 0});
    AddImage(*needle, {0.1f, 0.1f, 0.12f, 1})->raycastTarget = false;
    ui.timer->AddComponent<ClockNeedleAnimation>()->needleTransform = needle;
}

}  // namespace

SoundController* BuildLevelSound(LevelScreen& ui) {
    GameObject* card = ui.settingsInsidePanel;
    SoundSwitchMarkers markers;
    // The markers are made before the sound controller because it receives them when it is built.
    markers.soundOFF = BuildOffMarker("SoundOff", Child(card, "SoundButton"));
    markers.musicOFF = BuildOffMarker("MusicOff", Child(card, "MusicButton"));
    markers.vibrationOFF = BuildOffMarker("VibrationOff", Child(card, "VibrationButton"));
    SoundController* sound = BuildSceneSound(markers);
    BindClick(FindButton(card, "MusicButton"), *sound, &SoundController::setMusic);
    BindClick(FindButton(card, "VibrationButton"), *sound, &SoundController::setVibration);
    return sound;
}

// Run this after BuildLevelEnd: without the component that adds to the win panel, the coin's spin
// is skipped silently.
void BuildLevelPanels(LevelScreen& ui, GameManager& gm) {
    BuildPausePanel(ui, gm);
    BuildRemoveAds(ui, gm);
    BuildShopButton(ui, gm);
    BuildClockNeedle(ui);
    // The level-complete panel's coin spins while its coins fly out.
    if (auto* panel = ui.winPanel->GetComponent<LevelCompleteAnimation>())
        if (panel->coinIcon) panel->coinIcon->AddComponent<Rotate>();
    engine::GameObject::Create("test")->AddComponent<test>();
}

}  // namespace scenes
