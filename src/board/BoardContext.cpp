/// @file BoardContext.cpp
#include "board/BoardContext.h"

void BoardContext::Awake() {
    if (!instance) instance = this;
}

void BoardContext::OnDestroy() {
    if (instance.get() == this) instance.reset();
}
