/// @file test.cpp
#include "frontend/test.h"

#include "platform/engine/core/Log.h"

// Writes one fixed line to the log when the component starts.
void test::Start() {
    engine::Log::Info(kStartLog);
}
