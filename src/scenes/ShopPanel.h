/// @file ShopPanel.h
/// The contents of a shop panel (the main menu's and the level's): the
/// offer countdown, the VIP pack and its pop-up, the seven products with
/// their price buttons and cash for a video.
#pragma once

#include <string_view>

#include "platform/engine/core/GameObject.h"

class Shop;
class ShopCommon;
class ShopMainMenu;

namespace scenes {

inline constexpr std::string_view kShopTimerTextName = "ShopTimerText";
inline constexpr std::string_view kVipPackPopUpName = "VipPackPopUp";
inline constexpr std::string_view kFreeCashButtonName = "ShopFreeCashButton";

/// Fills `inside` (a card about 860 × 1300) with the shop and binds its
/// buttons to `shop`; the price buttons show the store's prices once the
/// shop fills them ("Buy" until then).
void BuildShopPanelContents(engine::GameObject& inside, ShopCommon& shop);

/// The level's shop in the level's shop panel card.
ShopMainMenu* BuildLevelShop(engine::GameObject& inside);
/// The main menu's shop in the menu's shop panel card.
Shop* BuildMenuShop(engine::GameObject& inside);

}  // namespace scenes
