/// @file SqliteFullDiskTest.cpp
/// The file store on a disk that runs out of space (an SQLite VFS whose
/// writes fail with SQLITE_FULL once its free bytes are spent): changes are
/// held and retried, reads answer with them, and the file never goes back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>

#include "platform/engine/core/Log.h"
#include "platform/prefs/FullDiskVfs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using testing::FullDiskVfs;
using testing::TempFolder;

// Drives SqlitePreferenceStore on a disk whose free space the tests take away and give back. Three
// views are compared: what a call returns, what the store's getters answer, and what OnDisk reads
// from the file. A change that cannot be written returns false but stays held in the store, so the
// getters run ahead of the file until a later call succeeds. Most of it follows one path: store a
// starting state, call Fill, make changes, call MakeRoom, then make one more call that retries.
class SqliteFullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // The fixture's disk_ is already the default VFS at this point, so the store's files are
        // opened through it.
        opened_ = SqlitePreferenceStore::Open(path_);
        ASSERT_TRUE(opened_.ok()) << opened_.message;
    }
    PreferenceStore& store() { return *opened_.store; }

    /// What the file holds, read by a connection of its own.
    std::map<std::string, long long> OnDisk() const {
        std::map<std::string, long long> values;
        sqlite3* db = nullptr;
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(
            db, "SELECT key, value FROM prefs WHERE type = 'int'",
            [](void* out, int, char** row, char**) {
                (*static_cast<std::map<std::string, long long>*>(out))[row[0]] = std::stoll(row[1]);
                // Zero tells sqlite3_exec to go on; another value would end the query after this
                // row.
                return 0;
            },
            &values, nullptr);
        sqlite3_close(db);
        return values;
    }

    // Has to stay the first member. Members are destroyed in reverse, so the store in opened_
    // closes its files first, then the folder goes, and the VFS is unregistered last.
    FullDiskVfs disk_;
    TempFolder folder_;
    fs::path path_ = folder_ / "prefs.sqlite";
    LogCapture log_;
    SqlitePreferenceStore::OpenResult opened_;
};

TEST_F(SqliteFullDiskTest, ChangesOnAFullDiskAreHeldReadBackAndStoredWhenSpaceReturns) {
    ASSERT_TRUE(store().SetInt("_clevel", 4));
    ASSERT_TRUE(store().SetInt("Cash", 215));
    ASSERT_TRUE(store().Save());  // the journal is folded away: the next commit must grow it

    disk_.Fill();
    EXPECT_FALSE(store().SetInt("Cash", 265));
    EXPECT_FALSE(store().SetInt("_clevel", 5));
    // StartTime was not stored before, yet its deletion is held like any other change and counts
    // among the unsaved keys.
    EXPECT_FALSE(store().DeleteKey("StartTime"));
    EXPECT_FALSE(store().Save()) << "the level end retries, and reports that it could not";

    EXPECT_EQ(store().GetInt("Cash"), 265) << "the game reads what it wrote, not the old value";
    EXPECT_EQ(store().GetInt("_clevel"), 5);
    const UnsavedChanges unsaved = store().Unsaved();
    // The keys come in byte order, which puts "_" (0x5F) after the capitals.
    EXPECT_EQ(unsaved.keys, (std::vector<std::string>{"Cash", "StartTime", "_clevel"}));
    EXPECT_TRUE(unsaved.diskFull) << unsaved.reason;
    // The file still has the last state that fitted, with both old values together.
    EXPECT_EQ(OnDisk(), (std::map<std::string, long long>{{"Cash", 215}, {"_clevel", 4}}));
    EXPECT_EQ(log_.Lines().size(), 1u) << "one line for the whole time the disk is full";

    disk_.MakeRoom();
    EXPECT_TRUE(store().Save());
    EXPECT_TRUE(store().Unsaved().empty());
    EXPECT_EQ(OnDisk(), (std::map<std::string, long long>{{"Cash", 265}, {"_clevel", 5}}));
    // The three are Cash, StartTime and _clevel; the deletion counts although it changes no row.
    EXPECT_TRUE(log_.ContainsFragment("3 held changes are now stored"));
}

TEST_F(SqliteFullDiskTest, SettingAgainWhatIsHeldOrStoredAddsNothingButStillRetries) {
    ASSERT_TRUE(store().SetInt("_clevel", 4));
    ASSERT_TRUE(store().SaveDurably());

    disk_.Fill();
    EXPECT_FALSE(store().SetInt("Cash", 265));
    EXPECT_FALSE(store().SetInt("Cash", 265)) << "the held value is the one compared with";
    EXPECT_FALSE(store().SetInt("_clevel", 4)) << "unchanged, yet the held change is still out";
    // Setting Cash twice leaves one held key, and the unchanged _clevel is not added to it.
    EXPECT_EQ(store().Unsaved().keys, std::vector<std::string>{"Cash"});

    disk_.MakeRoom();
    // The call itself has nothing new to store; it returns true because the held Cash could be
    // written this time.
    EXPECT_TRUE(store().SetInt("_clevel", 4)) << "an unchanged value still retries what is held";
    EXPECT_TRUE(store().Unsaved().empty());
    EXPECT_EQ(OnDisk(), (std::map<std::string, long long>{{"Cash", 265}, {"_clevel", 4}}));
}

