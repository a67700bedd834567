/// @file PreferenceDumpTest.cpp
#include "platform/prefs/PreferenceDump.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

TEST(PreferenceDumpTest, EmptyStoreIsAnEmptyObject) {
    MemoryPreferenceStore store;
    EXPECT_EQ(DumpPreferencesJson(store, -1), "{}");
}

TEST(PreferenceDumpTest, EntriesAreSortedByKeyWithTypeAndValue) {
    MemoryPreferenceStore store;
    store.SetString("PlayerName", "You");
    store.SetInt("Cash", -250);
    store.SetFloat("userLevelLTV", 0.1f);
    store.SetString("DailySpinDate", "");
    EXPECT_EQ(DumpPreferencesJson(store, -1), R"({"Cash":{"type":"int","value":-250},)"
                                              R"("DailySpinDate":{"type":"string","value":""},)"
                                              R"("PlayerName":{"type":"string","value":"You"},)"
                                              R"("userLevelLTV":{"type":"float","value":0.1}})");
}

TEST(PreferenceDumpTest, TextAndNumbersJsonCannotHoldAreEscapedOrNulled) {
    MemoryPreferenceStore store;
    store.SetString("q\"\\", "line\nbreak\ttab \x01 \xff end");
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(DumpPreferencesJson(store, -1),
              R"({"inf":{"type":"float","value":null},)"
              R"("nan":{"type":"float","value":null},)"
              R"("q\"\\":{"type":"string","value":"line\nbreak\ttab \u0001 )"
              "\xEF\xBF\xBD"
              R"( end"}})");
}

}  // namespace
}  // namespace engine
