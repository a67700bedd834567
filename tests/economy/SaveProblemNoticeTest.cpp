/// @file SaveProblemNoticeTest.cpp
/// The gameplay scene on a store whose disk is full: the player is told
/// once, play goes on, and the game keeps reading the values it wrote.
#include "board/GameFixture.h"
#include "economy/CurrencyManager.h"
#include "economy/SaveProblemNotice.h"
#include "platform/prefs/FullDiskVfs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace {

using namespace fixture;

class SaveProblemNoticeTest : public GameFixture {
protected:
    void SetUp() override {
        opened_ = engine::SqlitePreferenceStore::Open(folder_ / "prefs.sqlite");
        ASSERT_TRUE(opened_.ok()) << opened_.message;
        // Installed before the base SetUp, so whatever that reads or writes already goes to the
        // SQLite store. opened_ keeps ownership; PlayerPrefs gets only the raw pointer.
        engine::PlayerPrefs::SetStore(opened_.store.get());
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    SaveProblemNotice& Watcher() {
        // Searched for on each call, because loading the scene again replaces the objects. at(0)
        // throws if the scene has no notice, which fails the test clearly.
        return *engine().world().FindObjectsOfType<SaveProblemNotice>().at(0);
    }
    engine::GameObject& Notice() { return *Watcher().panel; }

    engine::testing::FullDiskVfs disk_;
    engine::testing::TempFolder folder_;
    engine::SqlitePreferenceStore::OpenResult opened_;
};

TEST_F(SaveProblemNoticeTest, FullDiskIsToldOnceWhilePlayGoesOnWithTheGamesOwnValues) {
    StartLevel(3);
    Frames(2);
    EXPECT_FALSE(Notice().activeSelf());
    const int cash = CurrencyManager::Instance->currentCash;

    // Filled only after the level is running and the cash is noted, so the failing writes are the
    // two that follow.
    disk_.Fill();
    CurrencyManager::Instance->AddCashSimple(50);
    Preferences::Instance().CurrentLevel(4);
    Frames(1);
    EXPECT_TRUE(Notice().activeSelf());
    // The stored level is already 4, but the level being played goes on as 3.
    EXPECT_EQ(gm().levelText->text, "Level 3");
    EXPECT_EQ(Watcher().text->text, SaveProblemNotice::kDiskFullText);
    EXPECT_TRUE(log_.Contains(std::string(SaveProblemNotice::kDiskFullText)));
    Advance(4.5);
    EXPECT_FALSE(Notice().activeSelf()) << "a notice, gone by itself";

    // The next level reads what the game wrote, not what the disk still holds.
    ASSERT_TRUE(engine().scenes().LoadSceneImmediate(GameManager::kGameSceneName));
    Frames(2);
    EXPECT_EQ(gm().levelNo, 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Preferences::kCurrentLevel.name), 4);
    // Read after the scene was loaded again, so the extra 50 came back through the preferences
    // although the disk had refused it.
    EXPECT_EQ(CurrencyManager::Instance->currentCash, cash + 50);
    EXPECT_EQ(CurrencyManager::Instance->coinText->text, std::to_string(cash + 50));
    EXPECT_FALSE(Notice().activeSelf()) << "told once a run";

    disk_.MakeRoom();
    // With room again, one Save must write everything held back, leaving nothing unsaved.
    engine::PlayerPrefs::Save();
    EXPECT_TRUE(opened_.store->Unsaved().empty());
    // The store is closed before the file is opened again, so the last two checks read what
    // reached the disk and not values still held in memory.
    opened_.store.reset();
    engine::PlayerPrefs::SetStore(nullptr);
    auto reopened = engine::SqlitePreferenceStore::Open(folder_ / "prefs.sqlite");
    EXPECT_EQ(reopened.store->GetInt("Cash"), cash + 50);
    EXPECT_EQ(reopened.store->GetInt("_clevel"), 4);
}

}  // namespace
