/// @file IslandTest.cpp
/// The island screen on the real main menu: what a tick costs and builds,
/// the end of an unlocking run, an island's completion with its reports and
/// camera travel, the stored keys and labels, a fresh install's looks, and
/// the screen's safety against bad stored values and designer slips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/JournalStore.h"
#include "level/DevMode.h"
#include "meta/FillButton.h"
#include "meta/Island.h"
#include "meta/IslandScreen.h"
#include "meta/IslandSystemManager.h"
#include "meta/MenuSceneFixture.h"
#include "support/Analytics.h"

namespace {

using engine::PlayerPrefs;
using Modes = IslandSystemModes;

// The progress lives in PlayerPrefs and the scene shows it. Tests therefore store a state, open
// the menu on it, tick the fill button and compare both the stored keys and the widgets.
class IslandTest : public fixture::MenuSceneFixture {
protected:
    static IslandSystemManager& ism() { return *IslandSystemManager::instance; }
    static Island& island(size_t k) { return *ism().islands[k]; }
    static IslandObj& object(size_t i, size_t k) { return island(i).islandObjects[k]; }
    /// Opens the menu and the island screen's unlocking mode with `currency`.
    void OpenUnlocking(int currency) {
        // Both values are stored before the menu opens, because the unlocking flag is what makes
        // the island screen open by itself in UnlockingMode.
        PlayerPrefs::SetInt(Preferences::kCurrency.name, currency);
        PlayerPrefs::SetInt(Preferences::kHasToShowUnlocking.name, 1);
        OpenMenu();
        Frames(2);
        ASSERT_EQ(ism().IslandSystemMode, Modes::UnlockingMode);
    }
    // Calls the button's action directly, without a pointer, and gives each tick a frame of its
    // own. HoldingTicksOnceAFrame covers the real press.
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) {
            ism().FillButton();
            Frames(1);
        }
    }
    // Builds the key of the received amount, such as "Island2obj3". The "obj" is lower case here,
    // unlike in "IslandObjUnlocked2Obj3", and a key must match exactly.
    static float Received(int islandId, int k) {
        return PlayerPrefs::GetFloat("Island" + std::to_string(islandId) + "obj" +
                                     std::to_string(k));
    }
};

// The tick that completes an object adds its unit without taking currency, so an object of 800
// costs 799.
TEST_F(IslandTest, AnObjectOfRequirementRCostsROneLessThanItsUnits) {
    OpenUnlocking(1000);
    // Read from the scene, so the test survives a new requirement as long as the 1000 currency
    // covers it.
    const int r = static_cast<int>(object(0, 0).totalCountRequired);
    Ticks(r);
    EXPECT_TRUE(island(0).IsObjUnlocked(0));
    EXPECT_EQ(Received(0, 0), static_cast<float>(r));
    EXPECT_EQ(IslandSystemManager::Currency(), 1000 - (r - 1));
    EXPECT_EQ(island(0).ObjIndexGettingUnlocked(), 1);
    // Completing an object lets go of the button, so a held press does not run on into the next
    // object.
    EXPECT_FALSE(ism().fillbutton->IsPressed);
    EXPECT_TRUE(log_.Contains("Island0Obj0"));
}

