/// @file MenuEffects.cpp
#include "scenes/MenuEffects.h"

#include "frontend/GenericAnimations.h"
#include "frontend/MainMenuController.h"
#include "frontend/Treasure_Handler.h"
#include "frontend/TweenManager.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

/// The panel's card pops in at every opening, the first one included.
void PopIn(const engine::Ref<engine::GameObject>& panel) {
    if (!panel || panel->childCount() == 0) return;
    engine::GameObject* card = panel->GetChild(panel->childCount() - 1);
    card->AddComponent<GenericAnimations>()->rect = &engine::RectTransform::Of(*card);
}

}  // namespace

void BuildMenuEffects(MainMenuScreen& screen) {
    MainMenuController& menu = *screen.menu;
    if (engine::Button* play = FindButton(screen.page, "PlayButton")) {
        // Play breathes, so the way into the next level is never missed.
        auto* pulse = play->gameObject().AddComponent<TweenManager>();
        pulse->isScale = true;
        pulse->isScaleLoop = true;
        pulse->startScale = 1;
        pulse->endScale = 1.08f;
        pulse->duration = 0.7f;
    }
    PopIn(menu.NoAdsPanel);
    PopIn(menu.Trasure_Panel);
    if (menu.Trasure_Panel)
        menu.Trasure_Panel->AddComponent<Treasure_Handler>()->selectors = {
            menu.selector_Hammer_btn, menu.selector_Move_btn, menu.selector_Rest_btn};
}

}  // namespace scenes
