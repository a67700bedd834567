/// @file ServicesExecutableTest.cpp
/// The services layer seen from outside: the real executable headless with
/// a stand-in server folder in its data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/AppProcess.h"
#include "support/ServerFolder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;
using testsupport::RunTilecairn;

class ServicesExecutableTest : public ::testing::Test {
protected:
    void SetUp() override { dir = support::FreshDataFolder("tilecairn-services-exe"); }
    void TearDown() override { fs::remove_all(dir); }

    /// The shipped configuration, from the source tree the executable embeds.
    static nlohmann::json ShippedConfig() {
        return nlohmann::json::parse(testsupport::ReadFile(TILECAIRN_ASSETS "/AdsConfig.json"));
    }
    // A file stream does not create folders, so server/firebase must already exist, and a failed
    // open passes silently. The temporary stream closes at the end of the statement, so the text
    // is on disk before a launch.
    void ServeRemoteAdsConfig(const std::string& text) {
        std::ofstream(dir / "server" / "firebase" / "AdsConfig") << text;
    }
    // Serves the whole shipped document with one member changed, so a difference in the run comes
    // from that member. Indexing adds a missing member, so a misspelled name is served as an extra
    // one instead of failing here.
    void ServeConfigs(const char* member, bool value) {
        nlohmann::json doc = ShippedConfig();
        doc["Configs"]["Config"][member] = value;
        ServeRemoteAdsConfig(doc.dump());
    }
    RunResult RunTwoSeconds() {
        return RunTilecairn("--headless --seconds 2 --seed 5 --data-dir " + dir.string());
    }
    // Counts substrings, not whole lines. The search resumes one character after each hit, so
    // overlaps count too: "aa" occurs twice in "aaa".
    static int Count(const std::string& out, const std::string& line) {
        int n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++n;
        return n;
    }
    /// The summary's log lines after `line`.
    static std::string After(const std::string& out, const std::string& line) {
        const size_t at = out.find(line);
        // An absent line gives an empty string, in which a count of zero holds trivially, so
        // callers must check separately that the line is there.
        return at == std::string::npos ? std::string() : out.substr(at + line.size());
    }
    fs::path dir;
};

TEST_F(ServicesExecutableTest, RemoteConfigsSwitchingTheConnectionCheckOnIsStoredForTheNextLaunch) {
    ServeConfigs("SDKEnableNoInternetCheck", true);
    ASSERT_EQ(RunTwoSeconds().status, 0);
    RunResult dump = RunTilecairn("--prefs-dump --data-dir " + dir.string());
    ASSERT_EQ(dump.status, 0);
    const nlohmann::json prefs = nlohmann::json::parse(dump.out);
    // Indexing a const document with a missing key is undefined, so the key is checked before it
    // is read.
    ASSERT_TRUE(prefs.contains("EnableNoInternetCheck")) << dump.out;
    EXPECT_EQ(prefs["EnableNoInternetCheck"]["value"], 1);

    // Without a remote copy the local value (off) is stored.
    fs::remove(dir / "server" / "firebase" / "AdsConfig");
    ASSERT_EQ(RunTwoSeconds().status, 0);
    dump = RunTilecairn("--prefs-dump --data-dir " + dir.string());
    EXPECT_EQ(nlohmann::json::parse(dump.out)["EnableNoInternetCheck"]["value"], 0);
}

TEST_F(ServicesExecutableTest, RemoteConfigsSwitchingLogsOffLeaveOneDisabledLineAndThenSilence) {
    ServeConfigs("SDKEnableLogs", false);
    const RunResult run = RunTwoSeconds();
    ASSERT_EQ(run.status, 0);
    // The closing newline in the pattern pins the end of the line, and exactly one hit also makes
    // the search after it meaningful.
    EXPECT_EQ(Count(run.out, "| Corvanta: All Logs are Disabled\n"), 1) << run.out;
    EXPECT_EQ(Count(After(run.out, "Corvanta: All Logs are Disabled"), "Corvanta: "), 0) << run.out;
    // Before the fetch the local copy had them on.
    EXPECT_GT(Count(run.out, "| Corvanta: Start Method Called."), 0);
}

TEST_F(ServicesExecutableTest, AGarbageRemoteCopyLeavesTheLocalValuesAndOneLogLine) {
    // The text opens like an object and breaks at the first unquoted word, so the parser fails
    // midway, not on an empty file.
    ServeRemoteAdsConfig("{\"Default\": this is not the ads configuration at all, sorry \\");
    const RunResult run = RunTwoSeconds();
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Count(run.out, "Remote AdsConfig cannot be read"), 1) << run.out;
    // The local values are in force after the fetch.
    EXPECT_EQ(Count(run.out,
                    "FirebaseFetchData:Complete: EnableLogs:True DoubleBannerAds:True "
                    "EnableQualityControl:False adTimerInter:30"),
              1)
        << run.out;
}

TEST_F(ServicesExecutableTest, ABrokenStandInsScriptIsReportedAndTheDefaultsHold) {
    std::ofstream(dir / "server" / "stand-ins.json") << "{ not json";
    // A valid remote copy lies beside the broken script. Its True in the log shows that the fetch
    // still ran and delivered.
    ServeConfigs("SDKEnableNoInternetCheck", true);
    const RunResult run = RunTwoSeconds();
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Count(run.out, "server/stand-ins.json is not a JSON object"), 1) << run.out;
    EXPECT_EQ(Count(run.out, "EnableNoInternetCheck:True"), 1) << run.out;
}

TEST_F(ServicesExecutableTest, AScriptedDependencyFailureGoesOnWithTheLocalValues) {
    std::ofstream(dir / "server" / "stand-ins.json")
        << R"({"firebase": {"dependencies": {"outcome": "failure", "code": 3}}})";
    // This remote value would be visible if it were fetched; the missing Complete line below shows
    // that the fetch never finished.
    ServeConfigs("SDKEnableNoInternetCheck", true);
    const RunResult run = RunTwoSeconds();
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Count(run.out, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1)
        << run.out;
    EXPECT_EQ(Count(run.out, "FirebaseFetchData:Complete"), 0);
}

TEST_F(ServicesExecutableTest, NowMustBeADateAndTime) {
    // The text has the right form but names a day that does not exist. Status 2 shows that it is
    // refused and not rolled over to 2 March.
    EXPECT_EQ(
        RunTilecairn("--now 2026-02-30T10:00:00 --prefs-dump --data-dir " + dir.string()).status,
        2);
    EXPECT_EQ(RunTilecairn("--now 2026-12-24T10:00:00 --headless --seconds 0.1 --data-dir " +
                           dir.string())
                  .status,
              0);
}

}  // namespace
