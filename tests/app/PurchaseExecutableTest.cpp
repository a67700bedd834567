/// @file PurchaseExecutableTest.cpp
/// A purchase seen from outside: the real executable, headless, opens the
/// menu's shop and buys a cash pack through the store's sheet (scripted to
/// press "Buy" itself); the store, the analytics log and the store's record
/// tell what happened. Then the same purchase killed with SIGKILL at random
/// moments between the sheet and the confirmation, and started again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MenuTapPoints.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunTilecairn;

// Plays a purchase through the real executable and checks that the cash, the store's record and
// the analytics log agree. Folder prepares a data folder with saved progress, store settings and a
// tap script, and Args builds the command line that uses them. After a run, Dump and Ledger read
// back what the game and the store each kept. The kill test first measures one run with Timeline,
// then stops later runs at random moments inside that window and starts them again.
constexpr int kStartCash = 500;

class PurchaseExecutableTest : public ::testing::Test {
protected:
    // The tap points are looked up once and shared by all tests of the suite through the static
    // points_.
    static void SetUpTestSuite() { points_ = testsupport::FindMenuTapPoints(); }

    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        base = fs::temp_directory_path() /
               ("tilecairn-purchase-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    /// A player on level 3 with some cash, a store that presses "Buy" half
    /// a second after its sheet opens and answers half a second later, and
    /// a script that opens the shop and taps the pack.
    fs::path Folder(const std::string& name, const std::string& store) {
        const fs::path dir = base / name;
        fs::create_directories(dir / "server");
        {
            // The inner scope closes the database before the game, another process, opens the same
            // file.
            auto opened = engine::SqlitePreferenceStore::Open(dir / "prefs.sqlite");
            EXPECT_TRUE(opened.ok()) << opened.message;
            opened.store->SetInt("_clevel", 3);
            opened.store->SetInt("Cash", kStartCash);
        }
        // The temporary stream is closed at the end of this statement, so the file is complete.
        // The store argument is pasted in as it is and must be valid JSON.
        std::ofstream(dir / "server" / "stand-ins.json") << "{\"store\": " << store << "}";
        std::ofstream script(dir / "buy.txt");
        // Writes a press and a release 0.05 s apart: tap(1.5, p) gives a down line at 1.5 and an
        // up line at 1.55. The script file is closed when Folder returns, before a game is started
        // on it.
        const auto tap = [&](double at, engine::Vector2 p) {
            script << at << " down " << p.x << " " << p.y << "\n"
                   << at + 0.05 << " up " << p.x << " " << p.y << "\n";
        };
        tap(1.5, points_.shop);
        // The pack can only be hit once the shop is open, hence the 1.5 s between the two taps.
        tap(3.0, points_.coins1000);
        return dir;
    }
    static std::string Args(const fs::path& dir, double seconds) {
        // Start splits this string at white space without a shell, so the folder's path must not
        // contain spaces.
        return "--headless --start-scene MainMenu --seed 3 --seconds " + std::to_string(seconds) +
               " --input-script " + (dir / "buy.txt").string() + " --data-dir " + dir.string();
    }
    static nlohmann::json Dump(const fs::path& dir) {
        const testsupport::RunResult dump =
            testsupport::RunCommand(std::string(TILECAIRN_EXE) + " --prefs-dump --data-dir " +
                                    dir.string() + " 2>/dev/null");
        EXPECT_EQ(dump.status, 0);
        return nlohmann::json::parse(dump.out, nullptr, false);
    }
    static int IntOf(const nlohmann::json& dump, const char* key) {
        // A key that was not stored counts as 0, so a lost value fails the comparison rather than
        // throwing.
        return dump.contains(key) ? dump[key]["value"].get<int>() : 0;
    }
    /// The store's record of purchases.
    static nlohmann::json Ledger(const fs::path& dir) {
        const std::string text = ReadFile(dir / "server" / "store.json");
        // Empty text counts as no purchase, which is a valid outcome when the game is killed
        // early. Text that does not parse is a failure, but still returns an empty array so that
        // the caller can go on.
        if (text.empty()) return nlohmann::json::array();
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << "the store's record is damaged: " << text;
        return doc.is_discarded() ? nlohmann::json::array() : doc["transactions"];
    }

    static inline testsupport::MenuTapPoints points_;
    fs::path base;
};

constexpr const char* kAutoBuy = R"({"purchase": {"sheet": "buy", "sheetAfter": 0.5,
                                                  "latency": 0.5}})";

