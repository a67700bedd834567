/// @file Billing.cpp
#include "platform/sdk/Billing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandInUi.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

/// Above the consent form, below test ads and toasts.
constexpr int kSheetSortingOrder = 955;
// Seconds before a scripted "buy" or "cancel" presses the sheet, when the script gives no
// "sheetAfter".
constexpr double kDefaultSheetAfter = 0.5;
// Seconds from the delivery of a deferred purchase to its payment, when the script gives no
// "completeAfter".
constexpr double kDefaultCompleteAfter = 5;
constexpr std::string_view kDefaultDeclineMessage = "The payment was declined.";

// The states of a ledger entry. A purchase starts as deferred or unconfirmed, a deferred one
// becomes unconfirmed once paid, and confirming ends it as owned (non-consumable) or consumed.
// These texts are written to store.json and compared on reading, so renaming one orphans existing
// records.
constexpr std::string_view kDeferred = "deferred";
constexpr std::string_view kUnconfirmed = "unconfirmed";
constexpr std::string_view kConsumed = "consumed";
constexpr std::string_view kOwned = "owned";

/// What the store's console lists for the game; stand-ins.json can change it.
struct CatalogueEntry {
    std::string id;
    // `price` is the text shown on the sheet and `value` the number given to the game. Nothing
    // derives one from the other, so a script that changes one should change both.
    std::string price;
    double value = 0;
    std::string currency = "USD";
    std::string title;
};

// The ids have to equal those the game passes to Initialize; a defined product with no entry here
// or in the script cannot be bought.
std::vector<CatalogueEntry> DefaultCatalogue() {
    return {
        {"tilecairn.megapack", "$9.99", 9.99, "USD", "Mega Pack"},
        {"tilecairn.elitepack", "$19.99", 19.99, "USD", "Elite Pack"},
        {"tilecairn.powerups", "$4.99", 4.99, "USD", "Power-Ups Bundle"},
        {"tilecairn.noads", "$2.99", 2.99, "USD", "Remove Ads"},
        {"tilecairn.coins1000", "$0.99", 0.99, "USD", "1000 Cash"},
        {"tilecairn.coins3000", "$2.49", 2.49, "USD", "3000 Cash"},
        {"tilecairn.coins6000", "$4.49", 4.49, "USD", "6000 Cash"},
    };
}

// Everything the store remembers during a run. The catalogue is what the store could sell,
// `products` is what the game asked for, filled in from the catalogue, and the ledger is what was
// bought. Only the ledger and its counter are written to disk.
struct State {
    bool loaded = false;
    OperationScript initialize;
    OperationScript purchase;
    std::vector<CatalogueEntry> catalogue = DefaultCatalogue();

    // Not owned: the game must call Detach before destroying its listener, because scheduled
    // answers read this pointer when they run.
    BillingListener* listener = nullptr;
    bool initializing = false;
    bool initialized = false;
    std::vector<BillingProduct> products;

    bool ledgerLoaded = false;
    std::vector<BillingLedgerEntry> ledger;
    // Saved along with the ledger, so that ids are not handed out again after a restart.
    long long nextTransaction = 1;

    // The purchase between its sheet and its result.
    bool inFlight = false;
    // Kept from InitiatePurchase for AnswerSheet, so that the sheet and the result come from the
    // same scripted attempt.
    std::string sheetProduct;
    Attempt sheetAttempt;
    engine::Ref<engine::GameObject> sheet;
};

State& S() {
    static State state;
    return state;
}

// Registers the reset during static initialisation; the value itself has no use. The state is
// built inside S() on first use, so initialisation order between files does not matter.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] { Billing::Reset(); });
    return true;
}();

void Note(const std::string& line) {
    engine::Log::Info(std::string(kBillingLogPrefix) + line);
}

