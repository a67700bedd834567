/// @file AnalyticsLogTest.cpp
/// The analytics log file: one object a line with typed parameters in call
/// order, appended across launches, a foreign file moved aside.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/time/Clock.h"
#include "platform/sdk/AnalyticsLog.h"

namespace {

namespace fs = std::filesystem;

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        dir = fs::temp_directory_path() /
              ("tilecairn-analytics-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        fs::remove_all(dir);
    }
    std::string File() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::stringstream text;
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
    sdk::AnalyticsLog::Write("firebase", "event", "AdPaid",
                             {{"LevelNo", 3LL},
                              {"value", 0.0025},
                              {"LevelNo", 3LL},
                              {"Title", std::string("Cash \"Pack\"")},
                              {"bad", std::nan("")}});
    EXPECT_EQ(File(),
              "{\"t\":0.0,\"service\":\"firebase\",\"kind\":\"event\",\"name\":\"AdPaid\","
              "\"params\":[[\"LevelNo\",3],[\"value\",0.0025],[\"LevelNo\",3],"
              "[\"Title\",\"Cash \\\"Pack\\\"\"],[\"bad\",null]]}\n");
    ASSERT_EQ(sdk::AnalyticsLog::Recorded().size(), 1u);
    EXPECT_EQ(sdk::AnalyticsLog::Recorded()[0].Param("value"), "0.0025");
}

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

    for (const char* foreign :
         {"{\"t\":1,\"service\":\"x\"}\n", "{\"t\":1,\"service\":\"bytebrew\"", "garbage\n"}) {
        SCOPED_TRACE(foreign);
        std::ofstream(dir / "analytics.jsonl", std::ios::trunc) << foreign;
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
