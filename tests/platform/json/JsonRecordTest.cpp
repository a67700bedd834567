/// @file JsonRecordTest.cpp
#include "platform/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/core/Log.h"

namespace engine {
namespace {

// Used nested, in arrays and at top level. Its non-zero defaults show whether a member that was
// missing or refused kept its default or was zeroed.
struct Reward {
    std::string name = "coins";
    int amount = 10;

    // Lets the tests compare whole records, so a member changed by mistake fails a case that never
    // mentions it.
    bool operator==(const Reward&) const = default;
    // Pairs each JSON name with a member pointer. Reading and writing go by this list, so a member
    // left out of it would be neither read nor written.
    static constexpr auto Fields() {
        return std::tuple{Field("name", &Reward::name), Field("amount", &Reward::amount)};
    }
};

// Has a member for each kind of value the reader handles. The flags vector is a case of its own:
// std::vector<bool> packs its elements and gives no real bool references to read into.
struct Sample {
    int count = 7;
    float scale = 1.5f;
    double revenue = 2.25;
    bool enabled = true;
    std::string label = "default";
    Reward reward;
    // Not empty, so that a test can tell an array that replaces the default from one that is
    // appended to it.
    std::vector<int> levels{1, 2};
    std::vector<Reward> rewards;
    std::vector<std::vector<int>> grid;
    std::vector<bool> flags;

    bool operator==(const Sample&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("count", &Sample::count),     Field("scale", &Sample::scale),
                          Field("revenue", &Sample::revenue), Field("enabled", &Sample::enabled),
                          Field("label", &Sample::label),     Field("reward", &Sample::reward),
                          Field("levels", &Sample::levels),   Field("rewards", &Sample::rewards),
                          Field("grid", &Sample::grid),       Field("flags", &Sample::flags)};
    }
};

class JsonRecordTest : public ::testing::Test {
protected:
    // Many cases provoke warnings on purpose; this keeps them off the console while log_ still
    // captures them for checking.
    void SetUp() override { Log::SetConsole(false); }
    LogCapture log_;
};

struct Case {
    const char* name;
    const char* document;
    // Applied to a default Sample to build the expected record, so a case states only what differs
    // from the defaults.
    std::function<void(Sample&)> expectedChange;
    /// The member a warning must name; nullptr when nothing may be logged.
    const char* loggedPath = nullptr;
};

// Even a case with a bad member must parse as ok: a wrong type is a warning, not a failure. The
// log must hold only what the caller's case produced, so callers clear it first.
void Check(const Case& c, const LogCapture& log) {
    SCOPED_TRACE(c.name);
    JsonResult<Sample> result = ParseJson<Sample>(c.document);
    // A failed ASSERT returns from this function only, so the caller's loop goes on to the next
    // case.
    ASSERT_TRUE(result.ok()) << result.error;
    Sample expected;
    c.expectedChange(expected);
    EXPECT_EQ(result.value, expected);
    auto entries = log.Entries();
    if (c.loggedPath == nullptr) {
        // The message is evaluated only when the check fails, that is when there is an entry, so
        // front() is never called on an empty list.
        EXPECT_TRUE(entries.empty()) << entries.front().text;
    } else {
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        // The quotes are part of the search, so the whole path must match: a warning about
        // "reward.amount" does not satisfy a case that expects "reward".
        EXPECT_NE(entries[0].text.find('"' + std::string(c.loggedPath) + '"'), std::string::npos)
            << entries[0].text;
    }
}

TEST_F(JsonRecordTest, MembersOfTheRightTypeAreTakenAndMissingOnesKeepTheirDefaults) {
    // No case here names a logged path, so each must also stay silent. Conversions that lose
    // nothing count as the right type: 3.0 is taken as the int 3, and 2 as a float.
    const Case cases[] = {
        {"empty object", "{}", [](Sample&) {}},
        {"unknown members ignored", R"({"unknown": 1, "count": 4})",
         [](Sample& s) { s.count = 4; }},
        {"int", R"({"count": -3})", [](Sample& s) { s.count = -3; }},
        {"int given a whole float", R"({"count": 3.0})", [](Sample& s) { s.count = 3; }},
        {"int at its limits", R"({"count": -2147483648})",
         [](Sample& s) { s.count = std::numeric_limits<int>::min(); }},
        {"float given an int", R"({"scale": 2})", [](Sample& s) { s.scale = 2.f; }},
        {"float", R"({"scale": 0.1})", [](Sample& s) { s.scale = 0.1f; }},
        {"double", R"({"revenue": 0.000123})", [](Sample& s) { s.revenue = 0.000123; }},
        {"bool", R"({"enabled": false})", [](Sample& s) { s.enabled = false; }},
        {"empty string", R"({"label": ""})", [](Sample& s) { s.label = ""; }},
        {"escaped string", R"({"label": "a\"b\u00e9"})",
         [](Sample& s) { s.label = "a\"b\xc3\xa9"; }},
        {"nested record given in part", R"({"reward": {"amount": 50}})",
         [](Sample& s) { s.reward.amount = 50; }},
        {"array replaces the default", R"({"levels": [5, 6, 7]})",
         [](Sample& s) {
             s.levels = {5, 6, 7};
         }},
        {"empty array", R"({"levels": []})", [](Sample& s) { s.levels.clear(); }},
        {"records in an array start from their defaults", R"({"rewards": [{"name": "gems"}, {}]})",
         [](Sample& s) {
             s.rewards = {{"gems", 10}, {"coins", 10}};
         }},
        {"arrays of arrays", R"({"grid": [[1], [], [2, 3]]})",
         [](Sample& s) {
             s.grid = {{1}, {}, {2, 3}};
         }},
        {"array of bools", R"({"flags": [true, false]})",
         [](Sample& s) {
             s.flags = {true, false};
         }},
    };
    for (const Case& c : cases) {
        // Entries pile up in the shared capture, and Check counts them, so each case starts from
        // none.
        log_.Clear();
        Check(c, log_);
    }
}