// Lays the script over the default catalogue once per state: first "products" adds or changes
// entries, then "missing" removes some. An id named in both therefore ends up missing.
void LoadScript() {
    State& s = S();
    if (s.loaded) return;
    s.loaded = true;
    const nlohmann::json& script = ServerFolder::Script("store");
    if (!script.is_object()) return;
    if (script.contains("initialize"))
        s.initialize = OperationScript::FromJson(script["initialize"], "store.initialize");
    if (script.contains("purchase"))
        s.purchase = OperationScript::FromJson(script["purchase"], "store.purchase");
    if (script.contains("products")) {
        const nlohmann::json& products = script["products"];
        if (!products.is_object()) {
            engine::Log::Warning("Stand-ins: store.products is not an object");
        } else {
            for (auto it = products.begin(); it != products.end(); ++it) {
                // A new id starts with no price text, a value of 0, USD, and its own id as the
                // title.
                CatalogueEntry entry{it.key(), "", 0, "USD", it.key()};
                // A known id starts from its existing entry, so a script may give only what
                // changes. {"tilecairn.noads": {"price": "$1.99"}} keeps the value 2.99, USD and
                // the title "Remove Ads".
                for (auto& existing : s.catalogue)
                    if (existing.id == it.key()) entry = existing;
                const nlohmann::json& p = it.value();
                if (!p.is_object()) {
                    engine::Log::Warning("Stand-ins: store.products." + it.key() +
                                         " is not an object");
                    continue;
                }
                if (p.contains("price") && p["price"].is_string()) entry.price = p["price"];
                if (p.contains("value") && p["value"].is_number()) entry.value = p["value"];
                if (p.contains("currency") && p["currency"].is_string())
                    entry.currency = p["currency"];
                if (p.contains("title") && p["title"].is_string()) entry.title = p["title"];
                // The old entry is removed before the new one is added, which keeps ids unique; a
                // changed product moves to the end of the catalogue.
                std::erase_if(s.catalogue,
                              [&](const CatalogueEntry& e) { return e.id == entry.id; });
                s.catalogue.push_back(std::move(entry));
            }
        }
    }
    if (script.contains("missing")) {
        const nlohmann::json& missing = script["missing"];
        if (!missing.is_array()) {
            engine::Log::Warning("Stand-ins: store.missing is not a list");
        } else {
            for (const nlohmann::json& id : missing)
                if (id.is_string())
                    std::erase_if(s.catalogue, [&](const CatalogueEntry& e) {
                        return e.id == id.get<std::string>();
                    });
        }
    }
}

// The ledger ------------------------------------------------------------------

fs::path LedgerFile() {
    // An empty path means there is no server folder. Loading and saving then do nothing, and
    // purchases last only as long as the state.
    const fs::path root = ServerFolder::Root();
    return root.empty() ? root : root / "store.json";
}

void LoadLedger() {
    State& s = S();
    if (s.ledgerLoaded) return;
    // Set before reading, so the file is read once per state and a later call cannot append its
    // entries a second time.
    s.ledgerLoaded = true;
    const fs::path file = LedgerFile();
    if (file.empty()) return;
    std::ifstream in(file);
    // A missing file is the normal first run, so it gives no warning.
    if (!in) return;
    // With exceptions turned off, broken JSON yields a discarded value that is not an object, so
    // the check below catches it too.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("transactions") || !doc["transactions"].is_array()) {
        engine::Log::Warning("Stand-ins: the store's record " + file.string() +
                             " is unreadable; starting with no purchases");
        return;
    }
    // Without a usable "next" the counter stays at 1.
    if (doc.contains("next") && doc["next"].is_number_integer()) s.nextTransaction = doc["next"];
    for (const nlohmann::json& t : doc["transactions"]) {
        // A malformed entry is dropped on its own and the rest are kept. The types are tested
        // first because converting a non-string to std::string would throw.
        if (!t.is_object() || !t.contains("id") || !t.contains("product") || !t.contains("state") ||
            !t["id"].is_string() || !t["product"].is_string() || !t["state"].is_string())
            continue;
        s.ledger.push_back({t["id"], t["product"], t["state"]});
    }
}

