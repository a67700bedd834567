/// @file Key.h
/// The keyboard keys the game and its debug tools read.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Letters, digits, the usual control keys, arrows and F1-F12. The
/// enumerators are contiguous so a key indexes a table.
// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Space, Return, Backspace, Tab,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The key's name as input scripts write it: "A", "7", "Escape", "Space",
/// "Return", "Backspace", "Tab", "Left", "Right", "Up", "Down", "F1".
std::string_view KeyName(Key key);
/// The key with that name, letters in either case; "Enter" is Return and
/// "Esc" is Escape. Empty for anything else.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
