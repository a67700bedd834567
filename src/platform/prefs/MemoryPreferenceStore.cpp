/// @file MemoryPreferenceStore.cpp
#include "platform/prefs/MemoryPreferenceStore.h"

namespace engine {

// Keeps preferences in a sorted map from key to a value of one of several types. Each typed getter
// goes through Find, which gives null both for a missing key and for a value of another type, so
// both cases yield the default. The setters go through Set. The pointer from Find refers into the
// map, so the getters copy the value at once.
template <class T>
const T* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // The map's std::less<> lets a string_view be looked up directly; a key string is built only
    // for a new entry.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Replaces the type along with the value: after SetInt then SetString on one key, GetInt
        // gives its default.
        it->second = std::move(value);
    }
    return true;
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

bool MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    return Set(key, value);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

bool MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    return Set(key, value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Set(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    // True for a value of any type, so a typed getter may still return its default.
    return values_.find(key) != values_.end();
}

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key changes nothing and still counts as success.
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPreferenceStore::DeleteAll() {
    values_.clear();
    return true;
}

std::vector<PreferenceEntry> MemoryPreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values_.size());
    // Entries come out in key order, as copies that later changes do not touch.
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

}  // namespace engine
