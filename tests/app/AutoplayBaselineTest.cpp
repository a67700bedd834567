/// @file AutoplayBaselineTest.cpp
/// The bot's 30-level reports for three seeds, played by the real executable
/// on a fresh data folder, must equal the recorded ones byte for byte: any
/// change to what a seed plays (a draw moved, an order changed, a timing
/// shifted) shows here first. Each seed is its own test, so they run side by
/// side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 30;

fs::path BaselineOf(std::uint64_t seed) {
    return fs::path(__FILE__).parent_path() / "data" / "autoplay-baseline" /
           ("seed-" + std::to_string(seed) + "-" + std::to_string(kLevels) + "-levels.json");
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// Where two reports first part, with a few lines of each around it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> want = LinesOf(expected);
    const std::vector<std::string> got = LinesOf(actual);
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    if (at == want.size() && at == got.size())
        return "the lines agree; the bytes differ (line endings or a last newline)";
    std::ostringstream out;
    out << "first difference at line " << at + 1 << " (recorded " << want.size()
        << " lines, played " << got.size() << ")\n";
    const size_t from = at >= 3 ? at - 3 : 0;
    for (size_t k = from; k < std::min(want.size(), at + 4); ++k)
        out << (k == at ? "- " : "  ") << want[k] << "\n";
    out << "  ---\n";
    for (size_t k = from; k < std::min(got.size(), at + 4); ++k)
        out << (k == at ? "+ " : "  ") << got[k] << "\n";
    return out.str();
}

class AutoplayBaselineTest : public testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tilecairn-baseline-" + std::to_string(getpid()) + "-" +
                                            std::to_string(GetParam()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_P(AutoplayBaselineTest, SameSeedPlaysTheRecordedReportByteForByte) {
    const std::uint64_t seed = GetParam();
    const std::string expected = testsupport::ReadFile(BaselineOf(seed));
    ASSERT_FALSE(expected.empty()) << "no recorded report at " << BaselineOf(seed);

    const fs::path data = dir_ / "data";
    const fs::path report = dir_ / "report.json";
    const testsupport::RunResult run = testsupport::RunTilecairn(
        "--headless --autoplay --levels " + std::to_string(kLevels) + " --seed " +
        std::to_string(seed) + " --data-dir " + data.string() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.out;

    const std::string actual = testsupport::ReadFile(report);
    EXPECT_TRUE(actual == expected)
        << "seed " << seed << " no longer plays its recorded report " << BaselineOf(seed) << ":\n"
        << FirstDifference(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayBaselineTest, testing::Values(7u, 11u, 23u),
                         [](const testing::TestParamInfo<std::uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
