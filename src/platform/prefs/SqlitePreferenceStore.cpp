/// @file SqlitePreferenceStore.cpp
#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Stamped into the file header so a database some other program left at our
// path is recognised as foreign instead of being adopted: "TCPR".
constexpr int kApplicationId = 0x54435052;
constexpr int kSchemaVersion = 1;

// Run inside an immediate transaction that has checked the file is still
// empty, so two first starts at once create it exactly once.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value"  // no declared type: SQLite keeps the storage class it is given
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1413697618;"  // kApplicationId
    "PRAGMA user_version = 1;";            // kSchemaVersion

constexpr std::array<const char*, 3> kColumns = {"key", "type", "value"};
constexpr std::array<const char*, 3> kSideFiles = {"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// Resets a prepared statement when a call is done with it, whatever path it leaves by.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

/// What looking at a file found out.
enum class Verdict { Usable, Damaged, Failed };

struct Check {
    Verdict verdict = Verdict::Usable;
    std::string why;
    int code = SQLITE_OK;
    /// Damaged, yet still our own store: its rows are worth reading back.
    bool salvageable = false;
};

bool IsBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Check FromCode(sqlite3* db, int code, std::string_view doing) {
    std::string why = std::string(doing) + ": " + sqlite3_errmsg(db);
    return {IsDamage(code) ? Verdict::Damaged : Verdict::Failed, std::move(why), code};
}

/// Runs a statement without parameters and hands each row to `row`.
template <class RowFn>
Check Query(sqlite3* db, const char* sql, RowFn row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return FromCode(db, rc, sql);
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    if (rc != SQLITE_DONE) return FromCode(db, rc, sql);
    return {};
}

Check QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    out = 0;
    return Query(db, sql, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
}

/// What the header says the file is.
struct Identity {
    sqlite3_int64 objects = 0, applicationId = 0, version = 0;
};

/// Decides whether the file behind `db` is our store, an empty database we
/// may adopt, or something else; nothing is written while looking.
Check Inspect(sqlite3* db, Identity& id) {
    for (auto [sql, out] : {std::pair{"SELECT count(*) FROM sqlite_schema", &id.objects},
                            std::pair{"PRAGMA application_id", &id.applicationId},
                            std::pair{"PRAGMA user_version", &id.version}}) {
        Check check = QueryInt(db, sql, *out);
        if (check.verdict != Verdict::Usable) return check;
    }
    if (id.objects == 0) return {};
    if (id.applicationId != kApplicationId) {
        return {Verdict::Damaged,
                "not a preference store (application id " + std::to_string(id.applicationId) + ")"};
    }
    if (id.version != kSchemaVersion) {
        return {Verdict::Damaged, "unknown schema version " + std::to_string(id.version)};
    }

    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    Check check = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(ColumnText(s, 1));
        if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(s, 5) == 1;
    });
    if (check.verdict != Verdict::Usable) return check;
    bool layoutMatches = keyIsPrimary && columns.size() == kColumns.size();
    for (size_t i = 0; layoutMatches && i < kColumns.size(); ++i) {
        layoutMatches = columns[i] == kColumns[i];
    }
    if (!layoutMatches) return {Verdict::Damaged, "unexpected table layout"};

    // Our own store from here on: damage inside it still leaves rows to read back.
    std::string integrity;
    check = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (integrity.empty()) integrity = ColumnText(s, 0);
    });
    if (check.verdict == Verdict::Failed) return check;
    if (check.verdict == Verdict::Damaged || integrity != "ok") {
        return {Verdict::Damaged, "integrity check: " + (integrity.empty() ? check.why : integrity),
                SQLITE_CORRUPT, true};
    }
    return {};
}

Check Execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return {};
    std::string why = std::string(sql) + ": " + (error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    return {IsDamage(rc) ? Verdict::Damaged : Verdict::Failed, std::move(why)};
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool AnyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(base, ec) || ec) return true;
    for (const char* side : kSideFiles) {
        if (fs::exists(WithSuffix(base, side), ec) || ec) return true;
    }
    return false;
}