TEST_F(IslandTest, SpendingTheLastCurrencyShowsNextAndOneMoreTickReturnsToTheMenuMode) {
    OpenUnlocking(3);
    // Set by hand so that the check below can see the flag cleared when the currency runs out.
    ism().fillbutton->IsPressed = true;
    Ticks(3);
    EXPECT_EQ(IslandSystemManager::Currency(), 0);
    EXPECT_FALSE(ism().fillbutton->gameObject().activeSelf());
    EXPECT_FALSE(ism().fillbutton->IsPressed);
    EXPECT_TRUE(ism().nextButton->activeSelf());
    EXPECT_EQ(Received(0, 0), 3.f);
    // Running out of currency does not end the unlocking by itself: the stored flag stays up until
    // the next button is clicked.
    EXPECT_TRUE(IslandSystemManager::HasToShowUnlocking());
    ASSERT_EQ(engine::ui::ClickButton("IslandsNextButton"), engine::ui::UiActionResult::Done);
    EXPECT_EQ(ism().IslandSystemMode, Modes::MenuMode);
    EXPECT_FALSE(IslandSystemManager::HasToShowUnlocking());
    EXPECT_EQ(Received(0, 0), 3.f);
    // Time for the two groups to fade. The hidden one must also stop being interactable, since an
    // alpha of 0 alone does not keep a group from taking clicks.
    Advance(0.5);
    EXPECT_EQ(ism().menuGroup->alpha, 1.f);
    EXPECT_EQ(ism().unlockGroup->alpha, 0.f);
    EXPECT_FALSE(ism().unlockGroup->interactable);
}

TEST_F(IslandTest, HoldingTicksOnceAFrameAndLettingGoRestoresTheSquashedObject) {
    OpenUnlocking(100);
    engine::Transform& hut = object(0, 0).meshRenderer->transform();
    Advance(0.5);  // popped in
    // Taken after the pop-in has ended. A scale read during it would be the wrong size to compare
    // with after the release.
    const engine::Vector3 size = hut.localScale();
    ism().fillbutton->OnPointerDown({});
    Frames(30);
    const int spent = 100 - IslandSystemManager::Currency();
    // Thirty frames give about thirty ticks; the range leaves room for the frames at either end of
    // the press.
    EXPECT_GE(spent, 28);
    EXPECT_LE(spent, 30);
    EXPECT_NE(hut.localScale(), size);  // squash and stretch
    ism().fillbutton->OnPointerUp({});
    EXPECT_FALSE(ism().fillbutton->IsPressed);
    // No frame runs between the release and this check, so the scale has to be put back at once
    // and exactly, not eased back.
    EXPECT_EQ(hut.localScale(), size);
    Frames(5);
    EXPECT_EQ(100 - IslandSystemManager::Currency(), spent);
    EXPECT_TRUE(log_.Contains("MouseDown"));
    EXPECT_TRUE(log_.Contains("MouseUp"));
    Advance(0.7);
    // One fruit flies for each unit spent and is kept for reuse after landing, so 29 units spent
    // leave 29 in the queue.
    EXPECT_EQ(ism().fruitsQue.size(), static_cast<size_t>(spent));  // landed fruit wait in the pool
}