TEST_F(JsonRecordTest, MemberOfTheWrongTypeKeepsItsDefaultAndALineNamesIt) {
    // An int takes only whole numbers in its range: 3.5 is refused rather than cut to 3, and
    // 2147483648 is one past the largest int. Null is a wrong type as well, not a request for the
    // default.
    const Case cases[] = {
        {"int given a string", R"({"count": "3"})", [](Sample&) {}, "count"},
        {"int given a fraction", R"({"count": 3.5})", [](Sample&) {}, "count"},
        {"int given too much", R"({"count": 2147483648})", [](Sample&) {}, "count"},
        {"int given a bool", R"({"count": true})", [](Sample&) {}, "count"},
        {"int given null", R"({"count": null})", [](Sample&) {}, "count"},
        {"float given a string", R"({"scale": "1.5"})", [](Sample&) {}, "scale"},
        {"float given too much", R"({"scale": 1e39})", [](Sample&) {}, "scale"},
        {"bool given a number", R"({"enabled": 1})", [](Sample&) {}, "enabled"},
        {"string given a number", R"({"label": 5})", [](Sample&) {}, "label"},
        {"record given a number", R"({"reward": 5})", [](Sample&) {}, "reward"},
        {"array given a string", R"({"levels": "1,2"})", [](Sample&) {}, "levels"},
        {"member of a nested record", R"({"reward": {"name": "gems", "amount": "many"}})",
         [](Sample& s) { s.reward.name = "gems"; }, "reward.amount"},
        {"bad element becomes a default one in its place", R"({"levels": [1, "x", 3]})",
         [](Sample& s) {
             // The bad element becomes 0 instead of being dropped, so the 3 after it keeps index
             // 2.
             s.levels = {1, 0, 3};
         },
         "levels[1]"},
        {"member of a record in an array", R"({"rewards": [{}, {"amount": []}]})",
         [](Sample& s) {
             // The second reward survives with its default amount of 10; only the member is
             // refused, not the record around it.
             s.rewards = {{}, {}};
         },
         "rewards[1].amount"},
        {"element of a nested array", R"({"grid": [[1], [2, "z"]]})",
         [](Sample& s) {
             s.grid = {{1}, {2, 0}};
         },
         "grid[1][1]"},
        {"the other members are still taken", R"({"count": "x", "label": "ok"})",
         [](Sample& s) { s.label = "ok"; }, "count"},
    };
    for (const Case& c : cases) {
        log_.Clear();
        Check(c, log_);
    }
}