/// Renames the file and its companions to a name that nothing uses yet, so an
/// earlier damaged file kept there is never replaced.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    const std::string base = ".damaged-" + Stamp();
    fs::path aside;
    for (int attempt = 0; attempt < 1000 && aside.empty(); ++attempt) {
        fs::path candidate =
            WithSuffix(path, attempt == 0 ? base : base + "-" + std::to_string(attempt));
        if (!AnyExists(candidate)) aside = candidate;
    }
    if (aside.empty()) {
        error = "no free name to move it aside";
        return std::nullopt;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = "cannot move it aside: " + ec.message();
        return std::nullopt;
    }
    // A journal left beside the new, empty file would be replayed into it.
    for (const char* side : kSideFiles) {
        fs::path from = WithSuffix(path, side);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(aside, side), ec);
        if (ec) {
            error = "cannot move " + from.string() + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

/// Why a typed read cannot use what a row holds; empty when it can.
std::string Unusable(std::string_view type, sqlite3_value* value) {
    const int storage = sqlite3_value_type(value);
    if (type == PreferenceTypeName(PreferenceType::Int)) {
        if (storage != SQLITE_INTEGER) return "not a whole number";
        const sqlite3_int64 v = sqlite3_value_int64(value);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::to_string(v) + " is outside the int range";
        return {};
    }
    if (type == PreferenceTypeName(PreferenceType::Float)) {
        // NULL is how a NaN is kept.
        if (storage == SQLITE_NULL) return {};
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return "not a number";
        const double v = sqlite3_value_double(value);
        if (std::isfinite(v) && std::abs(v) > std::numeric_limits<float>::max())
            return "outside the float range";
        return {};
    }
    if (type == PreferenceTypeName(PreferenceType::String))
        return storage == SQLITE_TEXT ? std::string() : std::string("not a text");
    return "unknown type";
}

/// A held change: a value, or a delete when empty.
using HeldChange = std::optional<PreferenceValue>;

/// The same float as a read gives back: every NaN alike, 0 and -0 apart.
bool SameFloat(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

struct SqlitePreferenceStore::Impl {
    fs::path path;
    Db db;  // declared before the statements so they are finalised first
    Statement get;
    Statement row;
    Statement has;
    Statement set;
    Statement remove;
    Statement removeAll;
    Statement list;

    // Changes not on disk yet, newest per key; `clearHeld` is a delete-all
    // that comes before them.
    std::map<std::string, HeldChange, std::less<>> held;
    bool clearHeld = false;
    std::string lastError;
    bool diskFull = false;
    /// When the file last reached the disk as a whole; none yet this session.
    std::optional<std::chrono::steady_clock::time_point> durableAt;

    bool Holding() const { return clearHeld || !held.empty(); }

    /// Notes a failed statement. Only the first failure while changes are held
    /// is logged: on a full disk every later change fails the same way.
    void Fail(std::string_view what, std::string_view key) {
        const int code = sqlite3_extended_errcode(db.get());
        diskFull = (code & 0xff) == SQLITE_FULL;
        lastError = sqlite3_errmsg(db.get());
        if (Holding()) return;
        Log::Error("prefs: " + std::string(what) + "(\"" + std::string(key) + "\") failed in " +
                   path.string() + ": " + lastError + "; the change is kept and retried");
    }

    /// Logs a failed read; reads change nothing, so nothing is held.
    void FailRead(std::string_view what, std::string_view key) const {
        Log::Error("prefs: " + std::string(what) + "(\"" + std::string(key) + "\") failed in " +
                   path.string() + ": " + sqlite3_errmsg(db.get()));
    }

    bool Step(StatementUse& use) const { return sqlite3_step(use.get()) == SQLITE_DONE; }

    bool Put(std::string_view key, const PreferenceValue& value) {
        StatementUse use(set.get());
        use.BindText(1, key);
        use.BindText(2, PreferenceTypeName(static_cast<PreferenceType>(value.index())));
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(use.get(), 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // SQLite stores a NaN as NULL; GetFloat turns it back into a NaN.
            if (std::isnan(*f))
                sqlite3_bind_null(use.get(), 3);
            else
                sqlite3_bind_double(use.get(), 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(use.get(), 3, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
        return Step(use);
    }

    bool Remove(std::string_view key) {
        StatementUse use(remove.get());
        use.BindText(1, key);
        return Step(use);
    }

    bool RemoveAll() {
        StatementUse use(removeAll.get());
        return Step(use);
    }

    /// Writes everything held in one transaction; on failure all of it stays held.
    bool Retry() {
        if (!Holding()) return true;
        if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail("retry", "");
            return false;
        }
        bool ok = !clearHeld || RemoveAll();
        for (auto it = held.begin(); ok && it != held.end(); ++it)
            ok = it->second ? Put(it->first, *it->second) : Remove(it->first);
        if (ok) ok = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            Fail("retry", "");
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        Log::Info("prefs: " + std::to_string(held.size() + (clearHeld ? 1 : 0)) +
                  " held changes are now stored in " + path.string());
        held.clear();
        clearHeld = false;
        lastError.clear();
        diskFull = false;
        return true;
    }

    /// True when the file's row for `key` already reads back as the value
    /// `change` sets. A row a typed read cannot use never matches, so writing
    /// the same value repairs it.
    bool Stored(std::string_view key, const HeldChange& change) const {
        StatementUse use(row.get());
        use.BindText(1, key);
        if (sqlite3_step(use.get()) != SQLITE_ROW) return false;
        const PreferenceType type = static_cast<PreferenceType>(change->index());
        const std::string_view typeName = PreferenceTypeName(type);
        const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
        if (!stored || typeName != stored) return false;
        sqlite3_value* value = sqlite3_column_value(use.get(), 1);
        if (!Unusable(typeName, value).empty()) return false;
        if (const int* i = std::get_if<int>(&*change))
            return sqlite3_value_type(value) == SQLITE_INTEGER && sqlite3_value_int64(value) == *i;
        if (const float* f = std::get_if<float>(&*change)) {
            if (sqlite3_value_type(value) == SQLITE_NULL) return std::isnan(*f);
            // Stored as the float widened to a double, so the narrowing is exact.
            return sqlite3_value_type(value) == SQLITE_FLOAT &&
                   SameFloat(static_cast<float>(sqlite3_value_double(value)), *f);
        }
        const std::string& text = std::get<std::string>(*change);
        return sqlite3_value_type(value) == SQLITE_TEXT &&
               std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                static_cast<size_t>(sqlite3_value_bytes(value))) == text;
    }

    /// True when `change` sets the value reads already answer for `key`, from
    /// what is held or else from the file, so there is nothing to write.
    /// Deletes are rare and always go through.
    bool Unchanged(std::string_view key, const HeldChange& change) const {
        if (!change) return false;
        if (std::optional<HeldChange> heldChange = HeldFor(key)) {
            if (!*heldChange) return false;
            if ((*heldChange)->index() != change->index()) return false;
            if (const float* f = std::get_if<float>(&**heldChange))
                return SameFloat(*f, std::get<float>(*change));
            return **heldChange == *change;
        }
        return Stored(key, change);
    }

    /// One change: straight to disk, or, while anything is held, after it. A
    /// change that leaves the value as it reads now is not written (the level
    /// sets many flags every frame they are true).
    bool Change(std::string_view what, std::string_view key, HeldChange change) {
        if (Unchanged(key, change)) return Retry();
        if (Holding()) {
            held.insert_or_assign(std::string(key), std::move(change));
            return Retry();
        }
        if (change ? Put(key, *change) : Remove(key)) return true;
        Fail(what, key);
        held.insert_or_assign(std::string(key), std::move(change));
        return false;
    }

    /// The held change for `key`, if any; a held delete-all answers for every key.
    std::optional<HeldChange> HeldFor(std::string_view key) const {
        if (auto it = held.find(key); it != held.end()) return it->second;
        if (clearHeld) return HeldChange{};
        return std::nullopt;
    }

    /// Runs `read` on the value column when `key` holds a value of `type`.
    template <class ReadFn>
    void Read(std::string_view key, PreferenceType type, std::string_view what, ReadFn read) const {
        StatementUse use(get.get());
        use.BindText(1, key);
        use.BindText(2, PreferenceTypeName(type));
        int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) {
            sqlite3_value* value = sqlite3_column_value(use.get(), 0);
            if (Unusable(PreferenceTypeName(type), value).empty()) read(value);
        } else if (rc != SQLITE_DONE) {
            FailRead(what, key);
        }
    }

    /// A typed read: the held change when there is one, else the file.
    template <class T, class ReadFn>
    T Get(std::string_view key, PreferenceType type, std::string_view what, T result,
          ReadFn read) const {
        if (std::optional<HeldChange> change = HeldFor(key)) {
            if (*change && (*change)->index() == static_cast<size_t>(type))
                return std::get<T>(**change);
            return result;
        }
        Read(key, type, what, [&](sqlite3_value* v) { result = read(v); });
        return result;
    }
};

namespace {

/// A row of a damaged store, kept to be written into the new one.
struct SalvagedRow {
    std::string key;
    std::string type;
    std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)> value{nullptr,
                                                                        &sqlite3_value_free};
};

struct Attempt {
    Check check;
    std::unique_ptr<SqlitePreferenceStore::Impl> impl;
    bool created = false;  // the file held no tables, so the schema was made
    Identity identity;
    std::vector<SalvagedRow> salvaged;
    std::vector<std::string> dropped;
};

/// Reads every row of a damaged store that still reads, in key order, until
/// the first one that does not; rows with no key or an unknown type are
/// dropped by name.
void Salvage(sqlite3* db, Attempt& attempt) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) !=
        SQLITE_OK)
        return;
    Statement statement(raw);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = statement.get();
        const bool hasKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;
        SalvagedRow row;
        row.key = hasKey ? ColumnText(s, 0) : std::string("(a row without a key)");
        row.type = ColumnText(s, 1);
        const bool knownType = row.type == PreferenceTypeName(PreferenceType::Int) ||
                               row.type == PreferenceTypeName(PreferenceType::Float) ||
                               row.type == PreferenceTypeName(PreferenceType::String);
        if (!hasKey || !knownType) {
            attempt.dropped.push_back(row.key);
            continue;
        }
        row.value.reset(sqlite3_value_dup(sqlite3_column_value(s, 2)));
        if (!row.value) {
            attempt.dropped.push_back(row.key);
            continue;
        }
        attempt.salvaged.push_back(std::move(row));
    }
}

