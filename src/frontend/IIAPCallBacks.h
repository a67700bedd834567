/// @file IIAPCallBacks.h
/// The products the game registers with the store, and the interface of
/// whatever grants a purchase (the shops, and the granter that works with
/// no shop open).
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/time/Sequence.h"

enum class ProductType { Consumable = 0, NonConsumable = 1 };

/// One product as scene data registers it.
struct SKU {
    std::string ID;
    /// Shown in the thank-you text.
    std::string name;
    ProductType productType = ProductType::Consumable;
};

class IIAPCallBacks {
public:
    virtual ~IIAPCallBacks() = default;
    /// Grants the product `id`; true when something was granted.
    virtual bool PurchaseSuccessful(std::string_view id) = 0;
    virtual void PurchaseFailed(std::string_view id) = 0;
    /// A timed sequence that replays completed purchases.
    virtual engine::Sequence SyncPurchases() = 0;
};
