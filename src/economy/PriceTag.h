/// @file PriceTag.h
/// Shows whether a price shown on a button can be paid: the price reads in
/// gold and the button in its own colour while the cash balance covers it;
/// otherwise the price turns red and the button dims. The button stays
/// pressable either way (too little cash opens the shop). The price is read
/// from the label itself, so it always matches what the player sees.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class PriceTag final : public engine::Component {
public:
    static constexpr engine::Color kAffordable{1.0f, 0.80f, 0.20f, 1};
    static constexpr engine::Color kUnaffordable{1.0f, 0.42f, 0.40f, 1};
    /// How much of its colour a button keeps while its price is out of reach.
    static constexpr float kDimmed = 0.55f;

    engine::Ref<engine::Text> priceText;
    /// The button's background; may be none (only the price changes colour).
    engine::Ref<engine::Image> background;

    void Start() override;
    void Update() override;

    /// Whether the balance covers the price on the label (true without a
    /// cash component or a number to read).
    bool Affordable() const;

private:
    engine::Color backgroundColor_;
};