TEST_F(JsonRecordTest, TextThatIsNotAUsableDocumentIsAFailedResultAndTheRecordIsUntouched) {
    // The first ten are not valid JSON. The last four are, but their top level is not an object,
    // which a record needs.
    const char* documents[] = {
        "",
        "   ",
        "{",
        R"({"count": })",
        "[1, 2",
        "nul",
        R"({"count": 1}})",
        "{'count': 1}",
        R"({"count": 1,})",
        "\xff\xfe",
        "[1, 2]",
        "3",
        R"("text")",
        "null",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        log_.Clear();
        JsonResult<Sample> parsed = ParseJson<Sample>(text);
        EXPECT_FALSE(parsed.ok());
        EXPECT_FALSE(parsed.error.empty());
        // Some of these texts name count before the fault, as in the one with a brace too many.
        // The value must still be all defaults, with nothing taken from the valid part.
        EXPECT_EQ(parsed.value, Sample{});

        Sample record;
        // 99 is neither the default nor a value in the documents, so it shows both a reset and a
        // partial read. Nothing may be stored until the whole text has proved usable.
        record.count = 99;
        EXPECT_FALSE(ReadJson(text, record).ok());
        EXPECT_EQ(record.count, 99);
        EXPECT_FALSE(log_.Lines().empty());
    }
}

TEST_F(JsonRecordTest, ReadingOntoARecordOverwritesOnlyTheMembersTheDocumentNames) {
    Sample local;
    local.count = 99;
    local.label = "local";
    // Members not named keep what the record held before, not their declared defaults. The array
    // is replaced as a whole: [4] leaves no trace of {1, 2}.
    ASSERT_TRUE(ReadJson(R"({"label": "remote", "levels": [4]})", local).ok());
    EXPECT_EQ(local.count, 99);
    EXPECT_EQ(local.label, "remote");
    EXPECT_EQ(local.levels, std::vector<int>{4});
}

TEST_F(JsonRecordTest, TopLevelArrayOfRecordsIsRead) {
    // The top level can be an array when the target type is one. The empty object still yields a
    // full default record.
    auto parsed = ParseJson<std::vector<Reward>>(R"([{"name": "gems", "amount": 5}, {}])");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.value, (std::vector<Reward>{{"gems", 5}, {"coins", 10}}));
}

TEST_F(JsonRecordTest, RecordIsWrittenWithEveryMemberSortedByName) {
    // Output is compact and sorted by name, whatever the order in Fields(): amount comes before
    // name here, although it is declared second.
    EXPECT_EQ(WriteJson(Reward{}).value, R"({"amount":10,"name":"coins"})");
    EXPECT_EQ(WriteJson(Sample{}).value,
              R"({"count":7,"enabled":true,"flags":[],"grid":[],"label":"default","levels":[1,2],)"
              R"("revenue":2.25,"reward":{"amount":10,"name":"coins"},"rewards":[],"scale":1.5})");
}

