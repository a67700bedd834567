/// @file PriceTag.cpp
#include "economy/PriceTag.h"

#include <charconv>
#include <string>

#include "economy/CurrencyManager.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// Recolours a price label and its button every frame according to the cash balance. Start keeps
// the button's scene colour, and Update scales that kept copy, so dimming does not build up from
// frame to frame.
void PriceTag::Start() {
    if (background) backgroundColor_ = background->color;
}

bool PriceTag::Affordable() const {
    if (!priceText || !CurrencyManager::Instance) return true;
    const std::string& text = priceText->text;
    int price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    // A label such as "250 coins" reads as 250; one that starts with no number, or holds one too
    // large for int, counts as affordable.
    if (error != std::errc() || end == text.data()) return true;
    return CurrencyManager::Instance->CanAfford(price);
}

void PriceTag::Update() {
    const bool affordable = Affordable();
    if (priceText) priceText->color = affordable ? kAffordable : kUnaffordable;
    if (background) {
        const engine::Color& c = backgroundColor_;
        const float k = affordable ? 1.f : kDimmed;
        background->color = {c.r * k, c.g * k, c.b * k, c.a};
    }
}
