/// @file CheckIsRender.h
/// Nudges an orthographic main camera's size while this object's renderer
/// sits in one of two narrow bands near the screen's sides.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"

class CheckIsRender : public engine::Component {
public:
    /// The bands, in screen pixels: strictly between W − 200 and W − 180
    /// (the size grows), strictly between 200 and 220 (it shrinks).
    static constexpr float kRightBandFromEdge = 200.f;
    static constexpr float kRightBandToEdge = 180.f;
    static constexpr float kLeftBandFrom = 200.f;
    static constexpr float kLeftBandTo = 220.f;
    static constexpr float kSizeStep = 0.1f;
    static constexpr std::string_view kLogPrefix = "CheckIsRender: ";

    void Update() override;
};
