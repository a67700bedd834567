/// @file Browser.cpp
#include "platform/sdk/Browser.h"

#include <string>

#include "platform/engine/core/Log.h"

namespace sdk {

// Joins the prefix and the unchanged address into one Info log entry, nothing more.
void Browser::Open(std::string_view address) {
    engine::Log::Info(std::string(kBrowserLogPrefix) + std::string(address));
}

}  // namespace sdk
