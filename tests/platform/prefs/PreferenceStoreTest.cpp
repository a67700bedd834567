/// @file PreferenceStoreTest.cpp
/// Behaviour every preference store shares, run against the memory and the file store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/engine/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {

// Runs one set of typed tests against a memory store and a file store, so that both must answer
// alike. A maker builds the store, the fixture holds maker, store and log capture together, and
// Set and Get choose the accessor from the index of the value's type. GoogleTest builds a new
// fixture for each test, so a test body starts with an empty store and, for the file store, a
// temporary folder of its own.
struct MemoryStoreMaker {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};

// Make is meant for one call per maker, because it expects the status Created and a second call
// would meet the file made by the first.
struct SqliteStoreMaker {
    testing::TempFolder folder;
    std::unique_ptr<PreferenceStore> Make() {
        auto opened = SqlitePreferenceStore::Open(folder / "prefs.sqlite");
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_EQ(opened.status, SqlitePreferenceStore::OpenStatus::Created) << opened.message;
        // The move is needed since store is a member of opened; a plain return would try to copy
        // the unique_ptr.
        return std::move(opened.store);
    }
};

// The fixture is a template, so the test bodies have to reach its members through this->.
template <class Maker>
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        store_ = maker_.Make();
        // A fatal failure in SetUp keeps the test body from running, so the bodies may dereference
        // store_ freely.
        ASSERT_NE(store_, nullptr);
    }

    // Declared before store_ and therefore destroyed after it: the store closes its file before
    // the maker's folder goes.
    Maker maker_;
    std::unique_ptr<PreferenceStore> store_;
    LogCapture log_;
};

/// Stores `value` with the setter of its type.
bool Set(PreferenceStore& store, const std::string& key, const PreferenceValue& value) {
    // The cases follow the order of the alternatives in PreferenceValue: 0 is int, 1 is float and
    // the rest is string. A changed order would make std::get throw.
    switch (value.index()) {
        case 0:
            return store.SetInt(key, std::get<int>(value));
        case 1:
            return store.SetFloat(key, std::get<float>(value));
        default:
            return store.SetString(key, std::get<std::string>(value));
    }
}

/// Reads `key` with the getter for type `index`, with a default unlike anything stored.
PreferenceValue Get(const PreferenceStore& store, const std::string& key, size_t index) {
    // Uses the same numbering as Set. The result holds the alternative that was asked for, so
    // comparing it with an entry checks the type as well as the value.
    switch (index) {
        case 0:
            return store.GetInt(key, -7);
        case 1:
            return store.GetFloat(key, -7.f);
        default:
            return store.GetString(key, "default");
    }
}

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
// Puts a readable word in the test names in place of a bare type index.
class MakerNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreTest, Makers, MakerNames);

