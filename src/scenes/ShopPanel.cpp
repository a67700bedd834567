/// @file ShopPanel.cpp
#include "scenes/ShopPanel.h"

#include <string>

#include "frontend/Shop.h"
#include "frontend/ShopMainMenu.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kRowColor{0.2f, 0.24f, 0.38f, 1};
const Color kPriceColor{0.22f, 0.68f, 0.36f, 1};
const Color kVipColor{0.86f, 0.6f, 0.16f, 1};
const Color kVideoColor{0.3f, 0.45f, 0.85f, 1};
const Color kPopUpColor{0.12f, 0.14f, 0.24f, 1};
constexpr const char* kPriceSceneText = "Buy";

// Describes one product by pointers to ShopCommon members: the method its button calls and the
// field that receives its price label. The same table thus serves any shop derived from
// ShopCommon.
struct Row {
    const char* name;
    const char* title;
    void (ShopCommon::*buy)(std::string_view);
    engine::Ref<engine::Text> ShopCommon::*price;
};

// The order here is the order on screen from top to bottom, and also the order in which the
// buttons enter purchaseButtons.
constexpr Row kRows[] = {
    {"MegaPack", "Mega Pack: 1000 cash, no ads", &ShopCommon::MegaPackButton,
     &ShopCommon::MegaPackPrice},
    {"ElitePack", "Elite Pack: 5000 cash, no ads", &ShopCommon::ElitePackButton,
     &ShopCommon::ElitePackPrice},
    {"PowerUps", "1000 cash, 10 of each power-up", &ShopCommon::PowerUpsButton,
     &ShopCommon::PowerUpsPrice},
    {"NoAds", "No Ads", &ShopCommon::NoAdsButton, &ShopCommon::NoAdsPrice},
    {"Coins1000", "1000 Cash", &ShopCommon::Coins1000Button, &ShopCommon::Coins1000Price},
    {"Coins3000", "3000 Cash", &ShopCommon::Coins3000Button, &ShopCommon::Coins3000Price},
    {"Coins6000", "6000 Cash", &ShopCommon::Coins6000Button, &ShopCommon::Coins6000Price},
};

/// A price button: its caption is the price label the shop fills.
engine::Button* PriceButton(std::string name, GameObject* parent, Vector2 offset, Vector2 size,
                            Color color, engine::Ref<engine::Text>& label) {
    // The button gets an empty caption because the price is a label of its own, which the shop
    // reaches through the reference passed in as label. That label ignores raycasts so that taps
    // on the text reach the button.
    engine::Button* button = MakeButton(name + "Button", parent, offset, size, color, "");
    label = Label(name + "Price", &button->gameObject(), {0, 0}, size, kPriceSceneText, 40,
                  Color::white(), true);
    label->raycastTarget = false;
    return button;
}

// Called after the rows are built, so the pop-up is added later than the contents it covers and
// its buy button follows the seven row buttons in purchaseButtons.
void BuildVipPopUp(GameObject& inside, ShopCommon& shop) {
    GameObject* popUp = FullScreen(std::string(kVipPackPopUpName), &inside);
    AddImage(*popUp, Color{0, 0, 0, 0.75f});
    shop.VipPackCG = popUp->AddComponent<engine::CanvasGroup>();
    GameObject* card = Widget("VipPackCard", popUp, {0, 0}, {760, 820});
    AddImage(*card, kPopUpColor);
    // The listeners hold this Ref and test it on each tap, so a tap after the shop is gone does
    // nothing.
    engine::Ref<ShopCommon> self(&shop);
    // The assignment replaces the whole list, so it must come before the two push_back calls
    // below. The final order is title, contents, buy button, close button.
    shop.popUiItems = {
        &Label("VipPackTitle", card, {0, 300}, {700, 100}, "VIP Pack", 66, Color::white(), true)
             ->gameObject(),
        &Label("VipPackContents", card, {0, 150}, {700, 160}, "1000 cash and no more ads", 44)
             ->gameObject(),
    };
    engine::Button* buy =
        PriceButton("VipPackBuy", card, {0, -80}, {520, 130}, kPriceColor, shop.VipPackPrice);
    buy->onClick.AddListener([self] {
        if (self) self->VipPackButton();
    });
    shop.popUiItems.push_back(&buy->gameObject());
    shop.purchaseButtons.push_back(buy);
    engine::Button* close = MakeButton("VipPackCloseButton", card, {0, -260}, {360, 100},
                                       Color{0.5f, 0.5f, 0.55f, 1}, "", "Close", 40);
    close->onClick.AddListener([self] {
        if (self) self->CloseVipPack();
    });
    shop.popUiItems.push_back(&close->gameObject());
    popUp->SetActive(false);
}

}  // namespace

void BuildShopPanelContents(GameObject& inside, ShopCommon& shop) {
    engine::Ref<ShopCommon> self(&shop);
    Label("ShopOfferLabel", &inside, {-150, 470}, {420, 70}, "Offer ends in", 38);
    shop.timerText = Label(std::string(kShopTimerTextName), &inside, {150, 470}, {200, 70}, "00:00",
                           44, Color::white(), true);

    engine::Button* vip =
        MakeButton("VipPackButton", &inside, {0, 375}, {800, 100}, kVipColor, "", "VIP Pack", 44);
    vip->onClick.AddListener([self] {
        if (self) self->OpenVipPack();
    });

    // Seven rows, 110 high and 122 apart, run from 260 down to -472, where the last one ends at
    // -527. The video button's upper edge is at -545, so an eighth row, at -594, would lie over
    // it.
    float y = 260;
    for (const Row& row : kRows) {
        GameObject* line = Widget(std::string(row.name) + "Row", &inside, {0, y}, {800, 110});
        AddImage(*line, kRowColor);
        Label(std::string(row.name) + "Title", line, {-130, 0}, {520, 100}, row.title, 34);
        // Resolves the row's member pointer to this shop's own price field, which PriceButton then
        // sets to the new label.
        engine::Button* button =
            PriceButton(row.name, line, {270, 0}, {240, 90}, kPriceColor, shop.*row.price);
        // The method pointer is copied from the row. It alone tells the products apart, as each
        // row passes the same empty argument.
        button->onClick.AddListener([self, buy = row.buy] {
            if (self) ((*self).*buy)({});
        });
        shop.purchaseButtons.push_back(button);
        y -= 122;
    }

    engine::Button* video =
        MakeButton(std::string(kFreeCashButtonName), &inside, {0, -590}, {660, 90}, kVideoColor, "",
                   "Free 100 cash: watch a video", 34);
    video->onClick.AddListener([self] {
        if (self) self->free50CoinsOnAd();
    });

    BuildVipPopUp(inside, shop);
}

}  // namespace scenes

namespace scenes {
namespace {

// T has to derive from ShopCommon, because the contents are built and bound through that base. The
// caller still gets the concrete type back.
template <class T>
T* BuildShop(GameObject& inside) {
    // On the card itself: the shop wakes, and its offer starts, the first
    // time the player opens it.
    auto* shop = inside.AddComponent<T>();
    BuildShopPanelContents(inside, *shop);
    return shop;
}

}  // namespace

ShopMainMenu* BuildLevelShop(GameObject& inside) {
    return BuildShop<ShopMainMenu>(inside);
}

Shop* BuildMenuShop(GameObject& inside) {
    return BuildShop<Shop>(inside);
}

}  // namespace scenes
