/// @file InAppPurchaser.cpp
#include "frontend/InAppPurchaser.h"

#include <algorithm>

#include "analytics/Corvanta_AppsFlyer.h"
#include "analytics/FirebaseManager.h"
#include "economy/Preferences.h"
#include "frontend/ShopGrants.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"

using engine::Log;

namespace {

const StoreController kController;
const StoreExtensionProvider kExtensions;

/// The registered callback and, when it is a component, a guard that
/// reads null once its object is gone (a shop of a scene left behind).
struct Registration {
    IIAPCallBacks* callback = nullptr;
    engine::Ref<engine::Component> owner;
    bool component = false;

    IIAPCallBacks* get() const {
        if (!callback) return nullptr;
        if (component && !owner) return nullptr;
        return callback;
    }
};

Registration& Registered() {
    static Registration r;
    return r;
}

const bool g_processReset = engine::ProcessState::Register("InAppPurchaser", [] {
    InAppPurchaser::m_StoreController = nullptr;
    InAppPurchaser::m_StoreExtensionProvider = nullptr;
    InAppPurchaser::m_PendingProducts.clear();
    InAppPurchaser::m_CompletedProducts.clear();
    InAppPurchaser::currentProduct = {};
    InAppPurchaser::mIsLiveContext = false;
    Registered() = {};
});

/// "{0}" and "{1}" of a log template replaced, as the store's format did.
std::string Format(std::string_view pattern, std::string_view first, std::string_view second) {
    std::string text(pattern);
    const auto put = [&](std::string_view mark, std::string_view value) {
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    };
    put("{0}", first);
    put("{1}", second);
    return text;
}

FirebaseManager::Product ForAnalytics(const sdk::BillingProduct& product) {
    return {product.localizedTitle, product.localizedPrice, product.isoCurrencyCode};
}

}  // namespace

void InAppPurchaser::log(std::string_view msg) {
    Log::Info(std::string(TAG) + std::string(msg));
}

std::string InAppPurchaser::TransactionKey(std::string_view transactionId) {
    return Preferences::PurchaseTransactionKey(transactionId);
}

void InAppPurchaser::Awake() {
    if (!instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads))
        return;
    granter_ = std::make_unique<PurchaseGranter>();
}

void InAppPurchaser::Start() {
    if (m_StoreController) return;
    log(kInitStart);
    InitializePurchasing();
    log(kInitDone);
}

void InAppPurchaser::OnDestroy() {
    if (instance.get() != this) return;
    sdk::Billing::Detach(this);
    instance.Release(this);
}

void InAppPurchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    m_PendingProducts.clear();
    m_CompletedProducts.clear();
    UnRegister();
    std::vector<sdk::BillingProductDefinition> definitions;
    for (const SKU& sku : SKUS) {
        switch (sku.productType) {
            case ProductType::Consumable:
                definitions.push_back({sku.ID, sdk::BillingProductType::Consumable});
                break;
            case ProductType::NonConsumable:
                definitions.push_back({sku.ID, sdk::BillingProductType::NonConsumable});
                break;
        }
    }
    sdk::Billing::Initialize(std::move(definitions), this);
    Log::Info(std::string(kSkuListSize) + std::to_string(SKUS.size()));
}

// Purchases ------------------------------------------------------------------------

void InAppPurchaser::PurchaseItem(Corvanta::Placeholders placeholder, std::string_view sku,
                                  IIAPCallBacks* context) {
    log(std::string(kPurchaseItem) + std::string(sku));
    // One purchase at a time: a second request leaves the first one's
    // shop and placement alone.
    if (PurchaseInProgress()) {
        Log::Info(kAlreadyBuying);
        return;
    }
    if (Corvanta* facade = Corvanta::Instance()) facade->Placeholder_inAppPurchase = placeholder;
    Register(context);
    const auto pending = std::find(m_PendingProducts.begin(), m_PendingProducts.end(), sku);
    const long index = pending == m_PendingProducts.end()
                           ? -1
                           : static_cast<long>(pending - m_PendingProducts.begin());
    log(std::string(kIndexValue) + std::to_string(index));
    // A deferred purchase of it is open: the store completes that one.
    if (index < 0) BuyProductID(sku);
}

void InAppPurchaser::BuyProductID(std::string_view productId) {
    if (!IsInitialized()) {
        Log::Info(kNotInitialized);
        return;
    }
    const Product* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        Log::Info(kNotAvailable);
        return;
    }
    InAppPurchaser* self = instance.get();
    // One purchase at a time: the sheet is up or its result is on its way.
    if (PurchaseInProgress() || !self) {
        Log::Info(kAlreadyBuying);
        return;
    }
    Log::Info(std::string(kPurchasingPrefix) + product->id + "'");
    if (Corvanta* facade = Corvanta::Instance()) self->openAdsPause_ = facade->PauseOpenAds();
    self->purchaseInProgress_ = true;
    m_StoreController->InitiatePurchase(product->id);
    Corvanta_AppsFlyer::Instance().startObservingTransactions();
}

