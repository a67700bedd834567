/// @file SqlitePreferenceStoreTest.cpp
/// The file store: persistence, flushing, unreadable files and failing statements.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "platform/engine/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Status = SqlitePreferenceStore::OpenStatus;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Drives SqlitePreferenceStore on real files and checks what a later open, a plain SQLite
// connection or a second process finds there. Each fixture test gets a scratch folder, a default
// path in it and a log capture. Tests that loop over cases clear the capture or make further
// folders, because log lines are counted exactly. Damage is made by writing raw bytes or by
// running SQL through ExecuteOn; Open is then judged by its status, its movedAside path, the log
// and the values it gives back. A store is closed, by leaving a block or by reset(), before its
// file is edited from outside.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }

    SqlitePreferenceStore::OpenResult Open() { return SqlitePreferenceStore::Open(path_); }

    // Declared before path_, whose initializer uses it. Members are destroyed after the test
    // body's locals, so stores opened there are gone before the folder is removed.
    TempFolder folder_;
    fs::path path_ = folder_ / "prefs.sqlite";
    LogCapture log_;
};

/// Runs SQL on a database file through a connection of its own.
void ExecuteOn(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // Creates the file when it is missing, which DatabaseBytes relies on. A failed ASSERT leaves
    // this helper alone; the calling test carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite allocates the message and leaves the pointer null on success, hence the check before
    // streaming it. It has to be released with sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveClosingAndReopeningWithoutSave) {
    {
        // The block destroys this store before the second Open, so the values checked below come
        // from disk although Save was never called.
        auto opened = Open();
        ASSERT_EQ(opened.status, Status::Created);
        opened.store->SetInt("_clevel", 12);
        opened.store->SetFloat("userLevelLTV", 0.75f);
        opened.store->SetString("PlayerName", "You");
        opened.store->SetString("StartTime", "");
    }
    auto reopened = Open();
    ASSERT_EQ(reopened.status, Status::Opened) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("_clevel"), 12);
    // Exact comparison works because 0.75 has an exact binary form.
    EXPECT_EQ(reopened.store->GetFloat("userLevelLTV"), 0.75f);
    EXPECT_EQ(reopened.store->GetString("PlayerName"), "You");
    // An empty string must be stored as a row of its own; GetString alone could not tell it from a
    // missing key.
    EXPECT_TRUE(reopened.store->HasKey("StartTime"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqlitePreferenceStoreTest, SaveLeavesEverythingInTheMainFileAlone) {
    auto opened = Open();
    ASSERT_TRUE(opened.ok());
    opened.store->SetInt("coins", 40);
    opened.store->SetInt("Cash", 900);
    // The copy below leaves any -wal file behind, so a value that Save left in that journal would
    // be missing from it.
    ASSERT_TRUE(opened.store->Save());

    // A copy of only the main file, taken while the store is still open, has it all.
    fs::path copy = folder_ / "copy.sqlite";
    fs::copy_file(path_, copy);
    auto fromCopy = SqlitePreferenceStore::Open(copy);
    ASSERT_EQ(fromCopy.status, Status::Opened) << fromCopy.message;
    EXPECT_EQ(fromCopy.store->GetInt("coins"), 40);
    EXPECT_EQ(fromCopy.store->GetInt("Cash"), 900);
}

/// The bytes of a real store holding a few hundred keys, flushed into one file.
std::string RealStoreBytes() {
    TempFolder scratch;
    fs::path path = scratch / "prefs.sqlite";
    {
        auto opened = SqlitePreferenceStore::Open(path);
        // 300 values of 100 characters give at least 30,000 bytes, so cutting the file at 4096
        // bytes or in half removes stored rows.
        for (int i = 0; i < 300; ++i) {
            opened.store->SetString("Island" + std::to_string(i), std::string(100, 'a' + i % 26));
        }
        // Just the main file is read back, so everything must be in it. The block then closes the
        // store before the read.
        opened.store->Save();
    }
    return ReadFile(path);
}

/// The bytes of a valid SQLite database after running `sql` on an empty one.
std::string DatabaseBytes(const char* sql) {
    TempFolder scratch;
    fs::path path = scratch / "other.sqlite";
    ExecuteOn(path, sql);
    return ReadFile(path);
}

std::string RandomBytes(size_t size) {
    std::mt19937 random(1234);
    // The seed is fixed, so a failure repeats with the same bytes. The cast keeps the low eight
    // bits of each 32-bit number.
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// The bytes come from a function so that they are built inside the loop, after SCOPED_TRACE has
// named the case that any failure belongs to.
struct DamagedCase {
    const char* name;
    std::function<std::string()> bytes;
};

TEST_F(SqlitePreferenceStoreTest, UnreadableFileIsMovedAsideAndAnEmptyStoreStartsInItsPlace) {
    // SQLite's file header takes 100 bytes, so a cut at 60 ends inside it, while a cut at 4096
    // keeps the header and loses what follows.
    const DamagedCase cases[] = {
        {"random bytes", [] { return RandomBytes(8192); }},
        {"a line of text", [] { return std::string("not a database\n"); }},
        {"store cut inside its header", [] { return RealStoreBytes().substr(0, 60); }},
        {"store cut after its first page", [] { return RealStoreBytes().substr(0, 4096); }},
        {"store cut in half",
         [] {
             auto b = RealStoreBytes();
             return b.substr(0, b.size() / 2);
         }},
        {"another program's database",
         [] {
             return DatabaseBytes(
                 "CREATE TABLE scores(name TEXT, points INT);"
                 "INSERT INTO scores VALUES ('ann', 3);");
         }},
        {"our id on another table layout",
         [] {
             // Matching ids are not enough: this table has two columns where the store's rows have
             // three, so Open has to look at the layout as well.
             return DatabaseBytes(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                 "PRAGMA application_id = 1413697618; PRAGMA user_version = 1;");
         }},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::path path = folder / "prefs.sqlite";
        const std::string damaged = c.bytes();
        WriteFile(path, damaged);
        // Building the bytes may itself have opened a store, and exactly one log entry is expected
        // from the Open below.
        log_.Clear();

        auto opened = SqlitePreferenceStore::Open(path);

        ASSERT_EQ(opened.status, Status::Recovered) << opened.message;
        ASSERT_TRUE(opened.ok());
        EXPECT_TRUE(opened.store->Entries().empty());
        EXPECT_EQ(opened.movedAside.parent_path(), folder.path());
        // With a start position of 0, rfind can match at the front and nowhere else, which makes
        // this a prefix test.
        EXPECT_EQ(opened.movedAside.filename().string().rfind("prefs.sqlite.damaged-", 0), 0u);
        // The file must be moved byte for byte; recovery may not repair or rewrite the original.
        EXPECT_EQ(ReadFile(opened.movedAside), damaged);
        auto entries = log_.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        EXPECT_NE(entries[0].text.find(opened.movedAside.string()), std::string::npos)
            << entries[0].text;

        // The replacement has to work as a store on disk: the value survives a close, and the next
        // Open says Opened instead of recovering again.
        ASSERT_TRUE(opened.store->SetInt("_clevel", 3));
        opened.store.reset();
        auto reopened = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(reopened.status, Status::Opened) << reopened.message;
        EXPECT_EQ(reopened.store->GetInt("_clevel"), 3);
    }
}

TEST_F(SqlitePreferenceStoreTest, JournalOfAnUnreadableFileGoesAsideWithIt) {
    WriteFile(path_, "garbage");
    // SQLite finds a journal by its name, the database path plus -wal. Left behind, this one would
    // sit beside the new empty store as if it were that store's own.
    WriteFile(folder_ / "prefs.sqlite-wal", "old journal");
    WriteFile(folder_ / "prefs.sqlite-shm", "old index");

    auto opened = Open();

    ASSERT_EQ(opened.status, Status::Recovered);
    fs::path aside = opened.movedAside;
    EXPECT_EQ(ReadFile(aside), "garbage");
    // The journal keeps its suffix after the new name, so the moved pair still belongs together.
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "old journal");
    // The -shm file is only an index SQLite rebuilds from the journal while looking.
    EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
    ASSERT_TRUE(opened.store->SetString("PlayerName", "You"));
    EXPECT_EQ(opened.store->GetString("PlayerName"), "You");
}

TEST_F(SqlitePreferenceStoreTest, SecondRecoveryNeverOverwritesTheFirstDamagedFile) {
    WriteFile(path_, "first damage");
    auto first = Open();
    ASSERT_EQ(first.status, Status::Recovered);
    // Closes the replacement store before its file is overwritten with new damage.
    first.store.reset();
    WriteFile(path_, "second damage");
    // Companion files left by the replaced store would not belong to the new bytes. fs::remove
    // returns false when there is nothing to remove, so either state is fine.
    fs::remove(folder_ / "prefs.sqlite-wal");
    fs::remove(folder_ / "prefs.sqlite-shm");

    auto second = Open();

    ASSERT_EQ(second.status, Status::Recovered);
    // The recoveries follow each other closely, so a name built from a coarse clock alone would
    // clash and lose the first file.
    EXPECT_NE(second.movedAside, first.movedAside);
    EXPECT_EQ(ReadFile(first.movedAside), "first damage");
    EXPECT_EQ(ReadFile(second.movedAside), "second damage");
}

TEST_F(SqlitePreferenceStoreTest, PathThatCannotHoldAStoreFailsWithoutTouchingAnything) {
    // One path is an existing folder, the other lies in a folder that does not exist. Neither is a
    // damaged store, so nothing may be moved aside and the result is Failed, not Recovered.
    const fs::path cases[] = {folder_ / "a-folder", folder_ / "missing" / "prefs.sqlite"};
    fs::create_directory(cases[0]);
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        log_.Clear();
        auto opened = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(opened.status, Status::Failed);
        EXPECT_FALSE(opened.ok());
        EXPECT_TRUE(opened.movedAside.empty());
        EXPECT_FALSE(opened.message.empty());
        ASSERT_EQ(log_.Entries().size(), 1u);
        EXPECT_EQ(log_.Entries()[0].level, LogLevel::Error);
    }
    EXPECT_TRUE(fs::is_directory(cases[0]));
    // The one entry is a-folder itself: no parent folder was created and no renamed copy appeared.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(SqlitePreferenceStoreTest, WriteBlockedByAnotherProcessIsHeldAndLandsWithTheNextOne) {
    // The short timeout keeps each blocked write below to a wait of about 20 ms.
    auto opened =
        SqlitePreferenceStore::Open(path_, {.busyTimeout = std::chrono::milliseconds(20)});
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(opened.store->SetInt("Cash", 100));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // statement. A second connection in this process blocks the store as another process would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(opened.store->SetInt("Cash", 200));
    EXPECT_EQ(opened.store->GetInt("Cash"), 200) << "reads answer with the held change";
    // Coins was never stored, yet the failed delete is still held as an unsaved change.
    EXPECT_FALSE(opened.store->DeleteKey("Coins"));
    EXPECT_EQ(opened.store->Unsaved().keys, (std::vector<std::string>{"Cash", "Coins"}));
    EXPECT_FALSE(opened.store->Unsaved().diskFull);
    EXPECT_TRUE(log_.ContainsFragment("SetInt(\"Cash\") failed"));
    EXPECT_EQ(log_.Lines().size(), 1u) << "one line while the same trouble lasts";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone, so this write succeeds and carries the held changes with it: Unsaved() is
    // empty afterwards and Cash reads 200 after the reopen.
    EXPECT_TRUE(opened.store->SetInt("Hammer", 3));
    EXPECT_TRUE(opened.store->Unsaved().empty());
    opened.store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened.store->GetInt("Cash"), 200);
    EXPECT_EQ(reopened.store->GetInt("Hammer"), 3);
}

