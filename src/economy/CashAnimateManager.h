/// @file CashAnimateManager.h
/// The spin wheel's pooled coin effect: coins scatter around a start point
/// and fly to an end point. It only animates; it credits nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/input/UiEvent.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/tween/Easing.h"

class CashAnimateManager : public engine::Component {
public:
    /// The first one created, or the first found among the scene objects.
    static CashAnimateManager* Instance();

    int CoinsAmmount = 20;
    /// Flight time per coin, seconds (real time).
    float AnimationTime = 1;
    /// Start scatter, in the start point's units.
    float Randomness = 2;
    engine::Ease AnimationEase = engine::Ease::OutQuad;
    engine::Prefab AnimatedCoin;
    /// Default start and end that callers pass in.
    engine::Ref<engine::GameObject> StartPosition, EndingPosition;
    /// Parent of the pooled coins.
    engine::Ref<engine::GameObject> poolParent;
    engine::UiEvent<> AnimationStartEvent;
    engine::UiEvent<> AnimationCompleteEvent;
    /// The pool; later flights reuse it.
    std::vector<engine::Ref<engine::GameObject>> CoinsList;
    std::string CoinsSound;

    /// Wait between two coins, seconds of game time.
    static constexpr double kCoinGap = 0.1;

    void Awake() override;
    void OnDestroy() override;

    /// Starts a flight `Delay` seconds (real time) from now. A flight started
    /// while another runs moves the same pooled coins.
    void AnimateCash(double Delay, engine::Ref<engine::GameObject> StartPos,
                     engine::Ref<engine::GameObject> EndPos);
    /// Fills the pool with `CoinsAmmount` switched-off coins.
    void PrepareCoins();

private:
    engine::Sequence AnimateCashCo(double delay, engine::Ref<engine::GameObject> startPos,
                                   engine::Ref<engine::GameObject> endPos);
    static inline engine::SingleInstance<CashAnimateManager> instance_;
};
