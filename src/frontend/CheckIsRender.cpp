/// @file CheckIsRender.cpp
#include "frontend/CheckIsRender.h"

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"

// Projects the object's position to a screen x and changes the main camera's size by one step per
// frame while x is inside a band.
void CheckIsRender::Update() {
    engine::Camera* camera = engine::Camera::main();
    // A perspective camera has no size to nudge.
    if (!camera || !camera->orthographic || !gameObject().GetComponent<engine::MeshRenderer>())
        return;
    const float x = camera->WorldToScreenPoint(transform().position()).x;
    const auto W = static_cast<float>(engine::Screen::width());
    // At a width of 1080, x = 890 lies between 880 and 900, so the size grows. At 400 both bands
    // are 200 to 220, and this first test wins.
    if (x > W - kRightBandFromEdge && x < W - kRightBandToEdge) {
        camera->orthographicSize += kSizeStep;
        engine::Log::Error(std::string(kLogPrefix) + "True");
    } else if (x > kLeftBandFrom && x < kLeftBandTo) {
        camera->orthographicSize -= kSizeStep;
        engine::Log::Error(std::string(kLogPrefix) + "False");
    }
}