TEST_F(IslandTest, CompletingIslandZeroReportsOnceUnlocksIslandOneAndTravelsASecondLater) {
    const float last = 800;  // the lighthouse
    // The island is set up one tick from its end: objects 0 to 3 are unlocked and object 4 has 799
    // of its 800.
    PlayerPrefs::SetInt("IslandObjectGettingUnlocked0", 4);
    for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt("IslandObjUnlocked0Obj" + std::to_string(k), 1);
    PlayerPrefs::SetFloat("Island0obj4", last - 1);
    OpenUnlocking(5);
    // Guards the number above: if the scene's requirement changes, the test stops here instead of
    // failing further down for no clear reason.
    ASSERT_EQ(object(0, 4).totalCountRequired, last);
    Advance(1.5);  // the camera has settled on island 0
    support::FirebaseEvents().ClearRecords();
    support::GameplayEvents().ClearRecords();
    const engine::Vector3 camAt = ism().islandCam->transform().position();
    // Called without a frame after it, so the checks that follow see what the tick changed
    // immediately.
    ism().FillButton();
    EXPECT_EQ(IslandSystemManager::CurrentIslandGettingUnlocked(), 1);
    EXPECT_TRUE(island(1).IsUnlocked());
    EXPECT_EQ(IslandSystemManager::Currency(), 5);  // the completing tick is free
    // The total already belongs to island 1, which has received nothing yet.
    EXPECT_EQ(ism().totalFillText->text, "0%");
    EXPECT_EQ(ism().totalIslandFillImage->fillAmount, 0.f);
    EXPECT_TRUE(island(0).conffetti->isPlaying());
    Advance(0.9);
    // Still in the exact same place 0.9 s after the completion, because the journey begins at 1 s.
    EXPECT_EQ(ism().islandCam->transform().position(), camAt);
    // The first part passes the 1 s mark, the second covers the camera's travel.
    Advance(0.2 + 1.1);
    const engine::Vector3 target = island(1).transform().position() + ism().camOffset;
    EXPECT_LT((ism().islandCam->transform().position() - target).Length(), 0.01f);
    EXPECT_EQ(ism().islandNameText->text, "Maple Hollow");
    // Leaves time for a repeated report to turn up before the counts are taken.
    Advance(5);
    // The same event is counted in two places, the Firebase records and the analytics log's
    // bytebrew lines, and each must hold it once. Its name counts islands from 1, so island 0 ends
    // in "Complete1".
    int firebase = 0, layerByteBrew = 0;
    for (const auto& r : support::FirebaseEvents().records())
        firebase += r.name == "Island_Complete1";
    for (const sdk::AnalyticsLine& line : sdk::AnalyticsLog::Recorded())
        layerByteBrew += line.service == "bytebrew" && line.name == "Island_Complete1";
    EXPECT_EQ(firebase, 1);
    EXPECT_EQ(layerByteBrew, 1);
    int gameplay = 0;
    for (const auto& r : support::GameplayEvents().records())
        if (r.name == "Island_Complete") {
            ++gameplay;
            EXPECT_EQ(r.Param("island_no"), "1");
        }
    EXPECT_EQ(gameplay, 1);
}

TEST_F(IslandTest, TicksKeepTheirProgressUnderTheIslandAndObjectKeys) {
    PlayerPrefs::SetInt("CurrentIsland", 2);
    PlayerPrefs::SetInt("IslandUnlocked2", 1);
    PlayerPrefs::SetInt("IslandObjectGettingUnlocked2", 3);
    OpenUnlocking(10);
    Ticks(2);
    EXPECT_EQ(PlayerPrefs::GetFloat("Island2obj3"), 2.f);
    // Written straight to the store while the screen is open. The next tick completes the object
    // only if it starts from the stored amount and not from a remembered one.
    PlayerPrefs::SetFloat("Island2obj3", object(2, 3).totalCountRequired - 1);
    Ticks(1);
    EXPECT_EQ(PlayerPrefs::GetInt("IslandObjUnlocked2Obj3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IslandObjectGettingUnlocked2"), 4);
}

TEST_F(IslandTest, ATicksCurrencyAndReceivedAmountAreStoredAsOneBatch) {
    JournalStore store;
    OpenUnlocking(10);
    // Forgets the writes made while the menu opened, so the journal begins with the tick.
    store.journal.clear();
    Ticks(1);
    // Takes at most four entries, and fewer if the journal is shorter, so the comparison fails
    // cleanly instead of reading past the end. Later writes are ignored.
    const std::vector<std::string> tick(
        store.journal.begin(), store.journal.begin() + std::min<size_t>(4, store.journal.size()));
    // Both values must lie between "apply" and "applied": stored apart, an interruption could take
    // the currency without adding the progress.
    EXPECT_EQ(tick,
              (std::vector<std::string>{"apply", "set Currency", "set Island0obj0", "applied"}));
}

