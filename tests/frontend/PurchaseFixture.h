/// @file PurchaseFixture.h
/// The real "Game" scene with the purchaser and the store stand-in, a data
/// folder of the test's own (its stand-in server holds the store's script
/// and record), and helpers that open the level's shop, tap its buttons and
/// answer the store's purchase sheet.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "frontend/InAppPurchaser.h"
#include "frontend/ShopMainMenu.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Billing.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandIn.h"
#include "scenes/Scenes.h"
#include "support/ServerFolder.h"

namespace fixture {

class PurchaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        dir = support::FreshDataFolder("tilecairn-purchase");
        // Past the tutorial and its pointers: level 3 plays plainly.
        engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 3);
        for (const IntPrefKey& seen :
             {Preferences::kHammerPref, Preferences::kSwipePref, Preferences::kResetPref})
            Preferences::Set(seen, 1);
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(dir);
    }

    /// stand-ins.json's "store" member.
    void ScriptStore(const std::string& json) {
        std::ofstream(dir / "server" / "stand-ins.json") << "{\"store\": " << json << "}";
    }
    /// The store's record as the stand-in keeps it between runs.
    void WriteLedger(const nlohmann::json& transactions) {
        std::ofstream(dir / "server" / "store.json")
            << nlohmann::json{{"next", 100}, {"transactions", transactions}}.dump();
    }

    /// A new run (a fresh process state) opening the level; the store comes up.
    void StartGame() { StartScene(GameManager::kGameSceneName); }
    /// The same, opening the main menu.
    void StartMenu() { StartScene("MainMenu"); }
    void StartScene(std::string_view name) {
        engine_.reset();
        engine::ProcessState::ResetAll();
        sdk::StandIns::SetDataFolder(dir.string());
        engine_ = std::make_unique<engine::Engine>();
        RegisterGameScenes(engine_->scenes());
        ASSERT_TRUE(engine_->scenes().LoadSceneImmediate(name));
        Frames(3);
    }
    void Frames(int n) { engine_->StepFrames(n); }
    void Advance(double seconds) { engine_->Advance(seconds); }

    void OpenShop() {
        GameManager::instance->ShopButton();
        Frames(2);
    }
    void Tap(std::string_view widget) {
        ASSERT_EQ(engine::ui::TapWidget(widget), engine::ui::UiActionResult::Done) << widget;
        Frames(1);
    }
    engine::Button* ButtonNamed(std::string_view widget) {
        engine::GameObject* object = engine::ui::FindWidget(widget);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    /// Taps the product's button in the level's shop and "Buy" on the sheet,
    /// then lets the store answer.
    void Buy(std::string_view productButton) {
        Tap(productButton);
        ASSERT_TRUE(sdk::Billing::SheetShowing());
        Tap(sdk::kPurchaseSheetBuyName);
        Frames(3);
    }

    static int Stored(std::string_view key, int fallback = -99) {
        return engine::PlayerPrefs::GetInt(key, fallback);
    }
    static int Cash() { return Stored(Preferences::kCash.name); }
    InAppPurchaser& purchaser() { return *InAppPurchaser::instance; }
    std::string ThankYou() { return purchaser().prodTxt->text; }
    bool ThankYouShown() { return purchaser().AckDialog->activeSelf(); }
    int Granted() {
        int n = 0;
        for (const sdk::BillingLedgerEntry& e : sdk::Billing::Ledger())
            n += engine::PlayerPrefs::HasKey(InAppPurchaser::TransactionKey(e.transactionID));
        return n;
    }

    engine::ScopedMemoryPrefs prefs;
    engine::LogCapture log;
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fixture
