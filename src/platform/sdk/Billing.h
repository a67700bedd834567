/// @file Billing.h
/// Stand-in for the store's in-app purchase service: a catalogue of
/// products with localised prices, initialisation, a purchase sheet drawn
/// over the game ("Buy", "Cancel"), scripted results per product and
/// attempt, and the store's own record of every purchase (its ledger), kept
/// in the server folder (server/store.json) so a purchase that was paid and
/// not yet confirmed is delivered again when the game next starts, until the
/// game confirms it, as the real store does. Owned non-consumables are
/// delivered again at every start.
///
/// stand-ins.json's "store" member scripts it:
///
///     "store": {
///       "initialize": {...operation script...},   // a failure: code 0 purchasing
///                                                 // unavailable, 1 no products, 2 app not known
///       "purchase": {...operation script, "units" by product id...,
///                    "result": "complete" | "cancel" | "decline" | "deferred",
///                    "reason": "UserCancelled", "message": "...",
///                    "completeAfter": 5,          // a deferred payment completes (s)
///                    "sheet": "player" | "buy" | "cancel", "sheetAfter": 0.5},
///       "products": {"<id>": {"price": "$0.99", "value": 0.99, "currency": "USD",
///                             "title": "..."}},
///       "missing": ["<id>", ...]                  // not in the store's catalogue
///     }
///
/// A purchase's latency and delivery are those of its attempt, counted from
/// the moment "Buy" is pressed; "sheet" lets the stand-in press a button
/// itself after "sheetAfter" seconds (runs without a player); a failed
/// outcome with no "result" is a decline.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/StandIn.h"

namespace sdk {

enum class BillingProductType { Consumable, NonConsumable };

struct BillingProductDefinition {
    std::string id;
    BillingProductType type = BillingProductType::Consumable;
};

/// A product as the store describes it, with its latest purchase event.
struct BillingProduct {
    std::string id;
    BillingProductType type = BillingProductType::Consumable;
    bool availableToPurchase = false;
    std::string localizedPriceString;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string localizedTitle;
    /// The purchase this event is about; empty outside purchase events.
    std::string transactionID;
    /// The payment is still pending (a deferred purchase).
    bool deferred = false;
    /// The game confirmed this purchase before: an owned non-consumable
    /// delivered again.
    bool acknowledged = false;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

/// What the game answers to a purchase event.
enum class PurchaseProcessingResult {
    Complete,  ///< granted; the store may confirm it
    Pending,   ///< not yet; the store keeps it until ConfirmPendingPurchase
};

/// The game's side of the service: every call arrives on the game loop.
class BillingListener {
public:
    virtual ~BillingListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    std::string_view message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const BillingProduct& product) = 0;
    /// The failure with a reason (a cancel, a refusal of the store).
    virtual void OnPurchaseFailed(const BillingProduct& product, PurchaseFailureReason reason) = 0;
    /// The failure with a description (a declined payment).
    virtual void OnPurchaseFailed(const BillingProduct& product, PurchaseFailureReason reason,
                                  std::string_view description) = 0;
};

/// One purchase as the store keeps it.
struct BillingLedgerEntry {
    std::string transactionID;
    std::string productId;
    /// "deferred", "unconfirmed", "consumed" (a confirmed consumable) or
    /// "owned" (a confirmed non-consumable).
    std::string state;
    bool operator==(const BillingLedgerEntry&) const = default;
};

inline constexpr std::string_view kPurchaseSheetName = "PurchaseSheet";
inline constexpr std::string_view kPurchaseSheetTitleName = "PurchaseSheetTitle";
inline constexpr std::string_view kPurchaseSheetPriceName = "PurchaseSheetPrice";
inline constexpr std::string_view kPurchaseSheetBuyName = "PurchaseSheetBuyButton";
inline constexpr std::string_view kPurchaseSheetCancelName = "PurchaseSheetCancelButton";
inline constexpr std::string_view kPurchaseSheetBuyText = "Buy";
inline constexpr std::string_view kPurchaseSheetCancelText = "Cancel";
inline constexpr std::string_view kBillingLogPrefix = "Store: ";

class Billing {
public:
    /// Registers the products and starts initialisation; `listener` (not
    /// owned) hears the answer and every purchase event from then on.
    static void Initialize(std::vector<BillingProductDefinition> products,
                           BillingListener* listener);
    /// The listener is going away: nothing reaches it any more.
    static void Detach(const BillingListener* listener);
    static bool Initialized();
    /// The registered products the store knows, in registration order.
    static const std::vector<BillingProduct>& Products();
    static const BillingProduct* WithID(std::string_view id);

    /// Shows the purchase sheet for `id`; the result reaches the listener.
    static void InitiatePurchase(std::string_view id);
    /// The game has granted the purchase: the store stops delivering it.
    static void ConfirmPendingPurchase(const BillingProduct& product);

    /// The sheet's buttons (the sheet calls them; tests may too).
    static void AnswerSheet(bool buy);
    static bool SheetShowing();
    /// A purchase is between its sheet and its result.
    static bool PurchaseInFlight();

    /// The store's record of purchases, oldest first.
    static std::vector<BillingLedgerEntry> Ledger();
    static void Reset();
};

}  // namespace sdk
