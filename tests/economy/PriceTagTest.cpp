/// @file PriceTagTest.cpp
/// A price on a button reads gold while the balance covers it and red, with
/// the button dimmed, while it does not; it follows the balance as it moves.
#include "economy/PriceTag.h"

#include <gtest/gtest.h>

#include "economy/CurrencyManager.h"
#include "economy/JournalStore.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

class PriceTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::PlayerPrefs::SetInt("Cash", 249);
        cash = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        engine::GameObject* button = engine::GameObject::Create("ReviveButton");
        background = button->AddComponent<engine::Image>();
        // Set before the tag runs its first frame, because the checks take this green as the
        // button's full brightness.
        background->color = kGreen;
        price =
            engine::GameObject::Create("ReviveButtonText", button)->AddComponent<engine::Text>();
        price->text = "250";
        auto* tag = button->AddComponent<PriceTag>();
        // The tag is wired up after it is added, but before the first StepFrames, so its first
        // update already finds both targets.
        tag->priceText = price;
        tag->background = background;
    }
    void TearDown() override { engine::Log::SetConsole(true); }

    static constexpr engine::Color kGreen{0.25f, 0.74f, 0.36f, 1};
    // Declared before the engine, and members are destroyed in reverse order, so the store
    // outlives the engine.
    JournalStore store;
    engine::Engine engine;
    CurrencyManager* cash = nullptr;
    engine::Image* background = nullptr;
    engine::Text* price = nullptr;
};

TEST_F(PriceTagTest, PriceTurnsRedAndButtonDimsOnlyWhileTheBalanceFallsShort) {
    struct Case {
        int balance;
        const char* label;
        bool affordable;
    };
    // 249 is one short of 250, while an exact match and a price of 0 both count as affordable. The
    // order makes the tag turn from red to gold and back again, not just settle once.
    const Case cases[] = {{249, "250", false},
                          {250, "250", true},
                          {0, "0", true},
                          {100, "300", false},
                          {5000, "300", true}};
    for (const Case& c : cases) {
        // Balance and label are both changed directly and one frame has to be enough, so the tag
        // must read both anew as it updates.
        cash->currentCash = c.balance;
        price->text = c.label;
        engine.StepFrames(1);
        EXPECT_EQ(price->color, c.affordable ? PriceTag::kAffordable : PriceTag::kUnaffordable)
            << c.balance << " for " << c.label;
        const float k = c.affordable ? 1.f : PriceTag::kDimmed;
        // Dimming always starts from the original green: the second shortfall gives kGreen.g *
        // kDimmed again, not a colour dimmed twice. Alpha stays at 1, so the button darkens
        // without turning transparent.
        EXPECT_FLOAT_EQ(background->color.g, kGreen.g * k) << c.balance << " for " << c.label;
        EXPECT_FLOAT_EQ(background->color.a, 1.f);
    }
}

}  // namespace