TEST_F(JsonRecordTest, WrittenRecordReadsBackEqual) {
    Sample original;
    original.count = std::numeric_limits<int>::max();
    original.scale = 0.1f;
    original.revenue = 1.0 / 3.0;
    original.enabled = false;
    // Covers characters that JSON must escape, including a control character with no short escape,
    // and multi-byte UTF-8.
    original.label = "quote \" backslash \\ newline \n tab \t \x01 ünï";
    original.reward = {"gems", -5};
    original.levels = {};
    original.rewards = {{"a", 1}, {"b", 2}};
    original.grid = {{1, 2}, {}, {3}};
    original.flags = {true, false, true};

    const std::string text = WriteJson(original, 2).value;
    // The float must be written as 0.1, not as the longer digits of its double value. The newline
    // in the search proves that no digits follow, and it works because scale sorts last and so has
    // no comma after it.
    EXPECT_NE(text.find("\"scale\": 0.1\n"), std::string::npos) << text;
    JsonResult<Sample> read = ParseJson<Sample>(text);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value, original);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(JsonRecordTest, ExtremeNumbersReadBackEqual) {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    using I = std::numeric_limits<int>;
    // Takes in the smallest denormals, both zeros and 16777217, which a float cannot hold and
    // rounds to 16777216. Each must come back bit for bit through decimal text.
    for (float scale : {F::max(), F::lowest(), F::min(), F::denorm_min(), -F::denorm_min(),
                        F::epsilon(), 0.f, -0.f, 16777217.f, 0.1f}) {
        for (double revenue : {D::max(), D::lowest(), D::min(), D::denorm_min(), 1.0 / 3.0}) {
            for (int count : {I::max(), I::min(), 0, -1}) {
                Sample original;
                original.scale = scale;
                original.revenue = revenue;
                original.count = count;
                original.levels = {I::min(), I::max()};
                const JsonResult<std::string> text = WriteJson(original);
                ASSERT_TRUE(text.ok()) << text.error;
                JsonResult<Sample> read = ParseJson<Sample>(text.value);
                ASSERT_TRUE(read.ok()) << read.error;
                EXPECT_EQ(read.value, original) << text.value;
                // Needed on top of the equality check because -0.f == 0.f is true, so a lost sign
                // would pass unnoticed.
                EXPECT_EQ(std::signbit(read.value.scale), std::signbit(scale)) << text.value;
            }
        }
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(JsonRecordTest, FloatsPastTheLargestFloatAreRefusedOnReading) {
    // Up to halfway to the next power of two a number still rounds to the
    // largest float; from there on it would be an infinity.
    Sample sample;
    // Just under the halfway point, so it rounds down to the largest float and is accepted without
    // a warning.
    ASSERT_TRUE(ReadJson(R"({"scale": 3.4028235677973362e38})", sample).ok());
    EXPECT_EQ(sample.scale, std::numeric_limits<float>::max());
    sample = {};
    // The halfway point itself, with the sign flipped to cover the negative side. The read as a
    // whole is still ok: the member keeps its default and one line is logged.
    ASSERT_TRUE(ReadJson(R"({"scale": -3.4028235677973366e38})", sample).ok());
    EXPECT_EQ(sample.scale, Sample{}.scale);
    EXPECT_EQ(log_.Lines().size(), 1u);
}

TEST_F(JsonRecordTest, NumbersJsonCannotHoldAreRefusedOnWriting) {
    struct Case {
        float scale;
        double revenue;
        std::string error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case spoils one member and expects the error to name it. Both signs of infinity give
    // the same wording.
    for (const Case& c : {Case{nan, 1, R"(cannot write "scale": NaN has no JSON form)"},
                          Case{1, -inf, R"(cannot write "revenue": an infinity has no JSON form)"},
                          Case{inf, 1, R"(cannot write "scale": an infinity has no JSON form)"}}) {
        Sample sample;
        sample.scale = c.scale;
        sample.revenue = c.revenue;
        const JsonResult<std::string> text = WriteJson(sample);
        EXPECT_FALSE(text.ok());
        EXPECT_EQ(text.error, c.error);
        // A failed write hands back no partial text that could be stored by mistake.
        EXPECT_TRUE(text.value.empty());
    }
    // With no member name at the top, the path is made of indices alone: the second element of the
    // second array.
    std::vector<std::vector<float>> nested{{1.f}, {2.f, nan}};
    EXPECT_EQ(WriteJson(nested).error, R"(cannot write "[1][1]": NaN has no JSON form)");
}

}  // namespace
}  // namespace engine