void InAppPurchaser::Register(IIAPCallBacks* pCallbackObj) {
    Registration r;
    r.callback = pCallbackObj;
    if (auto* component = dynamic_cast<engine::Component*>(pCallbackObj)) {
        r.component = true;
        r.owner = component;
    }
    Registered() = std::move(r);
}

void InAppPurchaser::UnRegister() {
    Registered() = {};
}

void InAppPurchaser::UnRegister(const IIAPCallBacks* callback) {
    if (Registered().callback == callback) UnRegister();
}

IIAPCallBacks* InAppPurchaser::callbackObj() {
    return Registered().get();
}

bool InAppPurchaser::IsInitialized() {
    return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr;
}

bool InAppPurchaser::PurchaseInProgress() {
    const InAppPurchaser* self = instance.get();
    return (self && self->purchaseInProgress_) || sdk::Billing::PurchaseInFlight();
}

void InAppPurchaser::EndPurchase() {
    purchaseInProgress_ = false;
    openAdsPause_.End();
}

// Store data ---------------------------------------------------------------------

std::string InAppPurchaser::GetNoAdPrice() {
    if (!IsInitialized() || m_StoreController->products().empty()) {
        Log::Info(kNoProducts);
        return {};
    }
    // Scene data may list fewer products than the game expects.
    if (SKUS.size() <= 3) return {};
    return GetLocalizedPrice(SKUS[3].ID);
}

std::string InAppPurchaser::GetLocalizedPrice(std::string_view productID) {
    if (!IsInitialized()) return {};
    const Product* product = m_StoreController->WithID(productID);
    return product && product->availableToPurchase ? product->localizedPriceString : std::string();
}

const InAppPurchaser::Product* InAppPurchaser::GetProduct(std::string_view productID) const {
    return IsInitialized() ? m_StoreController->WithID(productID) : nullptr;
}

std::string InAppPurchaser::getProductName(std::string_view packageId) const {
    for (const SKU& sku : SKUS)
        if (sku.ID == packageId) return sku.name;
    return {};
}

bool InAppPurchaser::CheckIfSubscriptionExist(std::string_view subsId) const {
    // The game sells no subscriptions; a product that is not one is neither
    // subscribed nor in a trial.
    (void)subsId;
    return false;
}

void InAppPurchaser::restorePurchases(IIAPCallBacks* context) {
    if (!context) return;
    Register(context);
    if (!IsInitialized()) {
        Log::Info(kRestoreNotInitialized);
        return;
    }
    // Restoring is the Apple store's; Google Play delivers owned products by itself.
    Log::Info(std::string(kRestoreNotSupported) + std::string(kPlatformName));
}

void InAppPurchaser::SyncCompletedPurchases(IIAPCallBacks& callbackDelegate) {
    (void)callbackDelegate;
    UnRegister();
    log(std::string(kSyncCount) + std::to_string(m_CompletedProducts.size()));
    if (m_CompletedProducts.empty()) return;
    // What is listed here was granted when it arrived (and stored with its
    // transaction); handing it to a shop again would grant it twice. What
    // is left is its thank-you and its confirmation.
    for (size_t i = 0; i < m_CompletedProducts.size(); ++i) log(kSyncCalling);
    log(kSyncChecking);
    log(kSyncProvided);
    currentProduct = m_CompletedProducts.back();
    ShowAcknowledgePurchase(false);
}

// Thank-you dialog and confirmation ---------------------------------------------------

void InAppPurchaser::ShowAcknowledgePurchase(bool liveContext) {
    log(kShowAck);
    mIsLiveContext = liveContext;
    ShowThanks();
    ConfirmPendingPurchase();
}

void InAppPurchaser::ShowThanks() {
    if (AckDialog) AckDialog->SetActive(true);
    if (prodTxt)
        prodTxt->text = std::string(kThanksPrefix) + getProductName(currentProduct.id) +
                        std::string(kThanksSuffix);
}

void InAppPurchaser::HideAckDialog() {
    if (AckDialog) AckDialog->SetActive(false);
}

void InAppPurchaser::ConfirmPendingPurchase() {
    if (IsInitialized()) {
        if (mIsLiveContext) {
            m_StoreController->ConfirmPendingPurchase(currentProduct);
        } else {
            for (const Product& product : m_CompletedProducts)
                m_StoreController->ConfirmPendingPurchase(product);
            m_CompletedProducts.clear();
        }
    }
    Corvanta_AppsFlyer::Instance().stopObservingTransactions();
}

