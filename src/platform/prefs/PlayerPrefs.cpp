/// @file PlayerPrefs.cpp
#include "platform/prefs/PlayerPrefs.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

// Routes the static preference calls to one current store: the installed one, or a built-in memory
// store when none is installed. While a PrefsBatch is open, writes collect in a single shared
// Batch, reads look there first, and the outermost Commit hands all changes to the store in one
// Apply. Nested batches share that Batch and only count its depth. This state lives in statics
// without a lock, so use it from one thread at a time.
MemoryPreferenceStore& BuiltIn() {
    static MemoryPreferenceStore store;
    return store;
}

// Returns a reference to the pointer so that callers can replace it. The store is not owned and
// has to outlive its installation.
PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}

/// The open batch: its changes in the order made (one per key, the latest).
struct Batch {
    int depth = 0;
    // Set when an inner batch ends without Commit; the outermost Commit then stores nothing.
    bool abandoned = false;
    bool save = false;
    bool saveDurably = false;
    std::vector<PreferenceChange> changes;
    // Maps a key to its position in `changes`. Positions stay valid because entries are only
    // appended, and both containers are cleared together.
    std::map<std::string, size_t, std::less<>> index;

    // Null means the batch says nothing about the key; a pointer to an empty optional means the
    // batch deletes it. The pointer holds only until the next Put, which may move the vector's
    // contents.
    const std::optional<PreferenceValue>* Find(std::string_view key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &changes[it->second].value;
    }
    void Put(std::string_view key, std::optional<PreferenceValue> value) {
        if (auto it = index.find(key); it != index.end()) {
            // A rewritten key keeps its first place: a=1, b=2, a=3 leaves a=3, b=2.
            changes[it->second].value = std::move(value);
            return;
        }
        // Has to come before the push_back, while size() is still the new entry's position.
        index.emplace(std::string(key), changes.size());
        changes.push_back({std::string(key), std::move(value)});
    }
};

Batch& OpenBatch() {
    static Batch batch;
    return batch;
}

bool Batching() {
    return OpenBatch().depth > 0;
}

/// A typed read of what the open batch holds for `key`, if it holds anything.
template <class T>
std::optional<T> BatchRead(std::string_view key, const T& defaultValue) {
    if (!Batching()) return std::nullopt;
    const std::optional<PreferenceValue>* held = OpenBatch().Find(key);
    if (!held) return std::nullopt;
    if (*held)
        if (const T* v = std::get_if<T>(&**held)) return *v;
    // The batch deletes the key or holds another type for it. Returning nullopt here would send
    // the caller to the store, which may still have the old value.
    return defaultValue;
}

template <class T>
bool BatchWrite(std::string_view key, T value) {
    if (!Batching()) return false;
    OpenBatch().Put(key, PreferenceValue(std::move(value)));
    return true;
}

}  // namespace

PrefsBatch::PrefsBatch() {
    ++OpenBatch().depth;
}

PrefsBatch::~PrefsBatch() {
    if (done_) return;
    Batch& batch = OpenBatch();
    if (batch.depth > 1) {
        // An inner batch cannot take back just its own changes, as they are merged with the outer
        // ones, so the whole batch is marked as failed.
        batch.abandoned = true;
        --batch.depth;
        return;
    }
    if (!batch.changes.empty())
        Log::Warning("prefs: a batch of " + std::to_string(batch.changes.size()) +
                     " changes was left without being committed; none of them is stored");
    // Also drops any save asked for during the batch.
    batch = Batch{};
}

bool PrefsBatch::Commit() {
    // A repeated Commit returns the first outcome and does not lower the depth again.
    if (done_) return result_;
    done_ = true;
    Batch& batch = OpenBatch();
    if (batch.depth > 1) {
        --batch.depth;
        // True here only means the changes were passed to the outer batch; whether they are stored
        // is decided by the outermost Commit.
        return result_ = true;
    }
    Batch taken = std::move(batch);
    // The shared batch is closed before the store is called. With the depth still at 1, the Save
    // and SaveDurably below would only set flags again.
    batch = Batch{};
    if (taken.abandoned) {
        Log::Warning("prefs: part of a batch of " + std::to_string(taken.changes.size()) +
                     " changes failed; none of them is stored");
        return result_ = false;
    }
    result_ = PlayerPrefs::Store().Apply(taken.changes);
    // When both kinds of save were asked for, the durable one stands in for the plain one.
    if (taken.saveDurably)
        PlayerPrefs::SaveDurably();
    else if (taken.save)
        PlayerPrefs::Save();
    return result_;
}

bool PrefsBatch::Open() {
    return Batching();
}

PreferenceStore& PlayerPrefs::Store() {
    // Looked up on every call, so a batch goes to the store installed when it is committed, not
    // when it was opened.
    return Installed() ? *Installed() : BuiltIn();
}
void PlayerPrefs::SetStore(PreferenceStore* store) {
    Installed() = store;
}
void PlayerPrefs::ResetMemoryStore() {
    BuiltIn().DeleteAll();
}

int PlayerPrefs::GetInt(std::string_view key, int d) {
    if (std::optional<int> held = BatchRead(key, d)) return *held;
    return Store().GetInt(key, d);
}
void PlayerPrefs::SetInt(std::string_view key, int v) {
    if (!BatchWrite(key, v)) Store().SetInt(key, v);
}
float PlayerPrefs::GetFloat(std::string_view key, float d) {
    if (std::optional<float> held = BatchRead(key, d)) return *held;
    return Store().GetFloat(key, d);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
    if (!BatchWrite(key, v)) Store().SetFloat(key, v);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    if (std::optional<std::string> held = BatchRead(key, std::string(d))) return *held;
    return Store().GetString(key, d);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    if (!BatchWrite(key, std::string(v))) Store().SetString(key, v);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    if (Batching())
        if (const std::optional<PreferenceValue>* held = OpenBatch().Find(key))
            return held->has_value();
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    if (Batching())
        OpenBatch().Put(key, std::nullopt);
    else
        Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    // Wiping the store is never part of a batch: it happens at once, and
    // takes what the open batch held with it.
    if (Batching()) {
        // Depth and save requests stay, so the batch remains open and takes the writes that
        // follow.
        OpenBatch().changes.clear();
        OpenBatch().index.clear();
    }
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    if (Batching())
        OpenBatch().save = true;
    else
        Store().Save();
}
bool PlayerPrefs::SaveDurably() {
    if (!Batching()) return Store().SaveDurably();
    OpenBatch().saveDurably = true;
    // Only says the request was noted; the durable save runs at the outermost Commit.
    return true;
}

struct ScopedMemoryPrefs::Impl {
    MemoryPreferenceStore store;
    PreferenceStore* previous = nullptr;
};

ScopedMemoryPrefs::ScopedMemoryPrefs() : impl_(std::make_unique<Impl>()) {
    // Remembers the store in place, null included, for the destructor to put back. Nested scopes
    // therefore have to end in reverse order, or a pointer to a destroyed store could be installed
    // again.
    impl_->previous = Installed();
    Installed() = &impl_->store;
}

ScopedMemoryPrefs::~ScopedMemoryPrefs() {
    Installed() = impl_->previous;
}

PreferenceStore& ScopedMemoryPrefs::store() {
    return impl_->store;
}

}  // namespace engine