// Order matters here: a deletion applied after the new Cash would lose the 7, and a forgotten one
// would bring Hammer back.
TEST_F(SqliteFullDiskTest, ADeleteAllHeldOnAFullDiskComesBeforeTheChangesAfterIt) {
    ASSERT_TRUE(store().SetInt("Cash", 100));
    ASSERT_TRUE(store().SetInt("Hammer", 2));
    ASSERT_TRUE(store().Save());
    disk_.Fill();
    EXPECT_FALSE(store().DeleteAll());
    EXPECT_FALSE(store().SetInt("Cash", 7));
    EXPECT_FALSE(store().HasKey("Hammer"));
    EXPECT_EQ(store().Entries(), (std::vector<PreferenceEntry>{{"Cash", 7}}));
    disk_.MakeRoom();
    // Setting an unrelated key also writes what is held, so no Save is needed before looking at
    // the file.
    EXPECT_TRUE(store().SetInt("Swipe", 1));
    EXPECT_EQ(OnDisk(), (std::map<std::string, long long>{{"Cash", 7}, {"Swipe", 1}}));
}

// Compares the file with its own past after each step, while the free space changes at random.
TEST_F(SqliteFullDiskTest, FreeSpaceComingAndGoingNeverTakesAStoredValueBack) {
    // Every key only grows in the game's eyes; whatever the disk lets
    // through, what the file holds must never fall below what it held before.
    std::mt19937 random(15);
    // latest has the last value given to the store for each key, and seen the last value found in
    // the file. A key not yet in seen starts at 0.
    std::map<std::string, long long> latest, seen;
    const std::string keys[] = {"Cash", "_clevel", "coins", "Hammer"};
    for (int step = 0; step < 400; ++step) {
        // The space is drawn again every tenth step, from no limit (-1) up to 9000 bytes, so it
        // can run out between two draws.
        if (step % 10 == 0)
            disk_.SetFreeBytes(std::uniform_int_distribution<int>(-1, 9000)(random));
        const std::string& key = keys[random() % 4];
        // The result is ignored because failing is expected here; the value counts as the latest
        // whether or not it reached the file.
        store().SetInt(key, static_cast<int>(++latest[key]));
        if (step % 25 == 0) store().Save();
        for (const auto& [k, v] : OnDisk()) {
            EXPECT_GE(v, seen[k]) << k << " went back at step " << step;
            // The file may lag behind the store but cannot hold a value that was not set yet.
            EXPECT_LE(v, latest[k]);
            seen[k] = v;
        }
        // Reads must give the newest value even while it is held. For a key not drawn yet,
        // latest[k] adds a 0, which matches the default of GetInt.
        for (const std::string& k : keys) EXPECT_EQ(store().GetInt(k), latest[k]);
    }
    disk_.MakeRoom();
    ASSERT_TRUE(store().Save());
    // With space back and one Save, the file has caught up with every key.
    EXPECT_EQ(OnDisk(), latest);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Apply hands over several changes as one unit, and that unit must survive the wait for space
// without being split.
TEST_F(SqliteFullDiskTest, ABatchOnAFullDiskIsHeldWholeAndLandsWholeWhenSpaceReturns) {
    ASSERT_TRUE(store().SetInt("Cash", 100));
    ASSERT_TRUE(store().Save());
    const std::vector<PreferenceChange> grant = {
        {"Cash", 1100}, {"IAPTransactionTC.1", 1}, {"OneInappPurchased", 1}};

    disk_.Fill();
    EXPECT_FALSE(store().Apply(grant));
    // The held batch already answers reads: 1100 here, while the file still says 100.
    EXPECT_EQ(store().GetInt("Cash"), 1100);
    EXPECT_EQ(store().Unsaved().keys,
              (std::vector<std::string>{"Cash", "IAPTransactionTC.1", "OneInappPurchased"}));
    EXPECT_EQ(OnDisk(), (std::map<std::string, long long>{{"Cash", 100}}))
        << "none of the batch on disk while any of it cannot be";

    disk_.MakeRoom();
    // Save writes the whole held batch, so the new Cash and both marker keys appear together.
    EXPECT_TRUE(store().Save());
    EXPECT_EQ(OnDisk(), (std::map<std::string, long long>{
                            {"Cash", 1100}, {"IAPTransactionTC.1", 1}, {"OneInappPurchased", 1}}));
}

}  // namespace
}  // namespace engine
