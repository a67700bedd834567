/// @file PrefsBatchTest.cpp
/// Batches of PlayerPrefs changes on the memory and the file store: read
/// back at once, stored together on commit, dropped together otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {

// Makes PlayerPrefs changes inside single and nested PrefsBatch objects and checks what reads
// answer before the commit and what the store holds after it. The fixture owns the store and lends
// PlayerPrefs a plain pointer, which has to be cleared or replaced before that store is destroyed.
// Each test starts with Cash at 300, and Reopen shows what was really stored, for the file store
// by closing the file and opening it again.
struct MemoryStore {
    std::unique_ptr<PreferenceStore> Open() { return std::make_unique<MemoryPreferenceStore>(); }
    // The contents live in the object alone, so the same store is handed back; a new one would be
    // empty.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore> store) {
        return store;
    }
};

struct FileStore {
    testing::TempFolder folder;
    std::unique_ptr<PreferenceStore> Open() {
        return std::move(SqlitePreferenceStore::Open(folder / "prefs.sqlite").store);
    }
    /// What the file holds, seen by a fresh connection.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore> store) {
        // The old store is closed before the file is opened again, so the answer cannot come from
        // what it kept in memory.
        store.reset();
        return Open();
    }
};

template <class Maker>
class PrefsBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Install(maker_.Open());
        PlayerPrefs::SetInt("Cash", 300);
    }
    // Runs before the members are destroyed, so PlayerPrefs does not keep a pointer to a store
    // that is gone.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    // Assigning store_ destroys the store it held, so PlayerPrefs must not be pointing at that one
    // by then.
    void Install(std::unique_ptr<PreferenceStore> store) {
        store_ = std::move(store);
        ASSERT_NE(store_, nullptr);
        PlayerPrefs::SetStore(store_.get());
    }
    void Reopen() {
        // Cleared first because FileStore destroys the old store while reopening.
        PlayerPrefs::SetStore(nullptr);
        Install(maker_.Reopen(std::move(store_)));
    }

    Maker maker_;
    std::unique_ptr<PreferenceStore> store_;
    LogCapture log_;
};

using Stores = ::testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(PrefsBatchTest, Stores);

TYPED_TEST(PrefsBatchTest, ChangesAreReadBackAtOnceAndStoredTogetherOnCommit) {
    {
        PrefsBatch batch;
        // Reads 300 from the store and puts 100 in the batch.
        PlayerPrefs::SetInt("Cash", PlayerPrefs::GetInt("Cash") - 200);
        PlayerPrefs::SetInt("Reset", 2);
        PlayerPrefs::SetString("Note", "claimed");
        // StartTime was not set before; deleting it must not make the commit fail.
        PlayerPrefs::DeleteKey("StartTime");
        EXPECT_TRUE(PrefsBatch::Open());
        EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100) << "the batch answers reads";
        // Asks the store directly, past PlayerPrefs, and so sees the value from before the batch.
        EXPECT_EQ(this->store_->GetInt("Cash"), 300) << "nothing reaches the store before the commit";
        EXPECT_TRUE(PlayerPrefs::HasKey("Reset"));
        EXPECT_EQ(PlayerPrefs::GetFloat("Reset", 7.f), 7.f) << "another type reads the default";
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_FALSE(PrefsBatch::Open());
    this->Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("Reset"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Note"), "claimed");
}

TYPED_TEST(PrefsBatchTest, ABatchLeftUncommittedOrFailingInsideStoresNothing) {
    {
        PrefsBatch batch;
        PlayerPrefs::SetInt("Cash", 100);
        PlayerPrefs::Save();  // waits for the commit, which never comes
    }
    // The batch has ended, so the read falls back to the stored 300.
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 300);
    EXPECT_TRUE(this->log_.ContainsFragment("none of them is stored"));
    {
        PrefsBatch outer;
        PlayerPrefs::SetInt("Cash", 100);
        {
            PrefsBatch inner;
            PlayerPrefs::SetInt("Reset", 2);
        }  // the inner step gave up: the whole batch falls
        // Commit reports the failure of the inner batch, and the 100 set by the outer one is
        // dropped with it.
        EXPECT_FALSE(outer.Commit());
    }
    this->Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 300);
    EXPECT_FALSE(PlayerPrefs::HasKey("Reset"));
}

// An inner commit only agrees to the changes; writing them is left to the outermost batch.
TYPED_TEST(PrefsBatchTest, AnInnerBatchJoinsTheOuterOneWhichAloneWrites) {
    PrefsBatch outer;
    {
        PrefsBatch inner;
        PlayerPrefs::SetInt("Hammer", 11);
        EXPECT_TRUE(inner.Commit());
    }
    // The inner commit returned true, yet the store still gives the default for Hammer.
    EXPECT_EQ(this->store_->GetInt("Hammer", -1), -1);
    PlayerPrefs::SetInt("Cash", 1300);
    EXPECT_TRUE(outer.Commit());
    EXPECT_TRUE(outer.Commit()) << "a second commit repeats the answer";
    this->Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Hammer"), 11);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 1300);
}

}  // namespace
}  // namespace engine
