/// @file Splash.h
/// A plain splash filler: the bar fills over `Duration` seconds.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Image.h"

class Splash : public engine::Component {
public:
    float Duration = 2;
    engine::Ref<engine::Image> loading_Filler;
    /// Kept for the scene data; the filler does not use them.
    engine::Ref<engine::Image> bg_pattern;
    float x = 0;
    float y = 0;

    void Start() override;
};
