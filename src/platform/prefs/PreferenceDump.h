/// @file PreferenceDump.h
/// The whole preference store as JSON text, for `tilecairn --prefs-dump`.
#pragma once

#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

/// Renders every entry as one JSON object sorted by key, each key mapping to
/// {"type": "int" | "float" | "string", "value": ...}. Floats are written in
/// their shortest exact form; NaN and infinities, which JSON cannot hold, are
/// written as null. Bytes that are not UTF-8 in keys or strings become U+FFFD.
/// `indent` < 0 writes a single line.
std::string DumpPreferencesJson(const PreferenceStore& store, int indent = 2);

}  // namespace engine
