/// @file AnalyticsFixture.h
/// A headless engine with the persistent services objects (facade, ByteBrew
/// helper, attribution, gameplay events, remote documents, notification),
/// an in-memory store, a fresh process state and a stand-in server folder of
/// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/ByteBrewHelper.h"
#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/AnalyticsStandIns.h"
#include "platform/sdk/ServicesClock.h"
#include "platform/sdk/StandIn.h"
#include "scenes/BootstrapScene.h"
#include "services/Corvanta.h"

namespace fixture {

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        dir = std::filesystem::temp_directory_path() /
              ("tilecairn-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "server" / "firebase");
        std::filesystem::create_directories(dir / "server" / "bytebrew");
        sdk::ServicesClock::Install(sdk::ServicesClock::Mode::EngineTime);
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
        sdk::ServicesClock::Uninstall();
        std::filesystem::remove_all(dir);
    }

    void ServeByteBrew(const std::string& key, const std::string& text) {
        std::ofstream(dir / "server" / "bytebrew" / key) << text;
    }
    void Script(const std::string& text) {
        std::ofstream(dir / "server" / "stand-ins.json") << text;
    }

    /// The engine and the persistent services objects, not yet started.
    Corvanta& Create() {
        engine_.reset();
        sdk::StandIns::SetDataFolder(dir.string());
        engine_ = std::make_unique<engine::Engine>();
        scenes::EnsurePersistentServices();
        return *Corvanta::Instance();
    }
    /// Started, and run until Firebase is ready.
    Corvanta& Ready() {
        if (!engine_) Create();
        for (int i = 0; i < 60 && !FirebaseManager::Instance()._FirebaseOkToUse; ++i) Frames(1);
        EXPECT_TRUE(FirebaseManager::Instance()._FirebaseOkToUse);
        return *Corvanta::Instance();
    }
    void Frames(int n) { engine_->StepFrames(n); }
    void Advance(double seconds) { engine_->Advance(seconds); }
    static FirebaseManager& firebase() { return FirebaseManager::Instance(); }

    /// Lines of `service` recorded since the last Mark; by default those of
    /// the two analytics services (attribution has tests of its own).
    std::vector<sdk::AnalyticsLine> Lines(std::string_view service = {}) const {
        std::vector<sdk::AnalyticsLine> out;
        for (const sdk::AnalyticsLine& line : sdk::AnalyticsLog::Recorded())
            if (line.sequence > mark_ &&
                (service.empty() ? line.service != "appsflyer" : line.service == service))
                out.push_back(line);
        return out;
    }
    std::vector<std::string> Names(std::string_view service = {}) const {
        std::vector<std::string> names;
        for (const auto& line : Lines(service)) names.push_back(line.kind + ":" + line.name);
        return names;
    }
    void Mark() {
        const auto& all = sdk::AnalyticsLog::Recorded();
        if (!all.empty()) mark_ = all.back().sequence;
    }

    engine::ScopedMemoryPrefs prefs;
    engine::LogCapture log;
    std::filesystem::path dir;

private:
    std::unique_ptr<engine::Engine> engine_;
    std::uint64_t mark_ = 0;
};

/// A parameter as the log file writes it (type and value).
inline sdk::AnalyticsParam P(std::string name, sdk::AnalyticsValue value) {
    return {std::move(name), std::move(value)};
}
inline bool SameParams(const sdk::AnalyticsParams& a, const sdk::AnalyticsParams& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace fixture