/// Writes the ledger so that a kill at any instant leaves either the old
/// or the new file: a new file beside it, synced, then renamed over it.
void SaveLedger() {
    const State& s = S();
    const fs::path file = LedgerFile();
    if (file.empty()) return;
    nlohmann::json doc{{"next", s.nextTransaction}, {"transactions", nlohmann::json::array()}};
    for (const BillingLedgerEntry& e : s.ledger)
        doc["transactions"].push_back(
            {{"id", e.transactionID}, {"product", e.productId}, {"state", e.state}});
    const std::string text = doc.dump(1) + "\n";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The new file sits in the same folder because a rename replaces its target atomically only
    // within one file system.
    const fs::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // A short write counts as a failure, so a truncated file is never renamed over the good one.
    if (ok) ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete contents.
    if (ok) ok = ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
    if (ok) {
        // Syncing the folder makes the rename itself durable. By now the new file is in place, so
        // a failure here is not reported.
        const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    // A failed save is only logged. The ledger in memory carries on, and the next save writes all
    // of it again.
    if (!ok) engine::Log::Warning("Stand-ins: cannot write the store's record " + file.string());
}

// The pointer leads into the ledger vector, so it must not be kept across anything that may add a
// purchase. Null means the id is unknown.
BillingLedgerEntry* FindTransaction(std::string_view id) {
    for (BillingLedgerEntry& e : S().ledger)
        if (e.transactionID == id) return &e;
    return nullptr;
}

// Splits the counter into three groups of four digits: 1 gives "TC.0000-0000-0001" and 123456789
// gives "TC.0001-2345-6789". The counter advances in memory only, so the caller has to save the
// ledger afterwards.
std::string NewTransactionID() {
    State& s = S();
    const long long n = s.nextTransaction++;
    char text[32];
    std::snprintf(text, sizeof text, "TC.%04lld-%04lld-%04lld", n / 100000000 % 10000,
                  n / 10000 % 10000, n % 10000);
    return text;
}

// Products ----------------------------------------------------------------------

BillingProduct* Product(std::string_view id) {
    // Empty until initialisation succeeds, so lookups before that give null. The pointer is good
    // until the list is rebuilt.
    for (BillingProduct& p : S().products)
        if (p.id == id) return &p;
    return nullptr;
}

/// The product as an event about one transaction carries it.
BillingProduct EventProduct(const BillingLedgerEntry& entry) {
    BillingProduct product;
    // Price and title come from the product list when the id is there. A ledger may name a product
    // the game no longer defines, and the event then carries just the id and the transaction's own
    // fields.
    if (const BillingProduct* known = Product(entry.productId)) product = *known;
    product.id = entry.productId;
    product.transactionID = entry.transactionID;
    product.deferred = entry.state == kDeferred;
    product.acknowledged = entry.state == kOwned;
    return product;
}

bool IsNonConsumable(std::string_view id) {
    const BillingProduct* p = Product(id);
    // An unknown product counts as consumable, so Confirm marks it consumed rather than owned.
    return p && p->type == BillingProductType::NonConsumable;
}

// Delivery ------------------------------------------------------------------------

void Confirm(std::string_view transactionID) {
    // Confirming twice is harmless: an entry already consumed or owned returns before anything is
    // logged or saved.
    BillingLedgerEntry* entry = FindTransaction(transactionID);
    if (!entry || entry->state == kConsumed || entry->state == kOwned) return;
    if (entry->state == kDeferred) return;  // nothing to confirm until it is paid
    entry->state = std::string(IsNonConsumable(entry->productId) ? kOwned : kConsumed);
    Note("confirmed " + entry->transactionID + " (" + entry->productId + ")");
    SaveLedger();
}

/// Hands the event of `transactionID` to the listener as it stands now.
void Deliver(const std::string& transactionID) {
    State& s = S();
    BillingLedgerEntry* entry = FindTransaction(transactionID);
    // Without a listener the entry keeps its state, and an unconfirmed purchase is offered again
    // by the next initialisation that succeeds.
    if (!entry || !s.listener) return;
    // A copy, because the listener may buy something from inside the call and the growing ledger
    // would invalidate `entry`. Confirm looks the transaction up again for the same reason.
    const BillingProduct product = EventProduct(*entry);
    const PurchaseProcessingResult result = s.listener->ProcessPurchase(product);
    if (result == PurchaseProcessingResult::Complete) Confirm(transactionID);
}

void Schedule(const Attempt& attempt, std::function<void()> answer) {
    StandIns::hub().Schedule(attempt, std::move(answer));
}

// Turns a deferred purchase into a paid one after `after` seconds and delivers it a second time,
// now as unconfirmed.
void CompleteDeferredLater(const std::string& transactionID, double after) {
    Attempt later;
    later.latency = after;
    Schedule(later, [transactionID] {
        BillingLedgerEntry* entry = FindTransaction(transactionID);
        // Looked up again when the time comes, since the ledger may have changed meanwhile. Only
        // an entry still deferred is moved on, so two timers for one purchase pay it once.
        if (!entry || entry->state != kDeferred) return;
        entry->state = std::string(kUnconfirmed);
        Note("the deferred payment of " + transactionID + " completed");
        // Saved before delivery, so a crash inside the listener does not lose the payment.
        SaveLedger();
        Deliver(transactionID);
    });
}

// Empty text gives `fallback` silently; text that is not a number, or is out of range, gives it
// with a warning.
double NumberDetail(const Attempt& attempt, std::string_view name, double fallback) {
    const std::string text = attempt.Detail(name);
    if (text.empty()) return fallback;
    try {
        return std::stod(text);
    } catch (...) {
        engine::Log::Warning("Stand-ins: store.purchase." + std::string(name) + " is not a number");
        return fallback;
    }
}

PurchaseFailureReason ReasonFromName(std::string_view name, PurchaseFailureReason fallback) {
    // Tries each value from 0 up to Unknown, so this relies on the enum being contiguous and
    // Unknown being last. Names must match exactly; "PaymentDeclined" is found, while an empty or
    // misspelt name gives `fallback`.
    for (int r = 0; r <= static_cast<int>(PurchaseFailureReason::Unknown); ++r)
        if (ReasonName(static_cast<PurchaseFailureReason>(r)) == name)
            return static_cast<PurchaseFailureReason>(r);
    return fallback;
}

void Fail(const std::string& productId, PurchaseFailureReason reason, const Attempt& attempt) {
    // Reported through the hub, so even an immediate refusal reaches the listener from a scheduled
    // call and not from inside InitiatePurchase.
    Schedule(attempt, [productId, reason] {
        State& state = S();
        state.inFlight = false;
        BillingProduct product;
        if (const BillingProduct* known = Product(productId)) product = *known;
        product.id = productId;
        if (state.listener) state.listener->OnPurchaseFailed(product, reason);
    });
}

void CloseSheet() {
    State& s = S();
    if (engine::GameObject* sheet = s.sheet.get()) engine::Destroy(sheet);
    // Clearing the reference makes SheetShowing false at once, so a second press in the same frame
    // finds no sheet to answer.
    s.sheet = {};
}

// Draws the sheet and keeps its root, through which CloseSheet removes it. Both buttons go through
// AnswerSheet, the same entry a scripted press uses.
void ShowSheet(const BillingProduct& product) {
    using engine::Color;
    engine::GameObject* root =
        ui::OverlayCanvas(std::string(kPurchaseSheetName), kSheetSortingOrder);
    engine::GameObject* shade =
        ui::Panel("PurchaseSheetBackdrop", root, {}, {}, Color{0, 0, 0, 0.6f});
    // The store's own sheet rises from the foot of the screen.
    engine::GameObject* panel =
        ui::Panel("PurchaseSheetPanel", shade, {0, -640}, {1080, 640}, Color{1, 1, 1, 1});
    const Color ink{0.12f, 0.13f, 0.16f, 1};
    ui::Caption("PurchaseSheetStore", panel, {0, 250}, {1000, 60}, "Store", 36,
                Color{0.35f, 0.37f, 0.42f, 1});
    ui::Caption(std::string(kPurchaseSheetTitleName), panel, {0, 160}, {1000, 90},
                product.localizedTitle, 52, ink);
    ui::Caption(std::string(kPurchaseSheetPriceName), panel, {0, 70}, {1000, 80},
                product.localizedPriceString, 48, ink);
    ui::TextButton(std::string(kPurchaseSheetBuyName), panel, {0, -80}, {900, 130},
                   Color{0.05f, 0.52f, 0.35f, 1}, kPurchaseSheetBuyText)
        ->onClick.AddListener([] { Billing::AnswerSheet(true); });
    ui::TextButton(std::string(kPurchaseSheetCancelName), panel, {0, -230}, {900, 110},
                   Color{0.55f, 0.56f, 0.6f, 1}, kPurchaseSheetCancelText)
        ->onClick.AddListener([] { Billing::AnswerSheet(false); });
    S().sheet = root;
}

}  // namespace