TEST_F(PurchaseExecutableTest, ACashPackBoughtInTheMenuIsStoredConfirmedAndReported) {
    const fs::path dir = Folder("buy", kAutoBuy);
    // The pack is tapped at 3.0 s; 0.5 s for the sheet and 0.5 s of latency bring the answer to
    // about 4 s, which leaves the rest of the 8 s for granting and confirming.
    const testsupport::RunResult run = RunTilecairn(Args(dir, 8));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Store: purchase sheet for tilecairn.coins1000"), std::string::npos)
        << run.out;

    const nlohmann::json dump = Dump(dir);
    EXPECT_EQ(IntOf(dump, "Cash"), kStartCash + 1000);
    EXPECT_EQ(IntOf(dump, "OneInappPurchased"), 1);
    const nlohmann::json ledger = Ledger(dir);
    // An assertion, because ledger[0] is read next.
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0]["state"], "consumed");
    // The key is built from the id in the store's record, which ties the game's own mark to this
    // very transaction.
    EXPECT_EQ(IntOf(dump, ("IAPTransaction" + ledger[0]["id"].get<std::string>()).c_str()), 1);

    bool firebase = false, bytebrew = false, purchase = false;
    std::istringstream lines(ReadFile(dir / "analytics.jsonl"));
    for (std::string text; std::getline(lines, text);) {
        // The log holds one JSON object per line. Parsing may throw here, so a malformed line
        // fails the test.
        const nlohmann::json line = nlohmann::json::parse(text);
        const std::string service = line["service"], kind = line["kind"], name = line["name"];
        if (service == "firebase" && name == "InAppPurchased") {
            firebase = true;
            for (const nlohmann::json& p : line["params"]) {
                if (p[0] == "Price") {
                    // The price has to be logged as a floating-point number, not as text.
                    EXPECT_TRUE(p[1].is_number_float()) << text;
                    EXPECT_DOUBLE_EQ(p[1].get<double>(), 0.99);
                }
                if (p[0] == "Placeholder") {
                    EXPECT_EQ(p[1], "Shop");
                }
            }
        }
        if (service == "bytebrew" && kind == "custom" && name == "InAppPurchased") bytebrew = true;
        // ByteBrew gets two events for one purchase: the custom one above and this one of its own
        // kind.
        if (service == "bytebrew" && kind == "purchase") purchase = true;
    }
    EXPECT_TRUE(firebase) << "Firebase's InAppPurchased";
    EXPECT_TRUE(bytebrew) << "ByteBrew's InAppPurchased";
    EXPECT_TRUE(purchase) << "ByteBrew's purchase event";
}

pid_t Start(const std::string& args) {
    // The game replaces the child directly, with no shell between, so the returned pid is the
    // game's and SIGKILL hits the game itself.
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        std::vector<std::string> words;
        std::istringstream in(args);
        for (std::string w; in >> w;) words.push_back(w);
        // The pointers are taken after words is complete, since a growing vector would move its
        // strings.
        std::vector<char*> argv{const_cast<char*>(TILECAIRN_EXE)};
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(TILECAIRN_EXE, argv.data());
        // Reached only if execv fails. _exit ends the child at once; returning would let a second
        // copy of the test program run on.
        _exit(127);
    }
    return pid;
}

using Clock = std::chrono::steady_clock;

/// Seconds after the start at which the store recorded the purchase and at
/// which it heard the confirmation, from a run left alone.
std::pair<double, double> Timeline(const fs::path& dir, const std::string& args) {
    const auto start = Clock::now();
    const pid_t child = Start(args);
    double paid = -1, confirmed = -1;
    const fs::path record = dir / "server" / "store.json";
    // Polls until the confirmation or for 60 s. A time that was never seen stays -1, which the
    // caller's assertions catch.
    while (confirmed < 0 && Clock::now() - start < std::chrono::seconds(60)) {
        const std::string text = ReadFile(record);
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        // Any content in the record counts as paid. One read may show both states, so the two
        // times can be equal.
        if (paid < 0 && !text.empty()) paid = now;
        if (text.find("consumed") != std::string::npos) confirmed = now;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int status = 0;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return {paid, confirmed};
}

TEST_F(PurchaseExecutableTest, APurchaseKilledBetweenTheSheetAndTheConfirmationIsGrantedOnce) {
    const fs::path calibration = Folder("calibration", kAutoBuy);
    const auto [paid, confirmed] = Timeline(calibration, Args(calibration, 30));
    ASSERT_GT(paid, 0) << "the purchase was never paid";
    ASSERT_GE(confirmed, paid) << "the purchase was never confirmed";
    // From a little before "Buy" (the sheet is up) to just past the confirmation.
    const double from = std::max(0.0, paid - 0.03), to = confirmed + 0.005;

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Shown with each failure, so the same kill times can be drawn again.
    SCOPED_TRACE("kill timing seed " + std::to_string(seed));
    for (int round = 0; round < 5; ++round) {
        const fs::path dir = Folder("round" + std::to_string(round), kAutoBuy);
        // With paid at 3.60 s and confirmed at 4.10 s, for example, the kill falls between 3.57 s
        // and 4.105 s.
        const double at = std::uniform_real_distribution<double>(from, to)(random);
        const pid_t child = Start(Args(dir, 30));
        std::this_thread::sleep_for(std::chrono::duration<double>(at));
        kill(child, SIGKILL);
        int status = 0;
        // The killed game must be gone before the next one starts on the same folder.
        waitpid(child, &status, 0);
        // Started again, with nothing to tap: the store delivers what it
        // still holds unconfirmed.
        fs::remove(dir / "buy.txt");
        // Args still names buy.txt, so the file has to exist, holding only a comment line.
        std::ofstream(dir / "buy.txt") << "# nothing\n";
        ASSERT_EQ(RunTilecairn(Args(dir, 2)).status, 0) << "round " << round;

        const nlohmann::json dump = Dump(dir);
        ASSERT_TRUE(dump.is_object()) << "round " << round;
        const nlohmann::json ledger = Ledger(dir);
        // The record is empty when the kill came before the payment.
        ASSERT_LE(ledger.size(), 1u);
        // The store's record decides what is right: no entry means 500, one entry means 1500. 2500
        // would be a double grant, and 500 with an entry a lost one.
        EXPECT_EQ(IntOf(dump, "Cash"), kStartCash + 1000 * static_cast<int>(ledger.size()))
            << "round " << round << ", killed at " << at << " s";
        // Even a purchase cut off before its confirmation must have been confirmed by the second
        // run.
        for (const nlohmann::json& t : ledger) EXPECT_EQ(t["state"], "consumed");
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << "a store was found damaged: " << entry.path();
    }
}

}  // namespace
