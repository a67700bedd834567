/// @file LoadingText.cpp
#include "frontend/LoadingText.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

void LoadingText::Start() {
    if (!loadingText) {
        engine::Log::Error("LoadingText: no loading label set on " + gameObject().name());
        return;
    }
    originalText = loadingText->text;
    UpdateDots();
    InvokeRepeating([this] { UpdateDots(); }, dotInterval, dotInterval);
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