/// Every write checks the type column against its list of names through a
/// small temporary index. By default each such index takes a bulk block of
/// page memory and gives it back at once, which makes the allocator grow and
/// shrink the heap on every write; page memory taken a page at a time is
/// reused instead. Must come before SQLite starts (the first open).
void ConfigureOnce() {
    static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    }();
    (void)configured;
}

Attempt TryOpenOnce(const fs::path& path, const SqlitePreferenceStore::Options& options) {
    ConfigureOnce();
    Attempt attempt;
    sqlite3* raw = nullptr;
    const int flags =
        options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        attempt.check = {Verdict::Failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), rc};
        return attempt;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(options.busyTimeout.count()));
    // Until the file is known to be ours, closing must not fold a journal into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    attempt.check = Inspect(db.get(), attempt.identity);
    if (attempt.check.salvageable && !options.readOnly) Salvage(db.get(), attempt);
    if (attempt.check.verdict != Verdict::Usable) return attempt;
    const bool empty = attempt.identity.objects == 0;
    if (empty && options.readOnly) {
        attempt.check = {Verdict::Failed, "no preference store yet"};
        return attempt;
    }
    if (!options.readOnly) {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        std::string mode;
        attempt.check = Query(db.get(), "PRAGMA journal_mode = WAL",
                              [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
        if (attempt.check.verdict != Verdict::Usable) return attempt;
        if (mode != "wal") {
            Log::Warning("prefs: " + path.string() + " stays in journal mode " + mode +
                         "; changes are still committed one by one");
        }
        // NORMAL: a commit is in the journal (the system's cache of it) when the
        // setter returns, which a killed process cannot lose; only a power cut
        // can, and only what came after the last durable point (see the header).
        attempt.check = Execute(db.get(), "PRAGMA synchronous = NORMAL");
        if (attempt.check.verdict != Verdict::Usable) return attempt;
    }
    if (empty) {
        // Another process may be creating it this very moment: look again
        // under the write lock, and create only what is still missing.
        attempt.check = Execute(db.get(), "BEGIN IMMEDIATE");
        if (attempt.check.verdict != Verdict::Usable) return attempt;
        sqlite3_int64 objects = 0;
        attempt.check = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects);
        if (attempt.check.verdict == Verdict::Usable && objects == 0) {
            attempt.check = Execute(db.get(), kCreateSchema);
            attempt.created = attempt.check.verdict == Verdict::Usable;
        }
        if (attempt.check.verdict == Verdict::Usable) attempt.check = Execute(db.get(), "COMMIT");
        if (attempt.check.verdict != Verdict::Usable) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            attempt.created = false;
            return attempt;
        }
    }

    auto impl = std::make_unique<SqlitePreferenceStore::Impl>();
    impl->path = path;
    const std::pair<Statement*, const char*> statements[] = {
        {&impl->get, "SELECT value FROM prefs WHERE key = ?1 AND type = ?2"},
        {&impl->row, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&impl->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&impl->set,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&impl->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&impl->removeAll, "DELETE FROM prefs"},
        {&impl->list, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (auto [target, sql] : statements) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        target->reset(statement);
        if (rc != SQLITE_OK) {
            attempt.check = FromCode(db.get(), rc, sql);
            return attempt;
        }
    }
    impl->db = std::move(db);
    attempt.impl = std::move(impl);
    return attempt;
}

