/// @file ShopGrants.h
/// What each of the seven store products gives, and how a grant reaches the
/// player whichever scene is live: cash through the scene's cash owner (or
/// the store when none is live), power-ups through their stored counts and
/// the live scene's labels, ads removed through the store and the facade.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/IIAPCallBacks.h"

/// The store ids of the products, as scene data hands them to every shop.
struct ShopProductIds {
    std::string MegaPackId = "tilecairn.megapack";
    std::string ElitePackId = "tilecairn.elitepack";
    std::string PowerUpsId = "tilecairn.powerups";
    std::string NoAdsId = "tilecairn.noads";
    std::string Coins1000Id = "tilecairn.coins1000";
    std::string Coins3000Id = "tilecairn.coins3000";
    std::string Coins6000Id = "tilecairn.coins6000";
};

/// The contents of one product.
struct ShopGrant {
    int cash = 0;
    int hammer = 0, swipe = 0, reset = 0;
    bool removeAds = false;
    bool operator==(const ShopGrant&) const = default;
};

namespace ShopGrants {

inline constexpr int kPackCash = 1000;
inline constexpr int kElitePackCash = 5000;
inline constexpr int kPowerUpsCount = 10;
/// The smallest cash bundle gives what its name says, in both shops.
inline constexpr int kCoins1000Cash = 1000;
inline constexpr int kCoins3000Cash = 3000;
inline constexpr int kCoins6000Cash = 6000;

/// What `id` gives: the first of the products, in their order, whose id it
/// is; nothing for an id none of them has (or an empty one).
std::optional<ShopGrant> GrantFor(const ShopProductIds& ids, std::string_view id);
/// Gives `grant` to the player; every write goes through PlayerPrefs, so a
/// batch open around it holds them all.
void Apply(const ShopGrant& grant);
/// A non-consumable delivered again: what it entitles to (ads removed) is
/// applied again, never its cash. False when `id` entitles to nothing.
bool Reapply(const ShopProductIds& ids, std::string_view id);

}  // namespace ShopGrants

/// Grants purchases that arrive while no shop is listening (a purchase
/// delivered again at start-up, a deferred payment completing in a level).
class PurchaseGranter final : public IIAPCallBacks {
public:
    ShopProductIds ids;
    static constexpr std::string_view kGrantLog = "InApp: granted with no shop open: ";

    bool PurchaseSuccessful(std::string_view id) override;
    void PurchaseFailed(std::string_view) override {}
    engine::Sequence SyncPurchases() override;
};
