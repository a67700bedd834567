/// @file PurchaseObjects.cpp
#include "scenes/PurchaseObjects.h"

#include <string>

#include "frontend/InAppPurchaser.h"
#include "frontend/ShopGrants.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

/// Above the panels and the no-connection dialog, below the store's sheet.
constexpr int kAckSortingOrder = 940;

// Pairs each shop id with the name and type that BuildPurchaseObjects hands to the purchaser. The
// type decides whether a product can be bought again: the two packs and No Ads are owned once,
// while the bundle and the cash can be bought repeatedly.
std::vector<SKU> ProductList() {
    const ShopProductIds ids;
    return {
        {ids.MegaPackId, "Mega Pack", ProductType::NonConsumable},
        {ids.ElitePackId, "Elite Pack", ProductType::NonConsumable},
        {ids.PowerUpsId, "Power-Ups Bundle", ProductType::Consumable},
        {ids.NoAdsId, "No Ads", ProductType::NonConsumable},
        {ids.Coins1000Id, "1000 Cash", ProductType::Consumable},
        {ids.Coins3000Id, "3000 Cash", ProductType::Consumable},
        {ids.Coins6000Id, "6000 Cash", ProductType::Consumable},
    };
}

// Builds the thank-you dialog as a root object with its own canvas that survives scene loads, so a
// purchase can be confirmed in whichever scene is open.
void BuildAckDialog(InAppPurchaser& purchaser) {
    GameObject* root = GameObject::Create(std::string(kAckDialogName));
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kAckSortingOrder;
    canvas->overrideSorting = true;
    GameObject* backdrop = FullScreen("AckBackdrop", root);
    AddImage(*backdrop, Color{0, 0, 0, 0.7f});
    GameObject* panel = Widget("AckPanel", backdrop, {0, 0}, {860, 620});
    AddImage(*panel, Color{0.16f, 0.19f, 0.32f, 1});
    Label("AckTitle", panel, {0, 200}, {780, 110}, "Thank you!", 64, Color::white(), true);
    // Starts empty; the purchaser holds the label to fill in the message.
    purchaser.prodTxt =
        Label(std::string(kAckTextName), panel, {0, 30}, {780, 220}, "", 40, Color::white());
    auto* ack = root->AddComponent<inAppAcknowledgement>();
    // The panel is the whole root, backdrop included, not just the box in the middle.
    ack->AckPanel = root;
    MakeButton(std::string(kAckOkButtonName), panel, {0, -200}, {400, 120},
               Color{0.25f, 0.72f, 0.35f, 1}, "", "OK", 48)
        ->onClick.AddListener([a = engine::Ref<inAppAcknowledgement>(ack)] {
            if (a) a->onButtonClick();
        });
    purchaser.AckDialog = root;
    root->SetActive(false);
}

}  // namespace

InAppPurchaser* BuildPurchaseObjects() {
    // A purchaser that is already alive is returned unchanged, so each scene may call this without
    // making a second purchaser or dialog.
    if (InAppPurchaser* live = InAppPurchaser::instance.get()) return live;
    GameObject* object = GameObject::Create("InAppPurchaser");
    auto* purchaser = object->AddComponent<InAppPurchaser>();
    purchaser->SKUS = ProductList();
    BuildAckDialog(*purchaser);
    return purchaser;
}

}  // namespace scenes