/// Opens, waiting out another process that holds the file's locks (a first
/// start beside another first start) for up to the busy timeout.
Attempt TryOpen(const fs::path& path, const SqlitePreferenceStore::Options& options) {
    const auto deadline = std::chrono::steady_clock::now() + options.busyTimeout;
    for (;;) {
        Attempt attempt = TryOpenOnce(path, options);
        if (attempt.check.verdict != Verdict::Failed || !IsBusy(attempt.check.code) ||
            std::chrono::steady_clock::now() >= deadline)
            return attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Writes the rows read from a damaged store into the new one, in one transaction.
int Restore(SqlitePreferenceStore::Impl& impl, const std::vector<SalvagedRow>& rows) {
    if (rows.empty()) return 0;
    sqlite3* db = impl.db.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
    for (const SalvagedRow& row : rows) {
        StatementUse use(impl.set.get());
        use.BindText(1, row.key);
        use.BindText(2, row.type);
        sqlite3_bind_value(use.get(), 3, row.value.get());
        if (sqlite3_step(use.get()) != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return 0;
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    return static_cast<int>(rows.size());
}

std::string Listed(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& path,
                                                              const Options& options) {
    OpenResult result;
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    const bool zeroBytes = existed && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0;
    Attempt attempt = TryOpen(path, options);
    if (attempt.check.verdict == Verdict::Damaged && !options.readOnly) {
        std::string error;
        std::optional<fs::path> aside = MoveAside(path, error);
        if (!aside) {
            result.message = path.string() + " is not a readable preference store (" +
                             attempt.check.why + ") and " + error;
            Log::Error("prefs: " + result.message);
            return result;
        }
        result.movedAside = *aside;
        result.message = attempt.check.why;
        result.droppedKeys = std::move(attempt.dropped);
        std::vector<SalvagedRow> salvaged = std::move(attempt.salvaged);
        attempt = TryOpen(path, options);
        if (attempt.check.verdict == Verdict::Usable) {
            result.recoveredRows = Restore(*attempt.impl, salvaged);
            std::string line = "prefs: " + path.string() + " is not a readable preference store (" +
                               result.message + "); moved it aside to " + aside->string() +
                               " and started a new store";
            if (result.recoveredRows > 0 || !result.droppedKeys.empty())
                line += " with the " + std::to_string(result.recoveredRows) +
                        " rows that could be read";
            if (!result.droppedKeys.empty())
                line += "; unreadable rows, now at their defaults: " + Listed(result.droppedKeys);
            Log::Warning(line);
            result.status = OpenStatus::Recovered;
            result.store =
                std::make_unique<SqlitePreferenceStore>(OpenKey{}, std::move(attempt.impl));
            return result;
        }
    }
    if (attempt.check.verdict != Verdict::Usable) {
        result.status = OpenStatus::Failed;
        result.message = "cannot open " + path.string() + ": " + attempt.check.why;
        Log::Error("prefs: " + result.message);
        return result;
    }
    if (attempt.created && zeroBytes) {
        Log::Warning("prefs: " + path.string() +
                     " was an empty file, not a preference store; started a new store in it");
    } else if (attempt.created && attempt.identity.applicationId == kApplicationId) {
        Log::Warning("prefs: " + path.string() +
                     " was a preference store without its table (nothing to read back); "
                     "started a new store in it");
    }
    result.status = attempt.created ? OpenStatus::Created : OpenStatus::Opened;
    result.store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, std::move(attempt.impl));
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& path) {
    return Open(path, Options{});
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // A last try for whatever is still held; it stays unsaved if this fails too.
    if (impl_) impl_->Retry();
}

const fs::path& SqlitePreferenceStore::path() const {
    return impl_->path;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return impl_->Get<int>(key, PreferenceType::Int, "GetInt", defaultValue, [](sqlite3_value* v) {
        return static_cast<int>(sqlite3_value_int64(v));
    });
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    return impl_->Change("SetInt", key, PreferenceValue(value));
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return impl_->Get<float>(key, PreferenceType::Float, "GetFloat", defaultValue,
                             [](sqlite3_value* v) {
                                 return sqlite3_value_type(v) == SQLITE_NULL
                                            ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_value_double(v));
                             });
}

bool SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    return impl_->Change("SetFloat", key, PreferenceValue(value));
}

std::string SqlitePreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    return impl_->Get<std::string>(
        key, PreferenceType::String, "GetString", std::string(defaultValue), [](sqlite3_value* v) {
            const auto* text = sqlite3_value_text(v);
            return std::string(reinterpret_cast<const char*>(text),
                               static_cast<size_t>(sqlite3_value_bytes(v)));
        });
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Change("SetString", key, PreferenceValue(std::string(value)));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (std::optional<HeldChange> change = impl_->HeldFor(key)) return change->has_value();
    StatementUse use(impl_->has.get());
    use.BindText(1, key);
    int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->FailRead("HasKey", key);
    return rc == SQLITE_ROW;
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    return impl_->Change("DeleteKey", key, std::nullopt);
}

