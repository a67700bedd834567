/// @file SqlitePreferenceStore.h
/// The preference store on disk: one SQLite file, one row per key.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

/// Preference store backed by an SQLite file in WAL mode. Every set, delete
/// and delete-all is its own committed transaction, so once a setter has
/// returned true the change survives the process being killed at any
/// instant. A set that leaves the value as reads already answer it writes
/// nothing.
///
/// What a power cut may cost: commits reach the journal in the system's
/// cache without waiting for the disk (synchronous=NORMAL), so a power cut or
/// a system crash may take back the changes made since the last durable
/// point, never part of a change and never the file. A durable point is
/// SaveDurably(), a Save() when the last durable point is older than
/// kDurableEvery, the journal growing to SQLite's checkpoint size, and
/// closing the store. A change that must outlive a power cut before the game
/// goes on (a purchase's grant) is followed by SaveDurably().
///
/// Opening never throws and never discards data silently: a file that is not
/// a readable store is renamed aside (with its -wal/-shm/-journal companions)
/// and a fresh store is started in its place, holding every row of the old
/// one that could still be read. Two processes creating the same new store
/// at once both succeed.
///
/// A change that cannot be committed (a full disk, a write lock held too
/// long) is kept in memory: reads answer with it, and every later change and
/// Save() first retry everything held, in one transaction, until it lands.
/// While anything is held, new changes join it, so the file only ever moves
/// from one state the game had to a later one.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class OpenStatus {
        Opened,     ///< an existing store was opened
        Created,    ///< there was no store; an empty one was created
        Recovered,  ///< the file was unreadable; it was moved aside and an empty store created
        Failed,     ///< no store could be opened (see message); nothing was moved or changed
    };

    struct Options {
        /// How long a statement waits for another process holding the file's write lock.
        std::chrono::milliseconds busyTimeout{2000};
        /// Only look: nothing is created, repaired, moved aside or written
        /// (a dump beside a running game). A missing file fails.
        bool readOnly = false;
    };

    /// Save() makes a durable point at most this often.
    static constexpr std::chrono::seconds kDurableEvery{30};

    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        OpenStatus status = OpenStatus::Failed;
        /// Where the unreadable file was kept, when status is Recovered.
        std::filesystem::path movedAside;
        /// Why opening failed, or what was wrong with the file that was moved aside.
        std::string message;
        /// When status is Recovered: rows read back from the damaged file into the new store.
        int recoveredRows = 0;
        /// When status is Recovered: keys of the rows that could not be read (also logged).
        std::vector<std::string> droppedKeys;

        bool ok() const { return store != nullptr; }
    };

    /// Opens the store at `path`, creating it if missing; the folder must exist.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& path);
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& path, const Options& options);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
    bool SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    /// One transaction for the whole batch; while anything is held, the
    /// batch joins it and lands with it.
    bool Apply(const std::vector<PreferenceChange>& changes) override;
    /// Retries what is held; a durable point too when the last is older than kDurableEvery.
    bool Save() override;
    bool SaveDurably() override;
    std::vector<PreferenceEntry> Entries() const override;
    std::vector<StoredPreference> StoredEntries() const override;
    UnsavedChanges Unsaved() const override;
    bool HasUnsaved() const override;

    const std::filesystem::path& path() const;

    /// The connection and its prepared statements; opaque outside the .cpp.
    struct Impl;

private:
    /// Only Open can make a store, yet make_unique needs a public constructor.
    struct OpenKey {};

public:
    SqlitePreferenceStore(OpenKey, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

/// Name of an open status for log lines and test output.
std::string_view OpenStatusName(SqlitePreferenceStore::OpenStatus status);

}  // namespace engine
