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

nlohmann::json ValueJson(const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return Printable(*f);
    return std::get<std::string>(value);
}

}  // namespace

std::string DumpPreferencesJson(const PreferenceStore& store, int indent) {
    nlohmann::json root = nlohmann::json::object();
    for (const PreferenceEntry& entry : store.Entries()) {
        root[entry.key] = {{"type", std::string(PreferenceTypeName(entry.type()))},
                           {"value", ValueJson(entry.value)}};
    }
    return root.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