bool SqlitePreferenceStore::DeleteAll() {
    // Whatever was held is gone with everything else.
    impl_->held.clear();
    if (impl_->clearHeld) return impl_->Retry();
    if (impl_->RemoveAll()) return true;
    impl_->Fail("DeleteAll", "");
    impl_->clearHeld = true;
    return false;
}

bool SqlitePreferenceStore::Apply(const std::vector<PreferenceChange>& changes) {
    Impl& impl = *impl_;
    if (changes.empty()) return impl.Retry();
    const auto hold = [&] {
        for (const PreferenceChange& change : changes)
            impl.held.insert_or_assign(change.key, change.value);
    };
    if (impl.Holding()) {
        hold();
        return impl.Retry();
    }
    sqlite3* db = impl.db.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        impl.Fail("Apply", changes.front().key);
        hold();
        return false;
    }
    bool ok = true;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it)
        ok = it->value ? impl.Put(it->key, *it->value) : impl.Remove(it->key);
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return true;
    impl.Fail("Apply", changes.front().key);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    hold();
    return false;
}

bool SqlitePreferenceStore::Save() {
    // The level end saves: the moment to try again whatever is held.
    if (!impl_->Retry()) return false;
    // A level ends about once a minute; more durable points than one in a
    // while would only cost the player frames.
    const auto now = std::chrono::steady_clock::now();
    if (impl_->durableAt && now - *impl_->durableAt < kDurableEvery) return true;
    return SaveDurably();
}

