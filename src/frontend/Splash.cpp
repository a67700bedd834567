/// @file Splash.cpp
#include "frontend/Splash.h"

#include "platform/engine/time/Time.h"
#include "platform/engine/tween/UiTweens.h"

// Requests 300 frames per second and tweens the filler, if set, to full.
void Splash::Start() {
    engine::Time::SetTargetFrameRate(300);
    if (loading_Filler) engine::DOFillAmount(*loading_Filler, 1, Duration);
}
