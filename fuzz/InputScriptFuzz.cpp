/// @file InputScriptFuzz.cpp
/// libFuzzer target: any bytes given to the input-script parser come back as
/// a script or as a refusal naming a line, never as a crash or a script that
/// breaks the parser's promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScriptResult result = engine::ParseInputScript(text);
    if (result.ok() == result.error.has_value()) std::abort();
    if (!result.ok()) {
        if (result.error->line < 1 || result.error->message.empty()) std::abort();
        return 0;
    }
    double last = 0;
    int lastLine = 0;
    for (const engine::InputScriptEvent& e : result.script->events) {
        if (!std::isfinite(e.time) || e.time < last || e.line <= lastLine) std::abort();
        if (!std::isfinite(e.position.x) && !std::isinf(e.position.x)) std::abort();
        last = e.time;
        lastLine = e.line;
    }
    return 0;
}