bool SqlitePreferenceStore::SaveDurably() {
    if (!impl_->Retry()) return false;
    // Folding the journal into the main file syncs both to the disk, so the
    // file alone holds everything, whatever happens to the machine next.
    int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                       nullptr, nullptr);
    if (rc != SQLITE_OK) {
        impl_->FailRead("SaveDurably", "");
        return false;
    }
    impl_->durableAt = std::chrono::steady_clock::now();
    return true;
}

std::vector<StoredPreference> SqlitePreferenceStore::StoredEntries() const {
    std::vector<StoredPreference> rows;
    StatementUse use(impl_->list.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = use.get();
        StoredPreference row{ColumnText(s, 0), ColumnText(s, 1), {}, {}};
        sqlite3_value* value = sqlite3_column_value(s, 2);
        switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                row.value = static_cast<long long>(sqlite3_value_int64(value));
                break;
            case SQLITE_FLOAT:
                row.value = sqlite3_value_double(value);
                break;
            case SQLITE_NULL:
                break;
            default:  // text, and a blob shown as its bytes
                row.value = ColumnText(s, 2);
                break;
        }
        row.unusable = Unusable(row.type, value);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) impl_->FailRead("Entries", "");
    // What is held replaces what the file says.
    if (impl_->clearHeld) rows.clear();
    for (const auto& [key, change] : impl_->held) {
        // Named again for the lambda: clang 14 cannot capture a structured binding.
        std::erase_if(rows, [&held = key](const StoredPreference& row) { return row.key == held; });
        if (!change) continue;
        StoredPreference row = StoredFrom({key, *change});
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(),
              [](const StoredPreference& a, const StoredPreference& b) { return a.key < b.key; });
    return rows;
}

