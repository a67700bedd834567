/// @file LoadingText.cpp
#include "frontend/LoadingText.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

void LoadingText::Start() {
    if (!loadingText) {
        engine::Log::Error("LoadingText: no loading label set on " + gameObject().name());
        return;
    }
    originalText = loadingText->text;
    UpdateDots();
    // A step of zero or less would add a dot on every call; one frame is the least.
    const double step = std::max<double>(dotInterval, kShortestStep);
    InvokeRepeating([this] { UpdateDots(); }, step, step);
}

void LoadingText::UpdateDots() {
    if (!isAddingDots || !loadingText) return;
    if (dotCount < 3) {
        loadingText->text += ".";
        ++dotCount;
    } else {
        loadingText->text = originalText;
        dotCount = 0;
    }
}
