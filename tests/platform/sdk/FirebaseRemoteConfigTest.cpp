/// @file FirebaseRemoteConfigTest.cpp
/// The Remote Config stand-in over a server folder: values, defaults and
/// static defaults, the cache expiry, scripted failures, unsafe keys.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/time/Clock.h"
#include "platform/sdk/FirebaseRemoteConfig.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandIn.h"
#include "support/ServerFolder.h"

namespace {

namespace fs = std::filesystem;
using sdk::FetchStatus;
using sdk::FirebaseRemoteConfig;
using sdk::ValueSource;

class FirebaseRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sdk::StandIns::Reset();
        dir = support::FreshDataFolder("tilecairn-rc");
        sdk::StandIns::SetDataFolder(dir.string());
    }
    void TearDown() override {
        sdk::StandIns::Reset();
        fs::remove_all(dir);
    }
    void Serve(const std::string& key, const std::string& text) {
        std::ofstream(dir / "server" / "firebase" / key) << text;
    }
    void Script(const std::string& text) {
        std::ofstream(dir / "server" / "stand-ins.json") << text;
    }
    /// Runs frames until `done` or 10 s.
    void Until(const bool& done) {
        // done is taken by reference because a callback changes it during the loop. The 600 frames
        // make 10 s at 60 frames a second.
        for (int i = 0; i < 600 && !done; ++i) {
            engine.StepFrames(1);
            sdk::StandIns::hub().Pump();
        }
        ASSERT_TRUE(done);
    }
    /// Fetch then activate; the fetch's status, and whether activation took.
    std::pair<FetchStatus, bool> FetchAndActivate(
        std::chrono::seconds expiry = std::chrono::hours(12)) {
        FirebaseRemoteConfig& rc = FirebaseRemoteConfig::Instance();
        std::optional<FetchStatus> fetched;
        bool activated = false, done = false;
        // Activation starts whatever the fetch returned, and it alone sets done. The callbacks
        // write to this function's locals, so it has to wait for them before returning.
        rc.FetchAsync(expiry, [&](FetchStatus s) {
            fetched = s;
            rc.ActivateAsync([&](bool ok) {
                activated = ok;
                done = true;
            });
        });
        Until(done);
        return {*fetched, activated};
    }

    engine::Engine engine;
    fs::path dir;
};

TEST_F(FirebaseRemoteConfigTest, ValuesComeFromTheServerThenTheDefaultsThenTheStaticDefault) {
    FirebaseRemoteConfig& rc = FirebaseRemoteConfig::Instance();
    // The spaces and the capitals are deliberate: LongValue must still give 42 and BooleanValue
    // true.
    Serve("Level", " 42 ");
    Serve("Flag", "TRUE");
    bool set = false;
    rc.SetDefaultsAsync({{"Level", "7"}, {"Rate", "0.25"}}, [&](bool ok) { set = ok; });
    Until(set);
    // The server file already says 42, but nothing has been fetched, so the default answers.
    EXPECT_EQ(rc.GetValue("Level").LongValue(), 7);
    EXPECT_EQ(rc.GetValue("Level").source, ValueSource::Default);

    EXPECT_EQ(FetchAndActivate(), std::make_pair(FetchStatus::Success, true));
    EXPECT_EQ(rc.GetValue("Level").LongValue(), 42);
    EXPECT_EQ(rc.GetValue("Level").source, ValueSource::Remote);
    EXPECT_TRUE(rc.GetValue("Flag").BooleanValue());
    // Rate has no server file, so its default must outlast the activation of fetched values.
    EXPECT_DOUBLE_EQ(rc.GetValue("Rate").DoubleValue(), 0.25);
    const sdk::ConfigValue none = rc.GetValue("Nothing");
    EXPECT_EQ(none.source, ValueSource::Static);
    EXPECT_EQ(none.LongValue(), 0);
    EXPECT_FALSE(none.BooleanValue());
    EXPECT_EQ(none.StringValue(), "");
}

