/// @file PreferenceStore.h
/// The key-value preference store the game keeps all its progress in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// The three kinds of value a preference can hold.
enum class PreferenceType { Int, Float, String };

/// A stored value; the alternative index follows PreferenceType.
using PreferenceValue = std::variant<int, float, std::string>;

/// Name of a type as it appears in dumps and in the store file: "int", "float", "string".
std::string_view PreferenceTypeName(PreferenceType type);

/// One stored preference, as listed by PreferenceStore::Entries.
struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    PreferenceType type() const { return static_cast<PreferenceType>(value.index()); }
    bool operator==(const PreferenceEntry&) const = default;
};

/// A row as the store holds it, whether or not a typed read can use it; for
/// dumps that must show what is really there.
struct StoredPreference {
    std::string key;
    /// The type as stored: "int", "float", "string", or whatever a damaged row says.
    std::string type;
    /// The stored value: nothing (null), a whole number, a real number or a text.
    std::variant<std::monostate, long long, double, std::string> value;
    /// Empty when a typed read of `type` returns this value; otherwise why the
    /// game reads its default instead ("9999999999 is outside the int range").
    std::string unusable;
};

/// A value as a stored row would hold it.
StoredPreference StoredFrom(const PreferenceEntry& entry);

/// One change of a batch: a value to set, or a delete when `value` is empty.
struct PreferenceChange {
    std::string key;
    std::optional<PreferenceValue> value;
    bool operator==(const PreferenceChange&) const = default;
};

/// Changes the store could not put on disk yet, kept in memory and retried.
struct UnsavedChanges {
    /// Keys whose latest change is not stored, sorted; "*" for a pending delete-all.
    std::vector<std::string> keys;
    bool diskFull = false;  ///< the last attempt failed because the disk is full
    std::string reason;     ///< the last attempt's error
    bool empty() const { return keys.empty(); }
};

/// Ints, floats and strings under string keys. A key holds one typed value;
/// setting it with another type replaces both. A typed read of a missing key,
/// or of a key holding another type, returns the caller's default: there is no
/// conversion between types. An empty string is a value like any other.
///
/// Setters and deletes return false (and log why) when the change could not
/// be stored; the game treats the store as infallible and may ignore that.
/// A store that can fail keeps such a change in memory, answers reads with
/// it and retries it (see Unsaved()), so the game never sees an older value.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual bool SetInt(std::string_view key, int value) = 0;

    virtual float GetFloat(std::string_view key, float defaultValue = 0.f) const = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;

    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    /// True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Removes the key; removing a missing key is not an error.
    virtual bool DeleteKey(std::string_view key) = 0;
    /// Removes every key.
    virtual bool DeleteAll() = 0;
    /// Flushes everything set so far towards its final place on disk (a
    /// store may keep the last changes in the system's cache; see SaveDurably).
    virtual bool Save() = 0;
    /// Returns once everything set so far would outlive a power cut.
    virtual bool SaveDurably() { return Save(); }

    /// Makes every change of `changes`, in order, as one: after a kill or a
    /// failure either all of them are stored or none is. False (logged) when
    /// they could not be stored; a store that keeps failed changes in memory
    /// then keeps all of them together and retries them as one. Stores
    /// that cannot fail may simply make them one by one (the default).
    virtual bool Apply(const std::vector<PreferenceChange>& changes);

    /// Every stored preference, sorted by key (byte order).
    virtual std::vector<PreferenceEntry> Entries() const = 0;
    /// Every row as stored, sorted by key; by default the same as Entries().
    virtual std::vector<StoredPreference> StoredEntries() const;
    /// What is not on disk yet; stores that cannot fail have nothing.
    virtual UnsavedChanges Unsaved() const { return {}; }
    /// Whether Unsaved() would name anything; cheap enough to ask every frame.
    virtual bool HasUnsaved() const { return !Unsaved().empty(); }

protected:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = default;
    PreferenceStore& operator=(const PreferenceStore&) = default;
};

}  // namespace engine