std::string_view ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new reason is left out of the switch.
    return "Unknown";
}

// Scripts spell their "reason" with these texts, because ReasonFromName searches them; changing
// one changes what scripts must say.
std::string_view ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

void Billing::Initialize(std::vector<BillingProductDefinition> products,
                         BillingListener* listener) {
    LoadScript();
    LoadLedger();
    State& s = S();
    // Set before the early return, so a repeated call swaps the listener even when nothing else
    // happens. Once the store is initialised, that new listener gets no OnInitialized and no
    // replayed purchases.
    s.listener = listener;
    if (s.initializing || s.initialized) return;
    s.initializing = true;
    const Attempt attempt = s.initialize.Next();
    Schedule(attempt, [attempt, products = std::move(products)] {
        State& state = S();
        // Cleared on failure as well, so the game may call Initialize again and get the script's
        // next attempt.
        state.initializing = false;
        if (!attempt.outcome.ok) {
            const int code = attempt.outcome.code;
            // The scripted code picks the reason: 1 is NoProductsAvailable, 2 is AppNotKnown, and
            // every other code is PurchasingUnavailable.
            const auto reason = code == 1   ? InitializationFailureReason::NoProductsAvailable
                                : code == 2 ? InitializationFailureReason::AppNotKnown
                                            : InitializationFailureReason::PurchasingUnavailable;
            if (state.listener) state.listener->OnInitializeFailed(reason, attempt.outcome.message);
            return;
        }
        state.products.clear();
        // Every definition yields a product, in the game's order. One that the catalogue lacks is
        // still listed, but availableToPurchase is not switched on for it.
        for (const BillingProductDefinition& definition : products) {
            BillingProduct product;
            product.id = definition.id;
            product.type = definition.type;
            for (const CatalogueEntry& entry : state.catalogue) {
                if (entry.id != definition.id) continue;
                product.availableToPurchase = true;
                product.localizedPriceString = entry.price;
                product.localizedPrice = entry.value;
                product.isoCurrencyCode = entry.currency;
                product.localizedTitle = entry.title;
            }
            state.products.push_back(std::move(product));
        }
        // Set before the callback, so the listener can start a purchase from OnInitialized.
        state.initialized = true;
        if (state.listener) state.listener->OnInitialized();
        // What was paid and never confirmed, and what is owned, comes again.
        std::vector<std::string> again;
        // The ids are gathered first because delivering can change states, and the listener could
        // add to the ledger while it was being walked.
        for (const BillingLedgerEntry& e : state.ledger)
            if (e.state == kUnconfirmed || e.state == kOwned || e.state == kDeferred)
                again.push_back(e.transactionID);
        // Owned products come back as acknowledged events, which lets the game restore them. A
        // deferred one also starts a full new wait, as the ledger does not record how long it has
        // already waited.
        for (const std::string& id : again) {
            const BillingLedgerEntry* entry = FindTransaction(id);
            const bool deferred = entry && entry->state == kDeferred;
            Deliver(id);
            if (deferred)
                CompleteDeferredLater(id, NumberDetail(state.purchase.Next(entry->productId),
                                                       "completeAfter", kDefaultCompleteAfter));
        }
    });
}

