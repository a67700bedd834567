/// @file test.h
/// Marks the gameplay scene's start in the log.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"

class test : public engine::Component {
public:
    static constexpr std::string_view kStartLog = "In Game Play 1";
    void Start() override;
};
