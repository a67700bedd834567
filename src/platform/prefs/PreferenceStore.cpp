/// @file PreferenceStore.cpp
#include "platform/prefs/PreferenceStore.h"

namespace engine {

// The SQLite store writes these names into its type column and matches them on reads, so renaming
// one would orphan existing rows.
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

// Both widenings are exact, so narrowing the number again gives back the original int or float.
// `unusable` stays empty because a typed entry is readable by definition.
StoredPreference StoredFrom(const PreferenceEntry& entry) {
    StoredPreference row{entry.key, std::string(PreferenceTypeName(entry.type())), {}, {}};
    if (const int* i = std::get_if<int>(&entry.value))
        row.value = static_cast<long long>(*i);
    else if (const float* f = std::get_if<float>(&entry.value))
        row.value = static_cast<double>(*f);
    else
        row.value = std::get<std::string>(entry.value);
    return row;
}

// Nothing is rolled back here: a failed change leaves the others in place and only turns the
// result false.
bool PreferenceStore::Apply(const std::vector<PreferenceChange>& changes) {
    bool ok = true;
    for (const PreferenceChange& change : changes) {
        if (!change.value) {
            // The call stands left of `&&` so that it still runs after an earlier failure;
            // swapped, short-circuiting would skip it.
            ok = DeleteKey(change.key) && ok;
        } else if (const int* i = std::get_if<int>(&*change.value)) {
            ok = SetInt(change.key, *i) && ok;
        } else if (const float* f = std::get_if<float>(&*change.value)) {
            ok = SetFloat(change.key, *f) && ok;
        } else {
            ok = SetString(change.key, std::get<std::string>(*change.value)) && ok;
        }
    }
    return ok;
}

std::vector<StoredPreference> PreferenceStore::StoredEntries() const {
    std::vector<StoredPreference> rows;
    // Keeps the order Entries() gives.
    for (const PreferenceEntry& entry : Entries()) rows.push_back(StoredFrom(entry));
    return rows;
}

}  // namespace engine
