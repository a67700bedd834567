/// @file InAppPurchaser.h
/// The game's side of the store: registers the products, starts purchases
/// for a shop, grants what arrives (through the shop that asked, or through
/// the granter that works with no shop open), shows the thank-you dialog
/// and confirms each purchase to the store once its grant is stored.
///
/// A purchase is granted exactly once: the grant, the record of its
/// transaction and "OneInappPurchased" are written in one batch, and only
/// then is the purchase confirmed. A purchase delivered again (the game was
/// killed before confirming, or an owned non-consumable at start-up) finds
/// its record and grants nothing more; a non-consumable re-applies its
/// entitlement (ads removed), never its cash.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/IIAPCallBacks.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/Billing.h"
#include "services/Corvanta.h"

/// The initialised purchase service as the purchaser holds it.
class StoreController {
public:
    const std::vector<sdk::BillingProduct>& products() const { return sdk::Billing::Products(); }
    const sdk::BillingProduct* WithID(std::string_view id) const {
        return sdk::Billing::WithID(id);
    }
    void InitiatePurchase(std::string_view id) const { sdk::Billing::InitiatePurchase(id); }
    void ConfirmPendingPurchase(const sdk::BillingProduct& product) const {
        sdk::Billing::ConfirmPendingPurchase(product);
    }
};

/// Store-specific extensions; the Google Play one tells deferred purchases apart.
class StoreExtensionProvider {
public:
    struct GooglePlayStoreExtensions {
        bool IsPurchasedProductDeferred(const sdk::BillingProduct& product) const {
            return product.deferred;
        }
    };
    const GooglePlayStoreExtensions& GetGooglePlay() const { return googlePlay_; }

private:
    GooglePlayStoreExtensions googlePlay_;
};

class InAppPurchaser : public engine::Component, public sdk::BillingListener {
public:
    using Product = sdk::BillingProduct;

    static inline const StoreController* m_StoreController = nullptr;
    static inline const StoreExtensionProvider* m_StoreExtensionProvider = nullptr;
    /// Products to register; entry 3 is the remove-ads product.
    std::vector<SKU> SKUS;
    const StoreExtensionProvider::GooglePlayStoreExtensions* googlePlayStoreExtensions = nullptr;
    static constexpr std::string_view TAG = "inApp Purchases";
    static inline std::vector<std::string> m_PendingProducts;
    static inline std::vector<Product> m_CompletedProducts;
    static inline Product currentProduct;
    static inline engine::SingleInstance<InAppPurchaser> instance;
    static inline bool mIsLiveContext = false;
    engine::Ref<engine::GameObject> AckDialog;
    engine::Ref<engine::Text> prodTxt;

