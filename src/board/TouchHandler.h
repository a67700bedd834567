/// @file TouchHandler.h
/// Taps on the board: a tap on a locked cell offers to open it for a video.
#pragma once

#include <string_view>

#include "board/GroundTile.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Camera.h"

class TouchHandler : public engine::Component {
public:
    static constexpr std::string_view kUnlockedLog = "Ground Tile Unlocked";

    engine::Ref<engine::Camera> mainCamera;
    /// The cell hit by the last tap.
    engine::Ref<GroundTile> groundTile;

    void Start() override;
    void Update() override;
};
