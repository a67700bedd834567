/// @file PreferenceDump.cpp
#include "platform/prefs/PreferenceDump.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// nlohmann holds numbers as double, and a float widened to double prints all
// its binary noise (0.1f -> 0.10000000149011612). Going through the float's
// shortest decimal form gives the double that prints the way the float reads.
double Printable(float value) {
    std::array<char, 32> text{};
    char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    double widened = value;
    std::from_chars(text.data(), end, widened);
    return widened;
}

nlohmann::json ValueJson(const StoredPreference& row) {
    if (const long long* i = std::get_if<long long>(&row.value)) return *i;
    if (const double* d = std::get_if<double>(&row.value)) {
        // A usable float row holds a float widened to double: print the float.
        if (row.unusable.empty() && row.type == PreferenceTypeName(PreferenceType::Float))
            return Printable(static_cast<float>(*d));
        return *d;
    }
    if (const std::string* text = std::get_if<std::string>(&row.value)) return *text;
    return nullptr;
}

}  // namespace

std::string DumpPreferencesJson(const PreferenceStore& store, int indent) {
    nlohmann::json root = nlohmann::json::object();
    for (const StoredPreference& row : store.StoredEntries()) {
        nlohmann::json& entry = root[row.key];
        entry = {{"type", row.type}, {"value", ValueJson(row)}};
        if (!row.unusable.empty())
            entry[std::string(kUnusableMember)] =
                row.unusable + "; the game reads the key's default instead";
    }
    return root.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