    // Log lines.
    static constexpr std::string_view kInitStart = "Initin IAP";
    static constexpr std::string_view kInitDone = "Init IAP Done";
    static constexpr std::string_view kSkuListSize = "SKU List Size::";
    static constexpr std::string_view kOnInitialized = "OnInitialized: PASS";
    static constexpr std::string_view kOnInitializeFailed =
        "OnInitializeFailed InitializationFailureReason:";
    static constexpr std::string_view kWithMessage = " with Message : ";
    static constexpr std::string_view kPurchaseItem = "purchase item::";
    static constexpr std::string_view kIndexValue = "Index Value";
    static constexpr std::string_view kNotInitialized = "BuyProductID FAIL. Not initialized.";
    static constexpr std::string_view kNotAvailable =
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
        "purchase";
    static constexpr std::string_view kAlreadyBuying =
        "BuyProductID: FAIL. Not purchasing product, another purchase is in progress";
    static constexpr std::string_view kPurchasingPrefix = "Purchasing product asychronously: '";
    static constexpr std::string_view kInProcessPurchase = "In ProcessPurchase:";
    static constexpr std::string_view kAddingPending = "Adding to pending products";
    static constexpr std::string_view kRemovingPending = "Removing from pending products";
    static constexpr std::string_view kCallbackNotNull = "Call back is not null";
    static constexpr std::string_view kCallbackNull =
        "Call back is null so adding in completed products";
    static constexpr std::string_view kCompletedCount = "Completed products count+++";
    static constexpr std::string_view kAlreadyGranted = "Already granted transaction ";
    static constexpr std::string_view kNothingGranted = "Nothing to grant for product ";
    static constexpr std::string_view kGrantNotStored =
        "The grant could not be stored yet; the store will deliver the purchase again: ";
    static constexpr std::string_view kShowAck = "In ShowAcknowledgePurchase";
    static constexpr std::string_view kThanksPrefix = "Congratulations ! The Product ";
    static constexpr std::string_view kThanksSuffix = "  is Successfully Purchased.";
    static constexpr std::string_view kSyncCount = "+++Completed Purchases list count - ";
    static constexpr std::string_view kSyncCalling = "calling callback successfull now";
    static constexpr std::string_view kSyncChecking = "checking flag";
    static constexpr std::string_view kSyncProvided =
        "items provided now showing acknowledge dialog";
    static constexpr std::string_view kSyncNothing = "No item provided in this scene/store/section";
    static constexpr std::string_view kFailedReason =
        "OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}";
    static constexpr std::string_view kFailedDescription =
        "OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureDescription: {1}";
    static constexpr std::string_view kRestoreNotInitialized =
        "RestorePurchases FAIL. Not initialized.";
    static constexpr std::string_view kRestoreNotSupported =
        "RestorePurchases FAIL. Not supported on this platform. Current = ";
    static constexpr std::string_view kNoProducts = "m_StoreController.products is null";
    /// The platform the game runs as; the store's restore is an Apple one.
    static constexpr std::string_view kPlatformName = "Android";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- Purchases ---------------------------------------------------------
    static void PurchaseItem(Corvanta::Placeholders placeholder, std::string_view sku,
                             IIAPCallBacks* context);
    static void BuyProductID(std::string_view productId);
    static void Register(IIAPCallBacks* pCallbackObj);
    static void UnRegister();
    /// Clears the registration when it is `callback` (a shop going away).
    static void UnRegister(const IIAPCallBacks* callback);
    static IIAPCallBacks* callbackObj();
    static bool IsInitialized();
    /// A purchase is between its sheet and its result: no other may start.
    static bool PurchaseInProgress();
    void InitializePurchasing();

    // --- Store data --------------------------------------------------------
    std::string GetNoAdPrice();
    static std::string GetLocalizedPrice(std::string_view productID);
    const Product* GetProduct(std::string_view productID) const;
    std::string getProductName(std::string_view packageId) const;
    bool CheckIfSubscriptionExist(std::string_view subsId) const;
    static void restorePurchases(IIAPCallBacks* context);
    void SyncCompletedPurchases(IIAPCallBacks& callbackDelegate);
    const std::vector<Product>& getCompletedPurchases() const { return m_CompletedProducts; }

    // --- Thank-you dialog and confirmation -----------------------------------
    void ShowAcknowledgePurchase(bool liveContext);
    void HideAckDialog();
    void ConfirmPendingPurchase();
    void ShowPendingPurchase() {}
    bool ValidatePurchase(const Product&) const { return true; }

    // --- The service's callbacks --------------------------------------------
    void OnInitialized() override;
    void OnInitializeFailed(sdk::InitializationFailureReason reason,
                            std::string_view message) override;
    sdk::PurchaseProcessingResult ProcessPurchase(const Product& product) override;
    void OnPurchaseFailed(const Product& product, sdk::PurchaseFailureReason reason) override;
    void OnPurchaseFailed(const Product& product, sdk::PurchaseFailureReason reason,
                          std::string_view description) override;

    /// The store's transaction id as the key of its record.
    static std::string TransactionKey(std::string_view transactionId);

private:
    /// `TAG` in front, no separator.
    static void log(std::string_view msg);
    /// Ends what a purchase in progress holds: the app-open pause and the
    /// transaction observing.
    void EndPurchase();
    /// The thank-you dialog's text for the product now current.
    void ShowThanks();

    Corvanta::ScopedOpenAdsPause openAdsPause_;
    bool purchaseInProgress_ = false;
    /// The grants of a purchase that arrives with no shop listening.
    std::unique_ptr<IIAPCallBacks> granter_;
};

/// The thank-you dialog's button.
class inAppAcknowledgement : public engine::Component {
public:
    engine::Ref<engine::GameObject> AckPanel;
    void onButtonClick() {
        if (AckPanel) AckPanel->SetActive(false);
    }
};
