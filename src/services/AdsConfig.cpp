/// @file AdsConfig.cpp
#include "services/AdsConfig.h"

#include <nlohmann/json.hpp>

#include "platform/json/JsonRecord.h"
#include "services/AdPlaceholders.h"

// Turns the ads configuration text into a Root and maps entry names to members and placements to
// names. ParseAdsConfig walks the table from Root::Members, looks up each name in the JSON, fills
// the member through Root::at and records in states how it was found. All of these share one
// index, so the table order, the states array and the results of IndexOf must stay in step. A
// placement outside the name table is written as its number, so -1 gives "-1".
std::string PlaceholderName(CorvantaPlaceholders placement) {
    static constexpr std::array<std::string_view, kPlaceholderCount> kNames = {
        "Default",       "Menu",        "Selection", "Selection1", "Selection2",
        "LevelComplete", "LevelFailed", "GamePlay",  "GamePlay1",  "AdBreak",
        "Revive",        "Reward",      "SkipLevel", "Shop"};
    const int value = static_cast<int>(placement);
    if (value >= 0 && value < kPlaceholderCount)
        return std::string(kNames[static_cast<size_t>(value)]);
    return std::to_string(value);
}

const std::array<std::pair<std::string_view, Placeholder Root::*>, Root::kMemberCount>&
Root::Members() {
    // Built once, on the first call. The position in this table is the member's index everywhere:
    // "Default" is 0, "BannerAds" is 14 and "Configs" is 17.
    static const std::array<std::pair<std::string_view, Placeholder Root::*>, kMemberCount>
        kMembers = {{{"Default", &Root::Default},
                     {"Menu", &Root::Menu},
                     {"Selection", &Root::Selection},
                     {"Selection1", &Root::Selection1},
                     {"Selection2", &Root::Selection2},
                     {"LevelComplete", &Root::LevelComplete},
                     {"LevelFailed", &Root::LevelFailed},
                     {"GamePlay", &Root::GamePlay},
                     {"GamePlay1", &Root::GamePlay1},
                     {"AdBreak", &Root::AdBreak},
                     {"Revive", &Root::Revive},
                     {"Reward", &Root::Reward},
                     {"SkipLevel", &Root::SkipLevel},
                     {"Shop", &Root::Shop},
                     {"BannerAds", &Root::BannerAds},
                     {"OpenAds", &Root::OpenAds},
                     {"RVInters", &Root::RVInters},
                     {"Configs", &Root::Configs}}};
    return kMembers;
}

// Compares exactly, including case, so "menu" finds nothing while "Menu" gives 1.
std::optional<int> Root::IndexOf(std::string_view name) {
    const auto& members = Members();
    for (int i = 0; i < kMemberCount; ++i)
        if (members[static_cast<size_t>(i)].first == name) return i;
    return std::nullopt;
}

std::optional<Root> ParseAdsConfig(std::string_view text, std::string* error) {
    // The last argument turns exceptions off: bad text comes back as a discarded value, which the
    // next test catches.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        // The caller may pass no error string. For the text [1] the message is "expected an
        // object, got array".
        if (error)
            *error = document.is_discarded()
                         ? "not valid JSON"
                         : std::string("expected an object, got ") + document.type_name();
        return std::nullopt;
    }
    Root root;
    const auto& members = Root::Members();
    for (int i = 0; i < Root::kMemberCount; ++i) {
        auto it = document.find(members[static_cast<size_t>(i)].first);
        Root::EntryState& state = root.states[static_cast<size_t>(i)];
        if (it == document.end()) {
            state = Root::EntryState::Absent;
        } else if (!it->is_object()) {
            // An entry of null also ends up here. Its fields keep their defaults as for an absent
            // one, and only the state tells the two apart.
            state = Root::EntryState::Unreadable;
        } else {
            // Writes over an entry that already holds its defaults, so fields missing from the
            // JSON keep them.
            engine::ApplyJson(*it, root.at(i));
            state = Root::EntryState::Present;
        }
    }
    return root;
}
