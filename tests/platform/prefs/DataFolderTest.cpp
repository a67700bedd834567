/// @file DataFolderTest.cpp
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Checks how a data folder is chosen and then made ready for use. ChooseDataFolder gets a table of
// override, XDG and home values and must answer with a path or with nothing. LocateDataFolder then
// works on real paths inside a TempFolder, where a missing folder has to appear and a path taken
// by a file has to give a failed result and a log line.
struct FolderCase {
    const char* name;
    const char* overrideDir;
    // Null stands for an unset variable and "" for one set to nothing; both fall through to home.
    const char* xdgDataHome;
    const char* home;
    // std::nullopt means that no folder can be chosen, which is an answer of its own and not an
    // empty path.
    std::optional<fs::path> expected;
};

TEST(DataFolderTest, ChoosesOverrideThenXdgDataHomeThenHome) {
    const FolderCase cases[] = {
        {"override wins", "/srv/run1", "/xdg", "/home/ann", fs::path("/srv/run1")},
        {"relative override taken as given", "run1", "/xdg", "/home/ann", fs::path("run1")},
        {"xdg data home", "", "/xdg", "/home/ann", fs::path("/xdg/tilecairn")},
        {"empty xdg falls back to home", "", "", "/home/ann",
         fs::path("/home/ann/.local/share/tilecairn")},
        {"relative xdg is ignored", "", "data", "/home/ann",
         fs::path("/home/ann/.local/share/tilecairn")},
        {"unset xdg falls back to home", "", nullptr, "/home/ann",
         fs::path("/home/ann/.local/share/tilecairn")},
        {"nothing to go by", "", nullptr, "", std::nullopt},
    };
    for (const FolderCase& c : cases) {
        // The row's name is printed on a mismatch, and EXPECT lets the remaining rows run after
        // one fails.
        EXPECT_EQ(ChooseDataFolder(c.overrideDir, c.xdgDataHome, c.home), c.expected) << c.name;
    }
}

TEST(DataFolderTest, MissingFolderIsCreatedWithItsParents) {
    testing::TempFolder temp;
    fs::path wanted = temp / "a" / "b" / "tilecairn";
    DataFolderResult result = LocateDataFolder(wanted.string());
    // ASSERT stops here on failure, since the checks below make sense only with a located path.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(PreferenceFilePath(result.path), wanted / "prefs.sqlite");
}

TEST(DataFolderTest, FileInThePlaceOfTheFolderIsALoggedFailure) {
    Log::SetConsole(false);
    LogCapture log;
    testing::TempFolder temp;
    testing::WriteFile(temp / "taken", "a file");
    DataFolderResult result = LocateDataFolder((temp / "taken").string());
    EXPECT_FALSE(result.ok());
    // The content is compared to show that the file in the way was neither replaced nor emptied.
    EXPECT_EQ(testing::ReadFile(temp / "taken"), "a file");
    EXPECT_TRUE(log.ContainsFragment((temp / "taken").string()));
}

}  // namespace
}  // namespace engine