TEST_F(SqlitePreferenceStoreTest, OneUnreadableRowCostsOnlyItselfAndIsNamedInTheLog) {
    {
        auto opened = Open();
        opened.store->SetInt("_clevel", 12);
        opened.store->SetInt("Cash", 3930);
        opened.store->SetString("PlayerName", "Ann");
    }
    // Rows no build of the game writes: an unknown type and a missing key.
    ExecuteOn(path_,
              "PRAGMA ignore_check_constraints = 1;"
              "INSERT INTO prefs VALUES ('Weird', 'bogus', 1);"
              "UPDATE prefs SET value = 'abc' WHERE key = 'PlayerName';");
    log_.Clear();

    auto opened = Open();

    ASSERT_EQ(opened.status, Status::Recovered) << opened.message;
    // The file held four rows: _clevel, Cash, PlayerName and Weird. Weird is dropped, which leaves
    // 3.
    EXPECT_EQ(opened.recoveredRows, 3);
    EXPECT_EQ(opened.droppedKeys, std::vector<std::string>{"Weird"});
    EXPECT_EQ(opened.store->GetInt("_clevel"), 12);
    EXPECT_EQ(opened.store->GetInt("Cash"), 3930);
    // The edited value is still text, so the row counts as readable and comes back as it stood in
    // the damaged file, not as Ann.
    EXPECT_EQ(opened.store->GetString("PlayerName"), "abc");
    EXPECT_FALSE(opened.store->HasKey("Weird"));
    EXPECT_TRUE(fs::exists(opened.movedAside)) << "the damaged copy is kept as evidence";
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_TRUE(
        log_.ContainsFragment("with the 3 rows that could be read; unreadable rows, now "
                              "at their defaults: \"Weird\""))
        << log_.Lines()[0];
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileAndStoreWithoutItsTableAreReportedNotAdoptedSilently) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* report;
    };
    // SQLite takes a zero-byte file for a valid empty database, and a store without its table
    // still opens, so neither raises an error by itself. Each must be noticed and logged.
    const Case cases[] = {
        {"zero bytes", [](const fs::path& p) { WriteFile(p, ""); }, "was an empty file"},
        {"table dropped",
         [](const fs::path& p) {
             // The temporary result lives until the end of this statement, so the store is closed
             // before the table is dropped through another connection.
             SqlitePreferenceStore::Open(p).store->SetInt("Cash", 5);
             ExecuteOn(p, "DROP TABLE prefs;");
         },
         "was a preference store without its table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path path = folder / "prefs.sqlite";
        c.make(path);
        log_.Clear();
        auto opened = SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(opened.ok()) << opened.message;
        EXPECT_TRUE(log_.ContainsFragment(c.report)) << ::testing::PrintToString(log_.Lines());
        EXPECT_EQ(log_.Lines().size(), 1u);
    }
    log_.Clear();
    // The cases used folders of their own, so path_ does not exist yet. This is the contrast: a
    // missing file gives Created and no log line.
    ASSERT_EQ(Open().status, Status::Created);
    EXPECT_TRUE(log_.Lines().empty()) << "a first start is no news";
}