// The service's callbacks ------------------------------------------------------------

void InAppPurchaser::OnInitialized() {
    Log::Info(kOnInitialized);
    m_StoreController = &kController;
    m_StoreExtensionProvider = &kExtensions;
    googlePlayStoreExtensions = &kExtensions.GetGooglePlay();
}

void InAppPurchaser::OnInitializeFailed(sdk::InitializationFailureReason reason,
                                        std::string_view message) {
    std::string line = std::string(kOnInitializeFailed) + std::string(sdk::ReasonName(reason));
    if (!message.empty()) line += std::string(kWithMessage) + std::string(message);
    Log::Info(line);
}

sdk::PurchaseProcessingResult InAppPurchaser::ProcessPurchase(const Product& product) {
    log(std::string(kInProcessPurchase) + " " + product.id + " " + product.transactionID);
    EndPurchase();
    currentProduct = product;

    if (googlePlayStoreExtensions &&
        googlePlayStoreExtensions->IsPurchasedProductDeferred(product)) {
        UnRegister();
        if (std::find(m_PendingProducts.begin(), m_PendingProducts.end(), product.id) ==
            m_PendingProducts.end()) {
            log(kAddingPending);
            m_PendingProducts.push_back(product.id);
        }
        return sdk::PurchaseProcessingResult::Pending;
    }

    log(kRemovingPending);
    std::erase(m_PendingProducts, product.id);

    IIAPCallBacks* callback = callbackObj();
    UnRegister();
    const std::string record = TransactionKey(product.transactionID);
    const bool granted = product.acknowledged ||
                         (!product.transactionID.empty() && engine::PlayerPrefs::HasKey(record));
    if (granted) {
        // Delivered again: the grant was stored before (here, or on the
        // device that confirmed it). A non-consumable entitles again (ads
        // removed); nothing else is given twice.
        log(std::string(kAlreadyGranted) + product.transactionID);
        ShopGrants::Reapply(PurchaseGranter{}.ids, product.id);
        m_StoreController->ConfirmPendingPurchase(product);
        return sdk::PurchaseProcessingResult::Complete;
    }

    log(callback ? kCallbackNotNull : kCallbackNull);
    IIAPCallBacks& target = callback ? *callback : *granter_;
    engine::PrefsBatch batch;
    if (!target.PurchaseSuccessful(product.id)) {
        // Nothing was given, so nothing is stored or confirmed: a later
        // version of the game that knows the product can still grant it.
        Log::Warning(std::string(kNothingGranted) + "'" + product.id + "'");
        return sdk::PurchaseProcessingResult::Pending;
    }
    if (!product.transactionID.empty()) engine::PlayerPrefs::SetInt(record, 1);
    Preferences::Set(Preferences::kOneInappPurchased, 1);
    engine::PlayerPrefs::SaveDurably();
    if (!batch.Commit()) {
        // Kept in memory by the store and retried; unconfirmed, the
        // purchase comes again at the next start and finds its record if
        // the grant landed by then.
        Log::Warning(std::string(kGrantNotStored) + product.id);
        return sdk::PurchaseProcessingResult::Pending;
    }

    if (callback) {
        ShowAcknowledgePurchase(true);
    } else {
        m_CompletedProducts.push_back(product);
        log(std::string(kCompletedCount) + std::to_string(m_CompletedProducts.size()));
        ShowAcknowledgePurchase(false);
    }
    FirebaseManager::Instance().logPurchaseData(ForAnalytics(product));
    return sdk::PurchaseProcessingResult::Complete;
}

void InAppPurchaser::OnPurchaseFailed(const Product& product, sdk::PurchaseFailureReason reason) {
    if (IIAPCallBacks* callback = callbackObj()) callback->PurchaseFailed(product.id);
    EndPurchase();
    Log::Info(Format(kFailedReason, product.id, sdk::ReasonName(reason)));
    Corvanta_AppsFlyer::Instance().stopObservingTransactions();
}

void InAppPurchaser::OnPurchaseFailed(const Product& product, sdk::PurchaseFailureReason reason,
                                      std::string_view description) {
    (void)reason;
    // A declined payment ends the purchase as a cancel does: the shop
    // hears of it, app-open ads come back and transactions are no longer
    // observed.
    if (IIAPCallBacks* callback = callbackObj()) callback->PurchaseFailed(product.id);
    EndPurchase();
    Log::Info(Format(kFailedDescription, product.id, description));
    Corvanta_AppsFlyer::Instance().stopObservingTransactions();
}
