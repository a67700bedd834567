/// @file ServicesFixture.h
/// A headless engine with the services layer's objects and nothing else: an
/// in-memory store, a fresh process state, a stand-in server folder of the
/// test's own and a local ads configuration the test may change.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/StandIn.h"
#include "scenes/ServicesScene.h"
#include "services/Corvanta.h"
#include "services/PlaceholderReader.h"
#include "support/ServerFolder.h"
#include "support/Services.h"

namespace fixture {

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        dir = support::FreshDataFolder("tilecairn-services");
        sdk::StandIns::SetDataFolder(dir.string());
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        std::filesystem::remove_all(dir);
    }

    /// A remote value on the stand-in server.
    void Serve(const std::string& key, const std::string& text) {
        std::ofstream(dir / "server" / "firebase" / key) << text;
    }
    void ServeAdsConfig(const std::function<void(nlohmann::json&)>& change) {
        Serve("AdsConfig", support::AdsConfigWith(change));
    }
    void Script(const std::string& text) {
        std::ofstream(dir / "server" / "stand-ins.json") << text;
    }

    /// The engine and the facade's objects, created but not yet started.
    Corvanta& Create() {
        engine_.reset();  // the end of a run: the process state starts over
        sdk::StandIns::SetDataFolder(dir.string());
        engine_ = std::make_unique<engine::Engine>();
        facade_ = scenes::BuildServicesObjects();
        return *facade_;
    }
    /// Created and started: the configuration read, the gates open, the
    /// Firebase initialisation asked for (it runs on the next frame).
    Corvanta& Start() {
        Create();
        Frames(1);
        return *facade_;
    }
    /// Started (unless it already was), and run until the remote fetch has
    /// been applied.
    Corvanta& Settled() {
        if (!engine_) Start();
        for (int i = 0; i < 120 && !log.Contains("Corvanta: Setting LAST at Fetch Complete."); ++i)
            Frames(1);
        EXPECT_TRUE(log.Contains("Corvanta: Setting LAST at Fetch Complete."));
        return *facade_;
    }
    void Frames(int n) { engine_->StepFrames(n); }
    void Advance(double seconds) { engine_->Advance(seconds); }
    engine::Engine& engine() { return *engine_; }

    /// The layer's lines ("Corvanta: " cut off) since the last Clear.
    std::vector<std::string> LayerLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.rfind(Corvanta::kLogPrefix, 0) == 0)
                lines.push_back(line.substr(Corvanta::kLogPrefix.size()));
        return lines;
    }
    std::string LastLayerLine() const {
        const auto lines = LayerLines();
        return lines.empty() ? std::string() : lines.back();
    }

    engine::ScopedMemoryPrefs prefs;
    engine::LogCapture log;
    std::filesystem::path dir;

private:
    std::unique_ptr<engine::Engine> engine_;
    Corvanta* facade_ = nullptr;
};

}  // namespace fixture