void Billing::Detach(const BillingListener* listener) {
    // The comparison keeps an old listener, detached late, from removing the one that replaced it.
    if (S().listener == listener) S().listener = nullptr;
}

bool Billing::Initialized() {
    return S().initialized;
}

const std::vector<BillingProduct>& Billing::Products() {
    return S().products;
}

const BillingProduct* Billing::WithID(std::string_view id) {
    return Product(id);
}

void Billing::InitiatePurchase(std::string_view id) {
    LoadScript();
    State& s = S();
    // An owned copy, since `id` is a view and the scheduled answers outlive this call.
    const std::string productId(id);
    // Refusals use this blank attempt, so they do not use up a step of the purchase script.
    Attempt refusal;
    if (!s.initialized)
        return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, refusal);
    const BillingProduct* product = Product(id);
    if (!product || !product->availableToPurchase)
        return Fail(productId, PurchaseFailureReason::ProductUnavailable, refusal);
    if (s.inFlight) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, refusal);
    // Consumed entries block nothing, which is why a consumable can be bought again after
    // confirmation. An owned one is refused as a duplicate.
    for (const BillingLedgerEntry& e : s.ledger) {
        // The store sells a product again only once its last purchase is
        // confirmed, and a non-consumable only once.
        if (e.productId != id) continue;
        if (e.state == kDeferred || e.state == kUnconfirmed)
            return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, refusal);
        if (e.state == kOwned)
            return Fail(productId, PurchaseFailureReason::DuplicateTransaction, refusal);
    }
    s.inFlight = true;
    s.sheetProduct = productId;
    // Drawn once for the whole purchase: it decides who presses the sheet now and what the result
    // is later.
    s.sheetAttempt = s.purchase.Next(id);
    Note("purchase sheet for " + productId);
    ShowSheet(*product);
    const std::string sheet = s.sheetAttempt.Detail("sheet", "player");
    if (sheet == "buy" || sheet == "cancel") {
        Attempt press;
        // This delay covers only the press. The attempt's own latency starts after the sheet is
        // answered, so a "sheetAfter" of 0.5 and a latency of 1 give a result about 1.5 seconds
        // after the sheet opens.
        press.latency = NumberDetail(s.sheetAttempt, "sheetAfter", kDefaultSheetAfter);
        Schedule(press, [buy = sheet == "buy"] {
            // The player may have pressed a button before the scripted press came due.
            if (SheetShowing()) AnswerSheet(buy);
        });
    }
}

