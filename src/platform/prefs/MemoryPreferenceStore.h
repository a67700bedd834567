/// @file MemoryPreferenceStore.h
/// A preference store that lives only as long as the object: for tests and
/// for runs that must leave no file behind.
#pragma once

#include <functional>
#include <map>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

/// In-memory PreferenceStore with the same semantics as the file store.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
    bool SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Save() override { return true; }
    std::vector<PreferenceEntry> Entries() const override;

private:
    bool Set(std::string_view key, PreferenceValue value);
    template <class T>
    const T* Find(std::string_view key) const;

    std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace engine
