/// @file CashAnimateManager.cpp
#include "economy/CashAnimateManager.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/tween/Tween.h"

CashAnimateManager* CashAnimateManager::Instance() {
    return instance_.FindOrGet();
}

void CashAnimateManager::Awake() {
    instance_.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void CashAnimateManager::OnDestroy() {
    instance_.Release(this);
}

void CashAnimateManager::AnimateCash(double Delay, engine::Ref<engine::GameObject> StartPos,
                                     engine::Ref<engine::GameObject> EndPos) {
    StartSequence(AnimateCashCo(Delay, std::move(StartPos), std::move(EndPos)));
}

void CashAnimateManager::PrepareCoins() {
    if (!AnimatedCoin) return;
    for (int i = 0; i < CoinsAmmount; ++i) {
        engine::GameObject* coin = engine::Instantiate(AnimatedCoin, poolParent.get());
        coin->transform().SetLocalPosition(engine::Vector3::zero());
        coin->SetActive(false);
        CoinsList.emplace_back(coin);
    }
}

engine::Sequence CashAnimateManager::AnimateCashCo(double delay,
                                                   engine::Ref<engine::GameObject> startPos,
                                                   engine::Ref<engine::GameObject> endPos) {
    co_await engine::WaitRealtime(delay);
    if (CoinsList.empty()) PrepareCoins();
    AnimationStartEvent.Invoke();
    const int last = CoinsAmmount - 1;
    for (int i = 0; i < CoinsAmmount; ++i) {
        co_await engine::Wait(kCoinGap);
        if (static_cast<size_t>(i) >= CoinsList.size() || !CoinsList[static_cast<size_t>(i)])
            continue;
        engine::GameObject& coin = *CoinsList[static_cast<size_t>(i)];
        const engine::Vector3 from =
            startPos ? startPos->transform().position() : engine::Vector3{};
        coin.transform().SetPosition(from + engine::Vector3{engine::Random::Range(0.f, Randomness),
                                                            engine::Random::Range(0.f, Randomness),
                                                            0});
        coin.SetActive(true);
        // The end is the end point's local position, whatever the coin's
        // parent: the wheel's scene lays both out under the same parent.
        const engine::Vector3 to = endPos ? endPos->transform().localPosition() : from;
        engine::Ref<CashAnimateManager> self(this);
        engine::Ref<engine::GameObject> flying(&coin);
        engine::DOLocalMove(coin.transform(), to, AnimationTime)
            .SetUpdate(true)
            .SetEase(AnimationEase)
            .OnComplete([self, flying, isLast = i == last] {
                if (flying) flying->SetActive(false);
                if (self && isLast) self->AnimationCompleteEvent.Invoke();
            });
    }
}
