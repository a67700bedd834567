/// @file Browser.h
/// Stand-in for the system browser: opening an address only logs
/// "Browser: open " + address (nothing is started on the desktop).
#pragma once

#include <string_view>

namespace sdk {

inline constexpr std::string_view kBrowserLogPrefix = "Browser: open ";

class Browser {
public:
    static void Open(std::string_view address);
};

}  // namespace sdk
