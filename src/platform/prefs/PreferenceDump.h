/// @file PreferenceDump.h
/// The whole preference store as JSON text, for `tilecairn --prefs-dump`.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

/// Member of a dumped entry that says why the game cannot use the stored value.
inline constexpr std::string_view kUnusableMember = "unusable";

/// Renders every row as stored, as one JSON object sorted by key, each key
/// mapping to {"type": "int" | "float" | "string", "value": ...}. A value the
/// game cannot read (a text in an int key, a number beyond the int range) is
/// shown as it is stored, with an "unusable" member saying why and that the
/// game reads the key's default instead. Floats are written in
/// their shortest exact form; NaN and infinities, which JSON cannot hold, are
/// written as null. Bytes that are not UTF-8 in keys or strings become U+FFFD.
/// `indent` < 0 writes a single line.
std::string DumpPreferencesJson(const PreferenceStore& store, int indent = 2);

}  // namespace engine