TYPED_TEST(PreferenceStoreTest, EveryTypeRoundTripsAtItsLimits) {
    PreferenceStore& store = *this->store_;
    // Keep the rows sorted by the bytes of their keys when adding one, because the whole list is
    // compared with Entries: "'" (0x27) comes before "C" (0x43), and that before "f" (0x66). The
    // text with a nul inside passes its length of 3, since the constructor would otherwise stop
    // after "a".
    const std::vector<PreferenceEntry> values = {
        {"", std::string("the empty key is a key")},
        {"'; DROP TABLE prefs; --", std::string("x')); DELETE FROM prefs; --")},
        {"Cash", 250},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.minusinf", -std::numeric_limits<float>::infinity()},
        {"float.tenth", 0.1f},
        {"float.zero", 0.f},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.min", std::numeric_limits<int>::min()},
        {"string.embedded.nul", std::string("a\0b", 3)},
        {"string.long", std::string(200'000, 'x')},
        {"string.notutf8", std::string("\xff\xfe\x80")},
        {"string.utf8", std::string("Ünïcødé ✓ 日本")},
        {"userLevelLTV", 0.0123f},
    };
    // Everything is written before anything is read, so a write that disturbed an earlier key
    // would show up.
    for (const auto& entry : values) EXPECT_TRUE(Set(store, entry.key, entry.value)) << entry.key;
    for (const auto& entry : values) {
        EXPECT_TRUE(store.HasKey(entry.key)) << entry.key;
        EXPECT_EQ(Get(store, entry.key, entry.value.index()), entry.value) << entry.key;
    }
    EXPECT_EQ(store.Entries(), values);  // the table is written in byte order of its keys
    // Storing and reading odd but valid values must not log anything.
    EXPECT_TRUE(this->log_.Lines().empty());
}

// NaN differs from itself, so it cannot be a row in the table above, where values are compared
// with EXPECT_EQ.
TYPED_TEST(PreferenceStoreTest, NanFloatRoundTripsAsNan) {
    ASSERT_TRUE(this->store_->SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(this->store_->GetFloat("f", 1.f)));
}

TYPED_TEST(PreferenceStoreTest, EmptyStringIsAValueWhileAMissingKeyGivesTheDefault) {
    PreferenceStore& store = *this->store_;
    EXPECT_FALSE(store.HasKey("Sound"));
    EXPECT_EQ(store.GetString("Sound", "on"), "on");
    // Without a second argument the default is "", so GetString alone cannot tell a missing key
    // from an empty value; HasKey can.
    EXPECT_EQ(store.GetString("Sound"), "");

    ASSERT_TRUE(store.SetString("Sound", ""));
    EXPECT_TRUE(store.HasKey("Sound"));
    EXPECT_EQ(store.GetString("Sound", "on"), "");
}

TYPED_TEST(PreferenceStoreTest, MissingKeysGiveTheCallersDefault) {
    PreferenceStore& store = *this->store_;
    EXPECT_EQ(store.GetInt("DAILY_BONUS_DONT_SHOW_AGAIN", 1), 1);
    EXPECT_EQ(store.GetInt("_clevel"), 0);
    EXPECT_EQ(store.GetFloat("userLevelLTV"), 0.f);
    EXPECT_EQ(store.GetFloat("userLevelLTV", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("DAILY_BONUS_LAST_TIME_", "0"), "0");
}

// The values are ones that would convert easily, 5 to 5.f or "5" to 5, so a store that converted
// would return 5 where the default is expected.
TYPED_TEST(PreferenceStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefaultWithoutConverting) {
    PreferenceStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("int", 5));
    ASSERT_TRUE(store.SetFloat("float", 5.f));
    ASSERT_TRUE(store.SetString("string", "5"));

    EXPECT_EQ(store.GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("string", -1.f), -1.f);
}

// A key has one value whatever its type, so the new setter must replace the old row and not add a
// second one beside it.
TYPED_TEST(PreferenceStoreTest, SettingAnotherTypeReplacesTheValueAndItsType) {
    PreferenceStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("k", 3));
    ASSERT_TRUE(store.SetString("k", "three"));
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "three");
    ASSERT_TRUE(store.SetInt("k", 4));
    EXPECT_EQ(store.GetInt("k"), 4);
    // The single entry shows that neither the text nor the first int is left behind.
    EXPECT_EQ(store.Entries(), (std::vector<PreferenceEntry>{{"k", 4}}));
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmptiesTheStore) {
    PreferenceStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("Hammer", 2));
    ASSERT_TRUE(store.SetInt("Swipe", 1));
    ASSERT_TRUE(store.SetString("DAILY_BONUS_LAST_TIME_", "638700000000000000"));

    EXPECT_TRUE(store.DeleteKey("DAILY_BONUS_LAST_TIME_"));
    // Deleting a key that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(store.DeleteKey("never.set"));
    EXPECT_FALSE(store.HasKey("DAILY_BONUS_LAST_TIME_"));
    EXPECT_EQ(store.GetString("DAILY_BONUS_LAST_TIME_", "0"), "0");
    EXPECT_TRUE(store.HasKey("Hammer"));
    EXPECT_EQ(store.GetInt("Swipe"), 1);

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("Hammer"));
    EXPECT_FALSE(store.HasKey("Swipe"));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(store.Save());

    // DeleteAll empties the store but leaves it open for use, so a key it removed can be set
    // again.
    ASSERT_TRUE(store.SetInt("Hammer", 5));
    EXPECT_EQ(store.GetInt("Hammer"), 5);
}

}  // namespace
}  // namespace engine