void Billing::AnswerSheet(bool buy) {
    State& s = S();
    // Ignores a press when no sheet is open, so a purchase is answered once.
    if (!s.sheet) return;
    CloseSheet();
    const std::string productId = s.sheetProduct;
    const Attempt attempt = s.sheetAttempt;
    if (!buy) {
        Note("purchase of " + productId + " cancelled on the sheet");
        // A real cancel uses a blank attempt; the scripted outcome applies only once "buy" is
        // pressed.
        return Fail(productId, PurchaseFailureReason::UserCancelled, Attempt{});
    }
    // An explicit "result" wins over the attempt's outcome. Anything other than "cancel",
    // "decline" or "deferred" is treated as paid.
    const std::string result =
        attempt.Detail("result", attempt.outcome.ok ? "complete" : "decline");
    if (result == "cancel") {
        return Fail(productId,
                    ReasonFromName(attempt.Detail("reason"), PurchaseFailureReason::UserCancelled),
                    attempt);
    }
    if (result == "decline") {
        const PurchaseFailureReason reason =
            ReasonFromName(attempt.Detail("reason"), PurchaseFailureReason::PaymentDeclined);
        // The message is the outcome's own, then the "message" detail, then the default text.
        std::string message =
            attempt.outcome.message.empty() ? attempt.Detail("message") : attempt.outcome.message;
        if (message.empty()) message = std::string(kDefaultDeclineMessage);
        Schedule(attempt, [productId, reason, message] {
            State& state = S();
            state.inFlight = false;
            BillingProduct product;
            if (const BillingProduct* known = Product(productId)) product = *known;
            product.id = productId;
            if (state.listener) state.listener->OnPurchaseFailed(product, reason, message);
        });
        return;
    }
    // Paid (or, deferred, promised): the store keeps the purchase from now
    // on, whatever happens to the game.
    const bool deferred = result == "deferred";
    // Recorded and saved before the answer is scheduled. If the game dies during the latency, the
    // next Initialize finds the entry and delivers it.
    BillingLedgerEntry entry{NewTransactionID(), productId,
                             std::string(deferred ? kDeferred : kUnconfirmed)};
    s.ledger.push_back(entry);
    SaveLedger();
    Note("purchase of " + productId + " is " + entry.state + " as " + entry.transactionID);
    const double completeAfter = NumberDetail(attempt, "completeAfter", kDefaultCompleteAfter);
    Schedule(attempt, [id = entry.transactionID, deferred, completeAfter] {
        // Cleared before delivery, so the listener can start another purchase from
        // ProcessPurchase.
        S().inFlight = false;
        Deliver(id);
        // The listener first sees the purchase as deferred; the timer begins only then. With the
        // default it hears of the same transaction again, paid, 5 seconds later.
        if (deferred) CompleteDeferredLater(id, completeAfter);
    });
}

void Billing::ConfirmPendingPurchase(const BillingProduct& product) {
    // Entries in the product list carry no transaction; only a product received through an event
    // can be confirmed. This is how a listener finishes a purchase it did not answer with
    // Complete.
    if (product.transactionID.empty()) return;
    Confirm(product.transactionID);
}

bool Billing::SheetShowing() {
    return static_cast<bool>(S().sheet);
}

bool Billing::PurchaseInFlight() {
    return S().inFlight;
}

std::vector<BillingLedgerEntry> Billing::Ledger() {
    // Loads the record if needed, so it can be read before Initialize. The result is a copy that
    // later purchases do not change.
    LoadLedger();
    return S().ledger;
}

void Billing::Reset() {
    // Must come first, because replacing the state drops the only reference to the sheet. The file
    // on disk is untouched, so the next load brings the purchases back, much as restarting the
    // game would.
    CloseSheet();
    State fresh;
    S() = std::move(fresh);
}

}  // namespace sdk
