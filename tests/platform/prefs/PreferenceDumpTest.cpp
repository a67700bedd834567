/// @file PreferenceDumpTest.cpp
#include "platform/prefs/PreferenceDump.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {

// Compares the exact text DumpPreferencesJson returns, first for memory stores filled through
// their setters, then for a file whose rows were changed with plain SQL. The second argument is -1
// throughout, and the expected text is a single line without added spaces. The last test also
// reads the same file through the getters and Entries, so the dump can be held against what a
// caller of the store would get.
TEST(PreferenceDumpTest, EmptyStoreIsAnEmptyObject) {
    MemoryPreferenceStore store;
    EXPECT_EQ(DumpPreferencesJson(store, -1), "{}");
}

// The keys are set out of order on purpose. Sorting goes by byte, so the capitals come first and
// userLevelLTV ends up last.
TEST(PreferenceDumpTest, EntriesAreSortedByKeyWithTypeAndValue) {
    MemoryPreferenceStore store;
    store.SetString("PlayerName", "You");
    store.SetInt("Cash", -250);
    // Widened to double this float is about 0.100000001, so the expected 0.1 requires the short
    // form that still names the same float.
    store.SetFloat("userLevelLTV", 0.1f);
    store.SetString("DailySpinDate", "");
    EXPECT_EQ(DumpPreferencesJson(store, -1), R"({"Cash":{"type":"int","value":-250},)"
                                              R"("DailySpinDate":{"type":"string","value":""},)"
                                              R"("PlayerName":{"type":"string","value":"You"},)"
                                              R"("userLevelLTV":{"type":"float","value":0.1}})");
}

TEST(PreferenceDumpTest, TextAndNumbersJsonCannotHoldAreEscapedOrNulled) {
    MemoryPreferenceStore store;
    // The space after \xff also ends the hex escape; without it the e of "end" would be read as a
    // further digit.
    store.SetString("q\"\\", "line\nbreak\ttab \x01 \xff end");
    // JSON has no notation for infinity or NaN, so both appear as null while the type still says
    // float.
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The bytes EF BF BD are U+FFFD in UTF-8, the replacement for the invalid \xff. They sit in an
    // ordinary literal because raw strings do not process escapes.
    EXPECT_EQ(DumpPreferencesJson(store, -1),
              R"({"inf":{"type":"float","value":null},)"
              R"("nan":{"type":"float","value":null},)"
              R"("q\"\\":{"type":"string","value":"line\nbreak\ttab \u0001 )"
              "\xEF\xBF\xBD"
              R"( end"}})");
}

TEST(PreferenceDumpTest, ValuesTheGameCannotReadAreShownAsStoredAndMarked) {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "prefs.sqlite";
    // Creates the file and the table the SQL below needs. The result is a temporary, so the store
    // is destroyed at the end of this statement, before the second connection opens.
    SqlitePreferenceStore::Open(path).store->SetInt("Cash", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Each row but Vibration breaks one rule of its declared type: too large for int, text, a
    // fraction, a number as string, and 1e300 against a float limit of about 3.4e38.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO prefs VALUES "
                           "('Cash', 'int', 9999999999), ('Hammer', 'int', 'abc'),"
                           "('Music', 'int', 2.5), ('PlayerName', 'string', 7),"
                           "('userLevelLTV', 'float', 1e300), ('Vibration', 'int', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto opened = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(opened.ok());
    // Continues the reason begun in each "unusable" text and ends with that string's closing
    // quote.
    const std::string instead = "; the game reads the key's default instead\"";
    EXPECT_EQ(DumpPreferencesJson(*opened.store, -1),
              R"({"Cash":{"type":"int","unusable":"9999999999 is outside the int range)" + instead +
                  R"(,"value":9999999999},)" +
                  R"("Hammer":{"type":"int","unusable":"not a whole number)" + instead +
                  R"(,"value":"abc"},)" +
                  R"("Music":{"type":"int","unusable":"not a whole number)" + instead +
                  R"(,"value":2.5},)" + R"("PlayerName":{"type":"string","unusable":"not a text)" +
                  instead + R"(,"value":7},)" + R"("Vibration":{"type":"int","value":1},)" +
                  R"("userLevelLTV":{"type":"float","unusable":"outside the float range)" +
                  instead + R"(,"value":1e+300}})");
    // Getting -1 rules out both the 1 stored earlier and 1410065407, which is what 9999999999 cut
    // down to 32 bits would give.
    EXPECT_EQ(opened.store->GetInt("Cash", -1), -1);
    EXPECT_EQ(opened.store->GetInt("Hammer", -1), -1);
    EXPECT_EQ(opened.store->GetFloat("userLevelLTV", -1.f), -1.f);
    // Entries leaves out the unreadable rows, while the dump above still lists them.
    EXPECT_EQ(opened.store->Entries(), (std::vector<PreferenceEntry>{{"Vibration", 1}}));
}

}  // namespace
}  // namespace engine
