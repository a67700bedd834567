/// @file TweenManager.h
/// The general enable-time animator for screen elements: every time its
/// object is enabled it sets the element to its start position, rotation,
/// scale, alpha or fill and tweens it to the end, once or in loops, with an
/// optional shake and a particle burst when a scale-in ends.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/tween/TweenHandle.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

class TweenManager : public engine::Component {
public:
    // Scale.
    bool isScale = false;
    bool isScaleLoop = false;
    float startScale = 2;
    float endScale = 1;
    float delayDuration = 0;
    engine::LoopType scaleLoopType = engine::LoopType::Yoyo;
    // Particles shown after the shake (the first flagged one).
    engine::Ref<engine::GameObject> staroneparticle, startwoparticle, starthreeparticle;
    bool isStaroneparticle = false, isStartwoparticle = false, isStarthreeparticle = false;
    // Position (anchored).
    bool isPosition = false;
    bool isLoopable = false;
    /// Kept for scene data; the animator plays no sound.
    bool playSound = false;
    bool playSoundOnStart = false;
    float positionDelay = 0;
    engine::LoopType PositionLoopType = engine::LoopType::Restart;
    bool isX = false;
    float startX = 0, endX = 0;
    bool isY = false;
    float startY = 0, endY = 0;
    // Rotation (local Euler degrees).
    bool isRotation = false;
    bool isRotationLoopable = false;
    float RotationDelay = 0;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;
    engine::LoopType rotateLooptype = engine::LoopType::Restart;
    bool isRX = false;
    float startRX = 0, endRX = 0;
    float startRY = 0;
    bool isRY = false;
    float endRY = 0;
    bool isRZ = false;
    float startRZ = 0, endRZ = 0;
    // Fill.
    bool isImageFilled = false;
    engine::Ref<engine::Image> Fillimage;
    float startFillValue = 0, EndFillValue = 1;
    engine::Ease imageFillEase = engine::Ease::Linear;
    engine::LoopType ImageFillLoopType = engine::LoopType::Restart;
    int ImageFillLoopNubmer = 1;
    // Shake.
    bool isShake = false;
    float strength = 1;
    float shakeDuration = 0.5f;
    // Fade.
    bool isFade = false;
    bool isChild = false;
    bool isLoop = false;
    float fadeDaly = 0;
    engine::LoopType fadeLoopType = engine::LoopType::Yoyo;
    float startFadeVal = 1;
    float endFadeVal = 0;
    // Shared.
    float duration = 1;
    engine::Ease ease = engine::Ease::Linear;
    engine::Ref<engine::RectTransform> rect;

    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90;

    void OnEnable() override;

private:
    void PositionStep();
    void RotationStep();
    void ScaleStep();
    /// The shake and then the first flagged particle.
    void ShakeStep();
    void FadeStep();
    void FillStep();
};
