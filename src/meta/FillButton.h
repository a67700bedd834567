/// @file FillButton.h
/// The press-and-hold button of the island screen: while it is held, one
/// unlocking tick every 0.01 s (at most one a frame).
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"

class FillButton : public engine::Component {
public:
    bool IsPressed = false;

    static constexpr double kTickInterval = 0.01;
    static constexpr std::string_view kDownLog = "MouseDown";
    static constexpr std::string_view kUpLog = "MouseUp";

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

private:
    engine::Sequence Hold();
    engine::SequenceHandle hold_;
};
