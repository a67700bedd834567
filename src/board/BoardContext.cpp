/// @file BoardContext.cpp
#include "board/BoardContext.h"

// Claims the shared instance on waking and releases it on destruction.
void BoardContext::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void BoardContext::OnDestroy() {
    instance.Release(this);
}