TEST_F(IslandTest, LabelsShowWholePercentagesWithHalvesToEven) {
    OpenMenu();
    IslandObj& obj = object(0, 0);
    struct Case {
        float required, received;
        const char* label;
    };
    // 1 of 8 is 12.5 and rounds down to the even 12, while 3 of 8 is 37.5 and rounds up to the
    // even 38. 9 of 4 is capped at 100, and a requirement of 0 counts as complete instead of being
    // divided by.
    for (const Case& c : {Case{5, 2.5f, "50%"}, Case{8, 1, "12%"}, Case{8, 3, "38%"},
                          Case{4, 9, "100%"}, Case{0, 3, "100%"}}) {
        obj.totalCountRequired = c.required;
        island(0).SetObjectReceivedAmount(0, c.received);
        EXPECT_EQ(obj.countText->text, c.label) << c.received << " of " << c.required;
    }
    // The last case left the object full, and there its counter sits at the highest position.
    EXPECT_EQ(obj.countImg->transform().localPosition(), obj.highPos->transform().localPosition());
}

TEST_F(IslandTest, FreshInstallShowsIslandZeroWithItsFirstObjectPoppingInAndIslandOneBlack) {
    OpenMenu();
    ASSERT_TRUE(engine::ui::ClickButton("IslandsButton") == engine::ui::UiActionResult::Done);
    EXPECT_TRUE(Visible("IslandsPanel"));
    EXPECT_TRUE(island(0).IsUnlocked());
    EXPECT_FALSE(island(1).IsUnlocked());
    EXPECT_EQ(island(0).blackedOutObjs[0].meshRenderer->materials.front(), "IslandPaint");
    EXPECT_EQ(island(1).blackedOutObjs[0].meshRenderer->materials.front(), "IslandBlack");
    engine::GameObject& first = object(0, 0).meshRenderer->gameObject();
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(object(0, 1).meshRenderer->gameObject().activeSelf());
    // Caught early in the pop-in, when the object is still clearly smaller than its final scale of
    // 1.
    const float early = first.transform().localScale().x;
    Advance(0.5);
    EXPECT_LT(early, 0.9f);
    EXPECT_NEAR(first.transform().localScale().x, 1.f, 1e-4f);
    EXPECT_TRUE(log_.Contains("Island0Obj0"));
    EXPECT_EQ(ism().islandNameText->text, "Palm Cove");
    EXPECT_EQ(ism().IslandSystemMode, Modes::MenuMode);
}

TEST_F(IslandTest, TheScreenOpensByItselfOnlyWhenAWonLevelLeftUnlockingToShow) {
    OpenMenu();
    Frames(2);
    EXPECT_FALSE(Visible("IslandsPanel"));
    // The first opening, without the flag, is the control. Only the flag differs in the second
    // one.
    PlayerPrefs::SetInt(Preferences::kHasToShowUnlocking.name, 1);
    OpenMenu();
    Frames(2);
    EXPECT_TRUE(Visible("IslandsPanel"));
    EXPECT_EQ(ism().IslandSystemMode, Modes::UnlockingMode);
    ASSERT_EQ(engine::ui::ClickButton("IslandsUnlockCloseButton"),
              engine::ui::UiActionResult::Done);
    EXPECT_FALSE(Visible("IslandsPanel"));
}

