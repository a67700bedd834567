/// @file ShopMainMenu.cpp
#include "frontend/ShopMainMenu.h"

#include "platform/engine/core/ProcessState.h"

namespace {
// Keeps one static reference to the newest level shop, cleared when that shop is destroyed or the
// process state is reset.
const bool g_processReset =
    engine::ProcessState::Register("ShopMainMenu", [] { ShopMainMenu::instance.reset(); });
}  // namespace

void ShopMainMenu::Awake() {
    instance = this;
}

void ShopMainMenu::Start() {
    SetInAppPrices();
    SetUpTimer();
}

void ShopMainMenu::OnDestroy() {
    ShopCommon::OnDestroy();
    // A newer shop may already have taken over the reference, so a shop clears it only while it is
    // its own.
    if (instance.get() == this) instance.reset();
}
