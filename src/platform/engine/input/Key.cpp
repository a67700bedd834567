/// @file Key.cpp
#include "platform/engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Translates keys to names and back through one table. Both directions cast between a key and its
// index, so the names must stay in the order of the Key enumerators: "7" sits at 26 + 7 = 33, the
// value of Digit7.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A",   "B",    "C",     "D",  "E",    "F",   "G",      "H",     "I",      "J",
    "K",   "L",    "M",     "N",  "O",    "P",   "Q",      "R",     "S",      "T",
    "U",   "V",    "W",     "X",  "Y",    "Z",   "0",      "1",     "2",      "3",
    "4",   "5",    "6",     "7",  "8",    "9",   "Escape", "Space", "Return", "Backspace",
    "Tab", "Left", "Right", "Up", "Down", "F1",  "F2",     "F3",    "F4",     "F5",
    "F6",  "F7",   "F8",    "F9", "F10",  "F11", "F12"};

// The casts to unsigned char matter: tolower is undefined for negative values other than EOF,
// which a plain char can hold for non-ASCII bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Key::Count and values outside the enumerators give "?", a name KeyFromName does not accept.
std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view{"?"};
}

// The two aliases are tested first because the table lacks them.
std::optional<Key> KeyFromName(std::string_view name) {
    if (EqualsIgnoreCase(name, "Enter")) return Key::Return;
    if (EqualsIgnoreCase(name, "Esc")) return Key::Escape;
    for (int i = 0; i < kKeyCount; ++i)
        if (EqualsIgnoreCase(name, kNames[static_cast<size_t>(i)])) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