TEST_F(IslandTest, BadStoredValuesReadAsZeroAndTheButtonNeverDividesByZero) {
    // Text, NaN, infinity and a negative number are each stored as a received amount, and each
    // must read as 0 so that none of them spoils the island's total.
    PlayerPrefs::SetString("Island0obj0", "lots");
    PlayerPrefs::SetFloat("Island0obj1", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("Island0obj2", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("Island0obj3", -40);
    // Indices are pulled into range instead of being rejected: 99 becomes 4, the island's last
    // object, and the current island -3 becomes 0.
    PlayerPrefs::SetInt("IslandObjectGettingUnlocked0", 99);
    PlayerPrefs::SetInt("CurrentIsland", -3);
    PlayerPrefs::SetInt(Preferences::kCurrency.name, -20);
    OpenMenu();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(island(0).GetObjectReceivedAmount(k), 0.f) << k;
    EXPECT_EQ(island(0).GetTotalFillAmount(), 0.f);
    EXPECT_EQ(island(0).ObjIndexGettingUnlocked(), 4);
    EXPECT_EQ(IslandSystemManager::CurrentIslandGettingUnlocked(), 0);
    EXPECT_EQ(IslandSystemManager::Currency(), 0);

    PlayerPrefs::SetInt(Preferences::kCurrency.name, 37);
    // With no earlier balance stored there is nothing to divide by, so the fill shows full.
    ism().UpdateFillButtonUi();  // no LastCurrency yet
    EXPECT_EQ(ism().fillButtonText->text, "37");
    EXPECT_EQ(ism().fillButtonImage->fillAmount, 1.f);
    // 37 / 74 is exactly a half, which allows a plain comparison.
    PlayerPrefs::SetInt(Preferences::kLastCurrency.name, 74);
    ism().UpdateFillButtonUi();
    EXPECT_EQ(ism().fillButtonImage->fillAmount, 0.5f);
}

TEST_F(IslandTest, BrowsingStopsAtBothEnds) {
    OpenMenu();
    ism().LeftButton();
    EXPECT_EQ(ism().currentIslandShowingIndex, 0);
    const int last = static_cast<int>(ism().islands.size()) - 1;
    // Presses twice more than it takes to reach the last island, so going past the end would show.
    for (int k = 0; k < last + 2; ++k) ism().RightButton();
    EXPECT_EQ(ism().currentIslandShowingIndex, last);
    EXPECT_FALSE(ism().islandTitle->activeSelf());  // a locked island shows only its own title
    EXPECT_TRUE(ism().islandTitleV->activeSelf());
}

TEST_F(IslandTest, DevelopersAloneGetTheAddCurrencyButton) {
    OpenMenu();
    engine::ui::ClickButton("IslandsButton");
    EXPECT_EQ(engine::ui::FindWidget("IslandsAddCurrencyButton"), nullptr);
    // The same menu opened a second time, now for a developer, so the button's presence depends on
    // that alone.
    OpenMenu(3, true);
    engine::ui::ClickButton("IslandsButton");
    ASSERT_NE(engine::ui::FindWidget("IslandsAddCurrencyButton"), nullptr);
    ism().AddCurrency();
    EXPECT_EQ(IslandSystemManager::Currency(), 100);
    // The last balance moves along with the current one, which keeps the fill at 100 / 100 instead
    // of above full.
    EXPECT_EQ(IslandSystemManager::LastCurrency(), 100);
    EXPECT_TRUE(log_.Contains("Currency 100"));
}

TEST_F(IslandTest, AnIslandOutOfItsPlaceIsLoggedAndLeftOut) {
    OpenMenu();
    engine::GameObject* holder = engine::GameObject::Create("OtherIslands");
    // Inactive while it is being filled, so the manager checks its islands only when the holder is
    // switched on with the whole list in place.
    holder->SetActive(false);
    auto* other = holder->AddComponent<IslandSystemManager>();
    // The menu's own manager gives up the shared instance, so the second one can come up beside
    // it.
    IslandSystemManager::instance.Release(&ism());
    // An island's id must equal its place. At place 1 the id 5 is dropped, and the island with id
    // 1 moves up from place 2 into the place it belongs to.
    for (int id : {0, 5, 1}) {
        engine::GameObject* o = engine::GameObject::Create("Isle" + std::to_string(id), holder);
        auto* isle = o->AddComponent<Island>();
        isle->id = id;
        isle->islandName = "Isle" + std::to_string(id);
        other->islands.emplace_back(isle);
    }
    holder->SetActive(true);
    ASSERT_EQ(other->islands.size(), 2u);
    EXPECT_EQ(other->islands[1]->id, 1);
    EXPECT_TRUE(log_.Contains("Island \"Isle5\" has id 5 at place 1: skipped"));
}

}  // namespace
