/// @file ShopMainMenu.h
/// The level's shop: the same products, prices, countdown and pop-up as the
/// main menu's `Shop`, in the shop panel a level opens.
#pragma once

#include "frontend/Shop.h"

/// Differs from `Shop` in two points: the newest one created is `instance`,
/// and it fills its prices before the countdown starts.
class ShopMainMenu : public ShopCommon {
public:
    static inline engine::Ref<ShopMainMenu> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
