/// @file PreferenceStore.cpp
#include "platform/prefs/PreferenceStore.h"

namespace engine {

std::string_view PreferenceTypeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        case PreferenceType::String:
            return "string";
    }
    return "unknown";
}

}  // namespace engine
