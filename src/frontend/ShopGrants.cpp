/// @file ShopGrants.cpp
#include "frontend/ShopGrants.h"

#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Log.h"
#include "powerups/PowerUpInventory.h"
#include "services/Corvanta.h"

namespace ShopGrants {

std::optional<ShopGrant> GrantFor(const ShopProductIds& ids, std::string_view id) {
    // Without this, an empty id would match any product whose own id was left empty.
    if (id.empty()) return std::nullopt;
    // Built on each call because the ids belong to the caller. The pairs refer to those strings
    // without copying them, while the matching grant is returned by value.
    const std::pair<const std::string&, ShopGrant> table[] = {
        {ids.MegaPackId, {.cash = kPackCash, .removeAds = true}},
        {ids.ElitePackId, {.cash = kElitePackCash, .removeAds = true}},
        {ids.PowerUpsId,
         {.cash = kPackCash,
          .hammer = kPowerUpsCount,
          .swipe = kPowerUpsCount,
          .reset = kPowerUpsCount}},
        {ids.NoAdsId, {.removeAds = true}},
        {ids.Coins1000Id, {.cash = kCoins1000Cash}},
        {ids.Coins3000Id, {.cash = kCoins3000Cash}},
        {ids.Coins6000Id, {.cash = kCoins6000Cash}},
    };
    for (const auto& [productId, grant] : table)
        if (productId == id) return grant;
    return std::nullopt;
}

namespace {

// The preference is written even when no facade is live, so the entitlement does not depend on
// one.
void RemoveAds() {
    // Stored with the rest of the grant; the facade hides the banners on
    // its next frame.
    Preferences::Set(Preferences::kRemoveAds, 1);
    if (Corvanta* facade = Corvanta::Instance()) facade->removeAds();
}

}  // namespace

void Apply(const ShopGrant& grant) {
    if (grant.cash > 0) {
        // Exactly one of the two paths runs, so the cash is credited once whether or not a manager
        // is live.
        if (CurrencyManager* cash = CurrencyManager::Instance.get())
            cash->AddCashSimple(grant.cash);
        else
            CurrencyManager::GrantCash(grant.cash);
    }
    // The stored counts, shown at once by whichever scene is live.
    if (grant.hammer > 0 || grant.swipe > 0 || grant.reset > 0)
        PowerUpInventory::Add(grant.hammer, grant.swipe, grant.reset);
    if (grant.removeAds) RemoveAds();
}

// With MegaPackId this removes ads again and returns true, without its 1000 cash; with Coins1000Id
// it changes nothing and returns false.
bool Reapply(const ShopProductIds& ids, std::string_view id) {
    const std::optional<ShopGrant> grant = GrantFor(ids, id);
    if (!grant || !grant->removeAds) return false;
    RemoveAds();
    return true;
}

}  // namespace ShopGrants

bool PurchaseGranter::PurchaseSuccessful(std::string_view id) {
    const std::optional<ShopGrant> grant = ShopGrants::GrantFor(ids, id);
    // An unknown id leaves before the log line, so only recognised products are logged as granted.
    if (!grant) return false;
    engine::Log::Info(std::string(kGrantLog) + std::string(id));
    ShopGrants::Apply(*grant);
    return true;
}

engine::Sequence PurchaseGranter::SyncPurchases() {
    // The co_return makes this a coroutine that ends without syncing anything, unlike the shop's
    // endless loop.
    co_return;
}