TEST_F(SqlitePreferenceStoreTest, TwoProcessesCreatingTheSameNewStoreBothSucceed) {
    // Which process gets to the file first varies from run to run, so the race is repeated to meet
    // different interleavings.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        const fs::path path = folder / "prefs.sqlite";
        // The fork comes before either Open because a SQLite connection must not be carried into a
        // child process.
        const pid_t child = fork();
        if (child == 0) {
            auto opened = SqlitePreferenceStore::Open(path);
            // _exit skips destructors and exit handlers, so the child neither removes the folder
            // the parent is using nor runs the test framework's shutdown.
            _exit(opened.ok() && opened.store->SetInt("child", 1) ? 0 : 1);
        }
        auto opened = SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(opened.ok()) << opened.message;
        // The process that comes second may find a finished store and report Opened.
        EXPECT_TRUE(opened.status == Status::Created || opened.status == Status::Opened);
        EXPECT_TRUE(opened.store->SetInt("parent", 1));
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The child has been reaped by now, so its row is committed, and the parent's store, open
        // all along, must see it.
        EXPECT_EQ(opened.store->GetInt("child"), 1);
    }
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyOpenChangesNothingAndRefusesAMissingOrDamagedFile) {
    SqlitePreferenceStore::Options readOnly{.readOnly = true};
    EXPECT_FALSE(SqlitePreferenceStore::Open(path_, readOnly).ok());
    EXPECT_FALSE(fs::exists(path_));
    WriteFile(path_, "garbage");
    EXPECT_FALSE(SqlitePreferenceStore::Open(path_, readOnly).ok());
    EXPECT_EQ(ReadFile(path_), "garbage");
    // The garbage file is the single entry, so no copy was moved aside and no companion file was
    // made.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);

    fs::remove(path_);
    auto writer = Open();
    writer.store->SetInt("Cash", 40);
    // The writer is still open and has not called Save, so the reader must find the value without
    // a checkpoint having been asked for.
    auto reader = SqlitePreferenceStore::Open(path_, readOnly);
    ASSERT_TRUE(reader.ok()) << reader.message;
    EXPECT_EQ(reader.store->GetInt("Cash"), 40);
}

}  // namespace
}  // namespace engine
