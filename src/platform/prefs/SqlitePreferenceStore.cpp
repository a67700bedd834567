/// @file SqlitePreferenceStore.cpp
#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Stamped into the file header so a database some other program left at our
// path is recognised as foreign instead of being adopted: "TCPR".
constexpr int kApplicationId = 0x54435052;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value"  // no declared type: SQLite keeps the storage class it is given
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1413697618;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";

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
};

Check FromCode(sqlite3* db, int code, std::string_view doing) {
    std::string why = std::string(doing) + ": " + sqlite3_errmsg(db);
    return {IsDamage(code) ? Verdict::Damaged : Verdict::Failed, std::move(why)};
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

/// Decides whether the file behind `db` is our store, an empty database we
/// may adopt, or something else; nothing is written while looking.
Check Inspect(sqlite3* db, bool& empty) {
    std::string integrity;
    Check check = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (integrity.empty()) integrity = ColumnText(s, 0);
    });
    if (check.verdict != Verdict::Usable) return check;
    if (integrity != "ok") return {Verdict::Damaged, "integrity check: " + integrity};

    sqlite3_int64 objects = 0, applicationId = 0, version = 0;
    for (auto [sql, out] : {std::pair{"SELECT count(*) FROM sqlite_schema", &objects},
                            std::pair{"PRAGMA application_id", &applicationId},
                            std::pair{"PRAGMA user_version", &version}}) {
        check = QueryInt(db, sql, *out);
        if (check.verdict != Verdict::Usable) return check;
    }
    empty = objects == 0;
    if (empty) return {};
    if (applicationId != kApplicationId) {
        return {Verdict::Damaged,
                "not a preference store (application id " + std::to_string(applicationId) + ")"};
    }
    if (version != kSchemaVersion) {
        return {Verdict::Damaged, "unknown schema version " + std::to_string(version)};
    }

    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    check = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(ColumnText(s, 1));
        if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(s, 5) == 1;
    });
    if (check.verdict != Verdict::Usable) return check;
    bool layoutMatches = keyIsPrimary && columns.size() == kColumns.size();
    for (size_t i = 0; layoutMatches && i < kColumns.size(); ++i) {
        layoutMatches = columns[i] == kColumns[i];
    }
    if (!layoutMatches) return {Verdict::Damaged, "unexpected table layout"};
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

}  // namespace

struct SqlitePreferenceStore::Impl {
    fs::path path;
    Db db;  // declared before the statements so they are finalised first
    Statement get;
    Statement has;
    Statement set;
    Statement remove;
    Statement removeAll;
    Statement list;

    /// Logs a failed statement; the store carries on.
    void Fail(std::string_view what, std::string_view key) const {
        Log::Error("prefs: " + std::string(what) + "(\"" + std::string(key) + "\") failed in " +
                   path.string() + ": " + sqlite3_errmsg(db.get()));
    }

    /// Steps a statement that returns no rows.
    bool Run(StatementUse& use, std::string_view what, std::string_view key) const {
        if (sqlite3_step(use.get()) == SQLITE_DONE) return true;
        Fail(what, key);
        return false;
    }

    /// Runs `read` on the value column when `key` holds a value of `type`.
    template <class ReadFn>
    void Read(std::string_view key, PreferenceType type, std::string_view what, ReadFn read) const {
        StatementUse use(get.get());
        use.BindText(1, key);
        use.BindText(2, PreferenceTypeName(type));
        int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) {
            read(use.get());
        } else if (rc != SQLITE_DONE) {
            Fail(what, key);
        }
    }

    template <class BindFn>
    bool Write(std::string_view key, PreferenceType type, std::string_view what, BindFn bind) {
        StatementUse use(set.get());
        use.BindText(1, key);
        use.BindText(2, PreferenceTypeName(type));
        bind(use.get());
        return Run(use, what, key);
    }
};