TEST_F(FirebaseRemoteConfigTest, AFetchYoungerThanTheExpiryDoesNotReadTheServerAgain) {
    engine::ManualClock clock(std::chrono::sys_days{std::chrono::year{2026} / 12 / 24});
    Serve("Value", "1");
    FetchAndActivate();
    Serve("Value", "2");
    // The cached fetch is 11 h old, under the 12 h expiry, so the server is not read and the value
    // stays 1. One more hour makes the age exactly 12 h, which already counts as expired.
    clock.Advance(std::chrono::hours(11));
    FetchAndActivate();
    EXPECT_EQ(FirebaseRemoteConfig::Instance().serverReads(), 1);
    EXPECT_EQ(FirebaseRemoteConfig::Instance().GetValue("Value").LongValue(), 1);
    clock.Advance(std::chrono::hours(1));
    FetchAndActivate();
    EXPECT_EQ(FirebaseRemoteConfig::Instance().serverReads(), 2);
    EXPECT_EQ(FirebaseRemoteConfig::Instance().GetValue("Value").LongValue(), 2);
}

TEST_F(FirebaseRemoteConfigTest, ScriptedFailuresKeepWhatWasActive) {
    Serve("Value", "1");
    FetchAndActivate();
    // Attempts are used up in order: the first activation fails and later ones succeed, while the
    // first two fetches succeed and the third fails with code 2, seen below as Cancelled.
    Script(R"({"firebase": {"activate": {"attempts": [{"outcome": "failure"}]},
                            "fetch": {"attempts": [{}, {}, {"outcome": "failure", "code": 2}]}}})");
    sdk::ServerFolder::Forget();
    // Drops the active value 1, so the failed activation that follows leaves no value at all and
    // the source is Static.
    FirebaseRemoteConfig::Instance().Reset();
    Serve("Value", "2");
    EXPECT_EQ(FetchAndActivate(), std::make_pair(FetchStatus::Success, false));
    EXPECT_EQ(FirebaseRemoteConfig::Instance().GetValue("Value").source, ValueSource::Static);
    // An expiry of zero forces a new fetch; with the default 12 h the recent one would be reused.
    EXPECT_EQ(FetchAndActivate(std::chrono::seconds(0)),
              std::make_pair(FetchStatus::Success, true));
    EXPECT_EQ(FirebaseRemoteConfig::Instance().GetValue("Value").LongValue(), 2);
    Serve("Value", "3");
    EXPECT_EQ(FetchAndActivate(std::chrono::seconds(0)).first, FetchStatus::Cancelled);
    EXPECT_EQ(FirebaseRemoteConfig::Instance().GetValue("Value").LongValue(), 2);
}

TEST_F(FirebaseRemoteConfigTest, KeysThatWouldLeaveTheFolderAreRefused) {
    engine::LogCapture log;
    // The file really exists one level above the firebase folder, so an empty result shows that
    // the key was refused, not that the file was missing.
    std::ofstream(dir / "server" / "secret") << "outside";
    EXPECT_FALSE(sdk::ServerFolder::ReadValue(sdk::RemoteService::Firebase, "../secret"));
    EXPECT_TRUE(log.Contains("Stand-ins: refused the remote key \"../secret\""));
    for (const char* key : {"", ".hidden", "a/b", "a\\b", "..", "x y"})
        EXPECT_FALSE(sdk::ServerFolder::IsSafeKey(key)) << key;
    // A dot is refused at the start of a key but allowed further in, as in level-data.v2.
    for (const char* key : {"AdsConfig", "LTVjson_Android", "level-data.v2"})
        EXPECT_TRUE(sdk::ServerFolder::IsSafeKey(key)) << key;
    // An acceptable key without a file also gives no value.
    EXPECT_FALSE(sdk::ServerFolder::ReadValue(sdk::RemoteService::ByteBrew, "Missing"));
}

}  // namespace
