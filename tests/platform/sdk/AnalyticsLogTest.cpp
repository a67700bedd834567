/// @file AnalyticsLogTest.cpp
/// The analytics log file: one object a line with typed parameters in call
/// order, appended across launches, a foreign file moved aside.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/time/Clock.h"
#include "platform/sdk/AnalyticsLog.h"

namespace {

namespace fs = std::filesystem;

// Checks AnalyticsLog both through the file it writes and through its formatter alone. The log is
// reached through static calls, so the fixture resets process state before and after each test and
// gives each one its own folder; tests call Open on that folder, Write, and read the file back as
// text. The formatter is compared with lines built by nlohmann::json. The checks work on text
// rather than parsed JSON because member order, repeated parameters and the spelling of numbers
// all count.
class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("tilecairn-analytics-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since Open appends to an
        // existing log.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A test may end with the log still open, so state is reset before the folder goes.
        engine::ProcessState::ResetAll();
        fs::remove_all(dir);
    }
    std::string File() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::stringstream text;
        // An empty file and a missing one both give an empty string here.
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
};

TEST_F(AnalyticsLogTest, ParametersKeepTheirOrderDuplicatesAndTypes) {
    // The line's time is read off the clock: held still, it is 0.0 however
    // slowly the machine runs.
    const engine::ManualClock clock(engine::Clock::TimePoint{});
    sdk::AnalyticsLog::Open(dir);
    // Parameters are written as an array of pairs, not an object, so the second LevelNo survives
    // and call order holds. JSON has no NaN, so that value becomes null.
    sdk::AnalyticsLog::Write("firebase", "event", "AdPaid",
                             {{"LevelNo", 3LL},
                              {"value", 0.0025},
                              {"LevelNo", 3LL},
                              {"Title", std::string("Cash \"Pack\"")},
                              {"bad", std::nan("")}});
    // The log has not been closed yet, so Write must already have handed the line to the file.
    EXPECT_EQ(File(),
              "{\"t\":0.0,\"service\":\"firebase\",\"kind\":\"event\",\"name\":\"AdPaid\","
              "\"params\":[[\"LevelNo\",3],[\"value\",0.0025],[\"LevelNo\",3],"
              "[\"Title\",\"Cash \\\"Pack\\\"\"],[\"bad\",null]]}\n");
    ASSERT_EQ(sdk::AnalyticsLog::Recorded().size(), 1u);
    EXPECT_EQ(sdk::AnalyticsLog::Recorded()[0].Param("value"), "0.0025");
}

/// A line written wholly through the JSON library: the form the file has
/// always had, which the line writer must keep to the byte.
std::string LibraryFormattedLine(const sdk::AnalyticsLine& line) {
    nlohmann::json params = nlohmann::json::array();
    for (const sdk::AnalyticsParam& p : line.params) {
        nlohmann::json value;
        if (const auto* i = std::get_if<long long>(&p.value))
            value = *i;
        else if (const auto* d = std::get_if<double>(&p.value))
            value = std::isfinite(*d) ? nlohmann::json(*d) : nlohmann::json(nullptr);
        else
            value = std::get<std::string>(p.value);
        // params is an array, so the two-element list is appended as one [name, value] pair. On a
        // JSON object the same call would insert a member instead.
        params.push_back({p.name, value});
    }
    // The outer object is joined by hand because nlohmann::json sorts object keys by name. Time is
    // rounded to milliseconds: 12.3456789 becomes 12346 / 1000, or 12.346. The replace handler
    // swaps invalid UTF-8 in parameters for U+FFFD, while the plain dump() calls on service, kind
    // and name throw on it.
    return "{\"t\":" + nlohmann::json(std::round(line.t * 1000) / 1000).dump() +
           ",\"service\":" + nlohmann::json(line.service).dump() +
           ",\"kind\":" + nlohmann::json(line.kind).dump() +
           ",\"name\":" + nlohmann::json(line.name).dump() +
           ",\"params\":" + params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
           "}";
}

