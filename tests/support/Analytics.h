/// @file Analytics.h
/// Test views of the analytics recorder: the game's own ByteBrew events, and
/// what reached Firebase, each with parameters as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/ByteBrewController.h"
#include "platform/sdk/AnalyticsLog.h"

namespace support {

/// One line as the old in-memory reports showed it.
struct Report {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string Param(std::string_view key) const {
        for (const auto& [k, v] : parameters)
            if (k == key) return v;
        return {};
    }
};

/// The lines of one service (and origin, when given) since the last Clear.
class RecorderView {
public:
    RecorderView(std::string service, std::string origin)
        : service_(std::move(service)), origin_(std::move(origin)) {}

    std::vector<Report> records() const {
        std::vector<Report> out;
        for (const sdk::AnalyticsLine& line : sdk::AnalyticsLog::Recorded())
            if (line.sequence > since_ && line.service == service_ &&
                (origin_.empty() || line.origin == origin_))
                out.push_back({line.name, line.TextParams()});
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Report& r : records()) names.push_back(r.name);
        return names;
    }
    void ClearRecords() {
        const auto& all = sdk::AnalyticsLog::Recorded();
        since_ = all.empty() ? since_ : all.back().sequence;
    }

private:
    std::string service_, origin_;
    std::uint64_t since_ = 0;
};

/// The game's own gameplay events.
inline RecorderView& GameplayEvents() {
    static RecorderView view("bytebrew", std::string(ByteBrewController::kOrigin));
    return view;
}

/// What reached Firebase Analytics.
inline RecorderView& FirebaseEvents() {
    static RecorderView view("firebase", "");
    return view;
}

}  // namespace support