namespace {

struct Attempt {
    Check check;
    std::unique_ptr<SqlitePreferenceStore::Impl> impl;
    bool created = false;  // the file held no tables, so the schema was made
};

Attempt TryOpen(const fs::path& path, const SqlitePreferenceStore::Options& options) {
    Attempt attempt;
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        attempt.check = {Verdict::Failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        return attempt;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(options.busyTimeout.count()));
    // Until the file is known to be ours, closing must not fold a journal into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool empty = false;
    attempt.check = Inspect(db.get(), empty);
    if (attempt.check.verdict != Verdict::Usable) return attempt;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::string mode;
    attempt.check = Query(db.get(), "PRAGMA journal_mode = WAL",
                          [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (attempt.check.verdict != Verdict::Usable) return attempt;
    if (mode != "wal") {
        Log::Warning("prefs: " + path.string() + " stays in journal mode " + mode +
                     "; changes are still committed one by one");
    }
    // FULL: a commit is on the disk, not just in the page cache, before the setter returns.
    attempt.check = Execute(db.get(), "PRAGMA synchronous = FULL");
    if (attempt.check.verdict != Verdict::Usable) return attempt;
    if (empty) {
        attempt.check = Execute(db.get(), kCreateSchema);
        if (attempt.check.verdict != Verdict::Usable) return attempt;
        attempt.created = true;
    }

    auto impl = std::make_unique<SqlitePreferenceStore::Impl>();
    impl->path = path;
    const std::pair<Statement*, const char*> statements[] = {
        {&impl->get, "SELECT value FROM prefs WHERE key = ?1 AND type = ?2"},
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

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& path,
                                                              const Options& options) {
    OpenResult result;
    Attempt attempt = TryOpen(path, options);
    if (attempt.check.verdict == Verdict::Damaged) {
        std::string error;
        std::optional<fs::path> aside = MoveAside(path, error);
        if (!aside) {
            result.message = path.string() + " is not a readable preference store (" +
                             attempt.check.why + ") and " + error;
            Log::Error("prefs: " + result.message);
            return result;
        }
        Log::Warning("prefs: " + path.string() + " is not a readable preference store (" +
                     attempt.check.why + "); moved it aside to " + aside->string() +
                     " and started an empty store");
        result.movedAside = *aside;
        result.message = attempt.check.why;
        attempt = TryOpen(path, options);
        if (attempt.check.verdict == Verdict::Usable) {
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
    result.status = attempt.created ? OpenStatus::Created : OpenStatus::Opened;
    result.store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, std::move(attempt.impl));
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& path) {
    return Open(path, Options{});
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

const fs::path& SqlitePreferenceStore::path() const {
    return impl_->path;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    impl_->Read(key, PreferenceType::Int, "GetInt", [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(s, 0);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(v);
        }
    });
    return result;
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    return impl_->Write(key, PreferenceType::Int, "SetInt",
                        [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    impl_->Read(key, PreferenceType::Float, "GetFloat", [&](sqlite3_stmt* s) {
        switch (sqlite3_column_type(s, 0)) {
            case SQLITE_FLOAT:
            case SQLITE_INTEGER:
                result = static_cast<float>(sqlite3_column_double(s, 0));
                break;
            case SQLITE_NULL:
                result = std::numeric_limits<float>::quiet_NaN();
                break;
            default:
                break;
        }
    });
    return result;
}

bool SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite stores a NaN as NULL; GetFloat turns it back into a NaN.
    return impl_->Write(key, PreferenceType::Float, "SetFloat", [&](sqlite3_stmt* s) {
        if (std::isnan(value)) {
            sqlite3_bind_null(s, 3);
        } else {
            sqlite3_bind_double(s, 3, value);
        }
    });
}

std::string SqlitePreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    std::string result(defaultValue);
    impl_->Read(key, PreferenceType::String, "GetString", [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT) result = ColumnText(s, 0);
    });
    return result;
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Write(key, PreferenceType::String, "SetString", [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    StatementUse use(impl_->has.get());
    use.BindText(1, key);
    int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("HasKey", key);
    return rc == SQLITE_ROW;
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    StatementUse use(impl_->remove.get());
    use.BindText(1, key);
    return impl_->Run(use, "DeleteKey", key);
}

bool SqlitePreferenceStore::DeleteAll() {
    StatementUse use(impl_->removeAll.get());
    return impl_->Run(use, "DeleteAll", "");
}

bool SqlitePreferenceStore::Save() {
    // Every change is already committed; this folds the journal into the main
    // file so the file alone holds everything.
    int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                       nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    impl_->Fail("Save", "");
    return false;
}

std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    StatementUse use(impl_->list.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = use.get();
        std::string key = ColumnText(s, 0);
        std::string type = ColumnText(s, 1);
        if (type == PreferenceTypeName(PreferenceType::Int)) {
            entries.push_back({std::move(key), static_cast<int>(sqlite3_column_int64(s, 2))});
        } else if (type == PreferenceTypeName(PreferenceType::Float)) {
            float v = sqlite3_column_type(s, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(s, 2));
            entries.push_back({std::move(key), v});
        } else {
            entries.push_back({std::move(key), ColumnText(s, 2)});
        }
    }
    if (rc != SQLITE_DONE) impl_->Fail("Entries", "");
    return entries;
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
