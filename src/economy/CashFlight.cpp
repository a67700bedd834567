/// @file CashFlight.cpp
#include "economy/CashFlight.h"

#include <string>

#include "economy/CurrencyManager.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

using engine::Vector3;

namespace {

engine::Prefab DefaultCoinPrefab() {
    return {"MovingCoin", [](engine::GameObject& root) {
                engine::RectTransform::Of(root).SetSizeDelta(
                    {CashFlight::kDefaultCoinSize, CashFlight::kDefaultCoinSize});
                auto* image = root.AddComponent<engine::Image>();
                image->sprite = "coin";
                // A flying coin must never catch a press meant for a button.
                image->raycastTarget = false;
            }};
}

/// A direction drawn from a uniform point of the unit disc; zero for a
/// point too close to the centre to have one.
Vector3 BurstDirection() {
    float x = 0;
    float y = 0;
    do {
        x = engine::Random::Range(-1.f, 1.f);
        y = engine::Random::Range(-1.f, 1.f);
    } while (x * x + y * y > 1.f);
    const Vector3 point{x, y, 0};
    const float length = point.Length();
    return length <= 0.00001f ? Vector3::zero() : point * (1.f / length);
}

engine::Canvas* CanvasAbove(engine::GameObject* object) {
    for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>())
            return canvas->rootCanvas();
    return nullptr;
}

}  // namespace

engine::Ease CashFlight::GetEasingFunction(int type) {
    constexpr int kListSize = 32;  // Linear … InOutBounce, Flash
    if (type < 0 || type >= kListSize) return engine::Ease::OutBounce;
    return static_cast<engine::Ease>(type);
}

void CashFlight::SpawnCoins(int reward) {
    CurrencyManager::GrantCash(reward);

    const Vector3 start = startPosition ? startPosition->transform().position() : Vector3::zero();
    auto firstArrival = std::make_shared<bool>(true);
    engine::Ref<CashFlight> self(this);
    for (int i = 0; i < numberOfCoins; ++i) {
        engine::GameObject* coin = MakeCoin(start);
        if (auto* look = coin->GetComponent<engine::Image>())
            engine::DOFade(*look, 1, kAppearSeconds);
        const float stagger = static_cast<float>(i) * delayBetweenCoins;
        engine::Ref<engine::GameObject> flying(coin);
        engine::DOMove(coin->transform(), start + BurstDirection() * spacing, kBurstSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetDelay(stagger)
            .OnComplete([self, flying, firstArrival, stagger] {
                if (!self || !flying) return;
                const Vector3 end = self->destination ? self->destination->transform().position()
                                                      : flying->transform().position();
                engine::DOMove(flying->transform(), end, self->moveSpeed)
                    .SetEase(GetEasingFunction(self->easingType))
                    .SetDelay(stagger)
                    .OnComplete([self, flying, firstArrival] {
                        if (self && flying) self->Land(*flying, firstArrival);
                    });
            });
    }
    AfterSpawnCoins();
}

engine::GameObject* CashFlight::MakeCoin(Vector3 at) {
    if (!coinPrefab) coinPrefab = DefaultCoinPrefab();
    if (!overlayCanvas) overlayCanvas = CanvasAbove(movingCashParent.get());
    engine::GameObject* coin =
        engine::Instantiate(coinPrefab, overlayCanvas ? &overlayCanvas->gameObject() : nullptr);
    if (movingCashParent) coin->transform().SetParent(&movingCashParent->transform());
    coin->transform().SetPosition(at);
    coin->transform().SetLocalScale(Vector3::one() * kCoinScale);
    if (auto* look = coin->GetComponent<engine::Image>()) look->SetAlpha(0);
    return coin;
}

void CashFlight::Land(engine::GameObject& coin, const std::shared_ptr<bool>& firstArrival) {
    if (*firstArrival) {
        *firstArrival = false;
        if (cashBar) {
            engine::Transform& bar = cashBar->transform();
            engine::DOScale(bar, kPulseScale, kPulseSeconds)
                .SetEase(engine::Ease::InOutSine)
                .OnComplete([&bar] {
                    engine::DOScale(bar, 1, kPulseSeconds).SetEase(engine::Ease::InOutSine);
                    CountCounterUp();
                });
        } else {
            CountCounterUp();
        }
    }
    if (SoundController::instance) SoundController::instance->CashPickSound();
    engine::Destroy(&coin);
}

void CashFlight::CountCounterUp() {
    CurrencyManager* cash = CurrencyManager::Instance.get();
    if (!cash) return;
    const int from = cash->currentValue;
    // The count-up belongs to the counter's owner, so a spend (which kills
    // the owner's tweens) settles the counter on the new balance at once.
    engine::Tweens::Value(*cash, 0.f, 1.f, CurrencyManager::kCountUpSeconds,
                          [cash, from](float t) {
                              cash->currentValue =
                                  CurrencyManager::CountUpValue(from, cash->currentCash, t);
                              if (cash->coinText)
                                  cash->coinText->text = std::to_string(cash->currentValue);
                          })
        .SetEase(engine::Ease::Linear)
        .OnComplete([cash] {
            cash->currentValue = cash->endValue = cash->currentCash;
            cash->UpdateCashText();
        });
}
