/// @file CashFlightTest.cpp
/// Coin flights: the reward credited at the call, the coins' landing times,
/// the counter counting up after the first landing, the ease list, and the
/// spin wheel's pooled coins.
#include <string>

#include "economy/CashAnimateManager.h"
#include "economy/CashFlight.h"
#include "economy/MovingCash.h"
#include "level/LevelEndFixture.h"

namespace {

using namespace fixture;

// Lets coins fly against a controllable clock and checks balance, counter and coin objects at
// chosen moments. The level test runs the whole chain: the call stores the reward, landings remove
// coins, and the first landing starts the pulse and the counting text. The other two tests need no
// level: one looks up easing values by index, the other builds a small scene by hand and sends
// pooled coins through it twice.
class CashFlightOnLevel : public LevelEndFixture {};

TEST_F(CashFlightOnLevel, RewardIsStoredAtOnceAndTheCounterCountsUpAfterTheFirstCoinLands) {
    // The zero reward shows that coins still fly and the bar still pulses when there is nothing to
    // count.
    for (const int reward : {15, 0}) {
        SCOPED_TRACE(reward);
        StartWithCash(1, 100);
        MovingCash& flight = *gm().movingCash;
        flight.moveSpeed = 5;
        engine::GameObject& coins = *flight.movingCashParent;
        engine::GameObject& bar = *flight.cashBar;
        const double start = Now();
        flight.SpawnCoins(reward);
        EXPECT_EQ(StoredCash(), 100 + reward);
        EXPECT_EQ(cash().currentCash, 100 + reward);
        EXPECT_EQ(coins.childCount(), 5);

        // Coin i lands 2 i × 0.1 + 0.1 + 5 s after the call.
        AdvanceTo(start + 5.05);
        EXPECT_EQ(coins.childCount(), 5);
        EXPECT_EQ(CounterText(), "100");
        // With five coins the landings fall at 5.1, 5.3, 5.5, 5.7 and 5.9 s, so at 5.2 s just the
        // first one is gone.
        AdvanceTo(start + 5.2);
        EXPECT_EQ(coins.childCount(), 4);
        EXPECT_GT(bar.transform().localScale().x, 1.f) << "the counter pulses";
        EXPECT_EQ(CounterText(), "100");
        AdvanceTo(start + 5.75);
        // A reward of 0 has no value strictly between start and end, so the halfway check applies
        // to the 15 alone.
        if (reward > 0) {
            const int shown = std::stoi(CounterText());
            EXPECT_GT(shown, 100);
            EXPECT_LT(shown, 100 + reward);
        }
        AdvanceTo(start + 6.4);
        EXPECT_EQ(coins.childCount(), 0);
        EXPECT_EQ(CounterText(), std::to_string(100 + reward));
        EXPECT_EQ(bar.transform().localScale().x, 1.f);
    }
}

TEST(CashFlightEase, IndexesTheEffectsEaseListAndFallsBackToOutBounce) {
    EXPECT_EQ(CashFlight::GetEasingFunction(0), engine::Ease::Linear);
    EXPECT_EQ(CashFlight::GetEasingFunction(26), engine::Ease::OutBack);
    // This entry equals the fallback, so it is the Flash at 31 and the OutBounce at 32 that mark
    // the end of the list.
    EXPECT_EQ(CashFlight::GetEasingFunction(29), engine::Ease::OutBounce);
    EXPECT_EQ(CashFlight::GetEasingFunction(31), engine::Ease::Flash);
    EXPECT_EQ(CashFlight::GetEasingFunction(32), engine::Ease::OutBounce);
    EXPECT_EQ(CashFlight::GetEasingFunction(40), engine::Ease::OutBounce);
    EXPECT_EQ(CashFlight::GetEasingFunction(-1), engine::Ease::OutBounce);
}

TEST(CashAnimateManagerPool, LaterFlightsReuseThePooledCoinsAndReportTheirEnds) {
    engine::ScopedMemoryPrefs prefs;
    engine::Engine e;
    int made = 0;
    auto* root = engine::GameObject::Create("Wheel");
    auto* start = engine::GameObject::Create("Start", root);
    auto* end = engine::GameObject::Create("End", root);
    end->transform().SetLocalPosition({10, 20, 0});
    auto* effect = engine::GameObject::Create("Coins", root)->AddComponent<CashAnimateManager>();
    // The callback counts coins being built, which is how reuse becomes visible: a second flight
    // must leave the count alone.
    effect->AnimatedCoin = {"Coin", [&made](engine::GameObject&) { ++made; }};
    effect->poolParent = root;
    int starts = 0;
    int ends = 0;
    effect->AnimationStartEvent.AddListener([&starts] { ++starts; });
    effect->AnimationCompleteEvent.AddListener([&ends] { ++ends; });
    ASSERT_EQ(CashAnimateManager::Instance(), effect);

    effect->AnimateCash(0.001, start, end);
    e.Advance(3.5);  // 20 coins 0.1 s apart, 1 s each
    EXPECT_EQ(made, 20);
    // Start and end are reported once per flight, not once per coin.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // After the flight the coins stay in the list, switched off and resting at the end point.
    for (const auto& coin : effect->CoinsList) {
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->transform().localPosition(), (engine::Vector3{10, 20, 0}));
    }
    effect->AnimateCash(0.001, start, end);
    e.Advance(3.5);
    EXPECT_EQ(made, 20) << "no new coin for the second flight";
    EXPECT_EQ(ends, 2);
}

}  // namespace
