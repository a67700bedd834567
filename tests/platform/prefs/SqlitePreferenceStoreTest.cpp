/// @file SqlitePreferenceStoreTest.cpp
/// The file store: persistence, flushing, unreadable files and failing statements.
#include <gtest/gtest.h>
#include <sqlite3.h>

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

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }

    SqlitePreferenceStore::OpenResult Open() { return SqlitePreferenceStore::Open(path_); }

    TempFolder folder_;
    fs::path path_ = folder_ / "prefs.sqlite";
    LogCapture log_;
};

/// Runs SQL on a database file through a connection of its own.
void ExecuteOn(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveClosingAndReopeningWithoutSave) {
    {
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
    EXPECT_EQ(reopened.store->GetFloat("userLevelLTV"), 0.75f);
    EXPECT_EQ(reopened.store->GetString("PlayerName"), "You");
    EXPECT_TRUE(reopened.store->HasKey("StartTime"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqlitePreferenceStoreTest, SaveLeavesEverythingInTheMainFileAlone) {
    auto opened = Open();
    ASSERT_TRUE(opened.ok());
    opened.store->SetInt("coins", 40);
    opened.store->SetInt("Cash", 900);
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
        for (int i = 0; i < 300; ++i) {
            opened.store->SetString("Island" + std::to_string(i), std::string(100, 'a' + i % 26));
        }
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
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct DamagedCase {
    const char* name;
    std::function<std::string()> bytes;
};

TEST_F(SqlitePreferenceStoreTest, UnreadableFileIsMovedAsideAndAnEmptyStoreStartsInItsPlace) {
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
        log_.Clear();

        auto opened = SqlitePreferenceStore::Open(path);

        ASSERT_EQ(opened.status, Status::Recovered) << opened.message;
        ASSERT_TRUE(opened.ok());
        EXPECT_TRUE(opened.store->Entries().empty());
        EXPECT_EQ(opened.movedAside.parent_path(), folder.path());
        EXPECT_EQ(opened.movedAside.filename().string().rfind("prefs.sqlite.damaged-", 0), 0u);
        EXPECT_EQ(ReadFile(opened.movedAside), damaged);
        auto entries = log_.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        EXPECT_NE(entries[0].text.find(opened.movedAside.string()), std::string::npos)
            << entries[0].text;

        ASSERT_TRUE(opened.store->SetInt("_clevel", 3));
        opened.store.reset();
        auto reopened = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(reopened.status, Status::Opened) << reopened.message;
        EXPECT_EQ(reopened.store->GetInt("_clevel"), 3);
    }
}

TEST_F(SqlitePreferenceStoreTest, JournalOfAnUnreadableFileGoesAsideWithIt) {
    WriteFile(path_, "garbage");
    WriteFile(folder_ / "prefs.sqlite-wal", "old journal");
    WriteFile(folder_ / "prefs.sqlite-shm", "old index");

    auto opened = Open();

    ASSERT_EQ(opened.status, Status::Recovered);
    fs::path aside = opened.movedAside;
    EXPECT_EQ(ReadFile(aside), "garbage");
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
    first.store.reset();
    WriteFile(path_, "second damage");
    fs::remove(folder_ / "prefs.sqlite-wal");
    fs::remove(folder_ / "prefs.sqlite-shm");

    auto second = Open();

    ASSERT_EQ(second.status, Status::Recovered);
    EXPECT_NE(second.movedAside, first.movedAside);
    EXPECT_EQ(ReadFile(first.movedAside), "first damage");
    EXPECT_EQ(ReadFile(second.movedAside), "second damage");
}

TEST_F(SqlitePreferenceStoreTest, PathThatCannotHoldAStoreFailsWithoutTouchingAnything) {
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
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(SqlitePreferenceStoreTest, WriteBlockedByAnotherProcessIsLoggedAndReportedNotThrown) {
    auto opened =
        SqlitePreferenceStore::Open(path_, {.busyTimeout = std::chrono::milliseconds(20)});
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(opened.store->SetInt("Cash", 100));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(opened.store->SetInt("Cash", 200));
    EXPECT_FALSE(opened.store->DeleteKey("Cash"));
    EXPECT_EQ(opened.store->GetInt("Cash"), 100);  // readers are not blocked by a writer
    EXPECT_TRUE(log_.ContainsFragment("SetInt(\"Cash\") failed"));
    EXPECT_TRUE(log_.ContainsFragment("DeleteKey(\"Cash\") failed"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(opened.store->SetInt("Cash", 300));
    EXPECT_EQ(opened.store->GetInt("Cash"), 300);
}

}  // namespace
}  // namespace engine
