/// @file JournalStore.h
/// A preference store for tests that remembers the order of writes and flushes.
#pragma once

#include <string>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"

/// Installs itself behind PlayerPrefs while alive. `journal` lists
/// "set <key>", "delete <key>" and "save" in call order.
class JournalStore final : public engine::PreferenceStore {
public:
    // PlayerPrefs is handed the address of this object, so it must stay where it is for as long as
    // it is installed.
    JournalStore() { engine::PlayerPrefs::SetStore(this); }
    // Passes null no matter which store is in place, so keep at most one JournalStore alive at a
    // time.
    ~JournalStore() override { engine::PlayerPrefs::SetStore(nullptr); }
    // A copy would not be installed itself, yet its destructor would remove the original from
    // PlayerPrefs.
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    // Reads go straight to the inner store and leave no journal entry, so a test may look at
    // values without disturbing the recorded order.
    int GetInt(std::string_view key, int d = 0) const override { return inner.GetInt(key, d); }
    bool SetInt(std::string_view key, int v) override {
        // Note returns true, so the write follows and its result is what the caller gets. The
        // entry is made first and therefore appears even if the inner write fails.
        return Note("set", key) && inner.SetInt(key, v);
    }
    float GetFloat(std::string_view key, float d = 0.f) const override {
        return inner.GetFloat(key, d);
    }
    bool SetFloat(std::string_view key, float v) override {
        return Note("set", key) && inner.SetFloat(key, v);
    }
    std::string GetString(std::string_view key, std::string_view d = "") const override {
        return inner.GetString(key, d);
    }
    bool SetString(std::string_view key, std::string_view v) override {
        return Note("set", key) && inner.SetString(key, v);
    }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    bool DeleteKey(std::string_view key) override {
        return Note("delete", key) && inner.DeleteKey(key);
    }
    bool DeleteAll() override { return Note("delete", "*") && inner.DeleteAll(); }
    // Nothing to flush in memory; the entry is the whole effect, and the call reports success.
    bool Save() override { return Note("save", ""); }
    std::vector<engine::PreferenceEntry> Entries() const override { return inner.Entries(); }
    /// A batch shows as "apply" … "applied" around the writes it makes.
    bool Apply(const std::vector<engine::PreferenceChange>& changes) override {
        journal.emplace_back("apply");
        // The qualified name runs the base class version, which makes its writes through the
        // overrides above, so they land between the two markers.
        const bool stored = engine::PreferenceStore::Apply(changes);
        journal.emplace_back("applied");
        return stored;
    }

    engine::MemoryPreferenceStore inner;
    std::vector<std::string> journal;

private:
    bool Note(std::string_view what, std::string_view key) {
        // An empty key gives the bare word, which is how "save" comes out without a trailing
        // space.
        journal.push_back(key.empty() ? std::string(what)
                                      : std::string(what) + " " + std::string(key));
        return true;
    }
};
