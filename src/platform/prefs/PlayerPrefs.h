/// @file PlayerPrefs.h
/// Static access to the preference store for game code.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

/// The game's view of the preference store. The app installs the file store
/// at start-up; until then (and in tests that install nothing) an in-memory
/// store answers, so game code never has to check.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    /// Returns once everything set so far would outlive a power cut.
    static bool SaveDurably();

    /// Installs `store` (not owned) as the store behind PlayerPrefs; nullptr
    /// goes back to the built-in in-memory store.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore& Store();
    /// Empties the built-in in-memory store (tests).
    static void ResetMemoryStore();
};

/// Changes that stand or fall together: while a batch is open, every
/// PlayerPrefs change joins it instead of going to the store (reads see
/// them at once), and Commit writes them all in one transaction. A batch
/// that is left without Commit drops its changes. A batch opened inside
/// another joins it: only the outermost one writes, and an inner one left
/// without Commit drops the whole batch. Save and SaveDurably asked for
/// while a batch is open run after its commit.
///
///     engine::PrefsBatch batch;
///     if (!cash->SpendCash(price)) return;   // nothing is written yet
///     AddPowerUp(n);
///     batch.Commit();                        // both or neither
class PrefsBatch {
public:
    PrefsBatch();
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    /// Writes the batch (the outermost one) and returns whether the store
    /// took it; an inner batch returns true and leaves it to the outer one.
    /// A second Commit does nothing and returns the first one's answer.
    bool Commit();
    /// True while some batch is open.
    static bool Open();

private:
    bool done_ = false;
    bool result_ = false;
};

/// Installs a fresh in-memory store for the lifetime of a test.
class ScopedMemoryPrefs {
public:
    ScopedMemoryPrefs();
    ~ScopedMemoryPrefs();
    ScopedMemoryPrefs(const ScopedMemoryPrefs&) = delete;
    ScopedMemoryPrefs& operator=(const ScopedMemoryPrefs&) = delete;
    PreferenceStore& store();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
