/// @file BoardInput.cpp
#include "level/BoardInput.h"

#include "level/GameManager.h"

bool BoardInput::Blocked() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return true;
    if (gm->win || gm->fail || gm->pause) return true;
    // A panel that lets presses through while it fades in must still keep
    // the board quiet, so the panels are asked directly rather than trusting
    // the UI to swallow every press.
    for (const auto* panel : {&gm->retryPanel, &gm->winPanel, &gm->settingsPanel, &gm->shopPanel,
                              &gm->powerUpsBuyPanel, &gm->RemoveAdsPanel, &gm->loadingScreen})
        if (*panel && (*panel)->activeInHierarchy()) return true;
    return false;
}