TEST(AnalyticsLineFormat, MatchesTheJsonLibraryByteForByte) {
    const double inf = std::numeric_limits<double>::infinity();
    // These are values where number writers tend to differ: the sign of minus zero, the .0 on
    // whole doubles, the step to exponent form, 0.1 + 0.2 with its 17 digits, the smallest and
    // largest doubles, and both ends of long long. NaN and infinity must come out as null.
    const sdk::AnalyticsParams numbers = {{"zero", 0.0},
                                          {"minusZero", -0.0},
                                          {"whole", 37.0},
                                          {"small", 1e-5},
                                          {"edge", 0.0001},
                                          {"big", 1e15},
                                          {"bigger", 1e16},
                                          {"sum", 0.1 + 0.2},
                                          {"neg", -2.5},
                                          {"nan", std::nan("")},
                                          {"inf", -inf},
                                          {"min", 5e-324},
                                          {"max", 1.7976931348623157e308},
                                          {"i", 0LL},
                                          {"iMin", LLONG_MIN},
                                          {"iMax", LLONG_MAX},
                                          {"iNeg", -42LL}};
    // Covers quotes, backslashes, control bytes with and without a short escape, and 0x7f, which
    // JSON lets through unescaped. Broken UTF-8 appears in a value and in a parameter name, and
    // both must be replaced rather than refused.
    const sdk::AnalyticsParams texts = {{"plain", std::string("Cash Pack ~ {x}/[y]")},
                                        {"quote", std::string("say \"hi\" \\ there")},
                                        {"controls", std::string("a\tb\nc\rd\be\ff\x01g\x1fh\x7f")},
                                        {"utf8", std::string("caf\xc3\xa9 \xe2\x82\xac")},
                                        {"broken", std::string("bad \xff\xfe byte \xc3")},
                                        {"empty", std::string()},
                                        {"na\"me\n\xff", 1LL}};
    auto line = [](double t, std::string service, std::string kind, std::string name,
                   sdk::AnalyticsParams params) {
        sdk::AnalyticsLine made;
        made.t = t;
        made.service = std::move(service);
        made.kind = std::move(kind);
        made.name = std::move(name);
        made.params = std::move(params);
        return made;
    };
    // The times test the rounding as well: -0.0004 rounds to minus zero and keeps its sign, and
    // infinity is written as null.
    const sdk::AnalyticsLine lines[] = {
        line(0.0, "bytebrew", "custom", "level_start", {}),
        line(12.3456789, "firebase", "event", "Ad\"Paid\"", numbers),
        line(1e7 + 0.0005, "appsflyer", "caf\xc3\xa9", "tab\there", texts),
        line(-0.0004, "", "", "", {{"", std::string("")}}),
        line(inf, "firebase", "event", "x", {{"t", 1e-7}}),
    };
    for (const sdk::AnalyticsLine& each : lines)
        EXPECT_EQ(sdk::AnalyticsLog::Format(each), LibraryFormattedLine(each)) << each.name;

    // A service, kind or name that is not UTF-8 is refused as the library refuses it.
    const sdk::AnalyticsLine bad = line(1.0,
                                        "fire\xff"
                                        "base",
                                        "event", "x", {});
    EXPECT_THROW(sdk::AnalyticsLog::Format(bad), nlohmann::json::exception);
}

// Two rounds of Open, Write and Close act as two launches; both lines must be in the file
// afterwards.
TEST_F(AnalyticsLogTest, AFileOfOursIsAppendedToAndAForeignOneMovedAside) {
    sdk::AnalyticsLog::Open(dir);
    sdk::AnalyticsLog::Write("bytebrew", "custom", "One", {});
    sdk::AnalyticsLog::Close();
    sdk::AnalyticsLog::Open(dir);
    sdk::AnalyticsLog::Write("bytebrew", "custom", "Two", {});
    sdk::AnalyticsLog::Close();
    EXPECT_NE(File().find("\"One\""), std::string::npos);
    EXPECT_NE(File().find("\"Two\""), std::string::npos);
    EXPECT_TRUE(sdk::AnalyticsLog::movedAside().empty());

    // The samples are a complete JSON line with another service name, a line cut off before its
    // closing brace and newline, and text that is not JSON.
    for (const char* foreign :
         {"{\"t\":1,\"service\":\"x\"}\n", "{\"t\":1,\"service\":\"bytebrew\"", "garbage\n"}) {
        SCOPED_TRACE(foreign);
        // The temporary stream is destroyed at the end of the statement, so the text is on disk
        // before Open looks at it.
        std::ofstream(dir / "analytics.jsonl", std::ios::trunc) << foreign;
        // A new capture each time round, so a message from an earlier sample cannot satisfy the
        // check.
        engine::LogCapture log;
        sdk::AnalyticsLog::Open(dir);
        EXPECT_FALSE(sdk::AnalyticsLog::movedAside().empty());
        EXPECT_TRUE(log.ContainsFragment("is not an analytics log; moved aside"));
        EXPECT_EQ(File(), "");
        std::ifstream kept(sdk::AnalyticsLog::movedAside());
        std::stringstream text;
        text << kept.rdbuf();
        EXPECT_EQ(text.str(), foreign) << "kept as evidence, never deleted";
        sdk::AnalyticsLog::Close();
    }
}

}  // namespace
