/// @file Toast.h
/// Stand-in for the platform's short toast: a strip of text near the foot
/// of the screen for about two seconds, and the log line "Toast: " + text.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/time/Scheduler.h"

namespace sdk {

inline constexpr std::string_view kToastLogPrefix = "Toast: ";
/// How long a toast stays up, real seconds (a short toast).
inline constexpr double kToastSeconds = 2.0;

class Toast {
public:
    /// Logs the line and shows the strip (replacing a toast still up).
    /// Without a running engine only the line is logged.
    static void Show(std::string_view text);
};

/// The strip itself: one object that survives scene loads, made on first use.
class ToastStrip : public engine::Component {
public:
    void Present(std::string_view text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
    engine::CallHandle hide_;
};

}  // namespace sdk