std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() const {
    // What the typed reads answer: rows they cannot use are left out.
    std::vector<PreferenceEntry> entries;
    for (StoredPreference& row : StoredEntries()) {
        if (!row.unusable.empty()) continue;
        if (row.type == PreferenceTypeName(PreferenceType::Int)) {
            entries.push_back(
                {std::move(row.key), static_cast<int>(std::get<long long>(row.value))});
        } else if (row.type == PreferenceTypeName(PreferenceType::Float)) {
            const double* v = std::get_if<double>(&row.value);
            const long long* i = std::get_if<long long>(&row.value);
            const float f = v   ? static_cast<float>(*v)
                            : i ? static_cast<float>(*i)
                                : std::numeric_limits<float>::quiet_NaN();
            entries.push_back({std::move(row.key), f});
        } else {
            entries.push_back({std::move(row.key), std::get<std::string>(row.value)});
        }
    }
    return entries;
}

UnsavedChanges SqlitePreferenceStore::Unsaved() const {
    UnsavedChanges unsaved;
    if (!impl_->Holding()) return unsaved;
    if (impl_->clearHeld) unsaved.keys.push_back("*");
    for (const auto& entry : impl_->held) unsaved.keys.push_back(entry.first);
    unsaved.diskFull = impl_->diskFull;
    unsaved.reason = impl_->lastError;
    return unsaved;
}

bool SqlitePreferenceStore::HasUnsaved() const {
    return impl_->Holding();
}

std::string_view OpenStatusName(SqlitePreferenceStore::OpenStatus status) {
    switch (status) {
        case SqlitePreferenceStore::OpenStatus::Opened:
            return "opened";
        case SqlitePreferenceStore::OpenStatus::Created:
            return "created";
        case SqlitePreferenceStore::OpenStatus::Recovered:
            return "recovered";
        case SqlitePreferenceStore::OpenStatus::Failed:
            return "failed";
    }
    return "unknown";
}

}  // namespace engine
