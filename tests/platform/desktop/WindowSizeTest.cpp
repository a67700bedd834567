/// @file WindowSizeTest.cpp
/// The size the window opens at: fitted to small screens, the player's own
/// size remembered.
#include "platform/desktop/WindowSize.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace desktop {
namespace {

TEST(WindowSizeTest, OpensAtThePreferredSizeOrTheLargestThatFitsKeepingItsShape) {
    struct Case {
        std::optional<WindowSize> remembered;
        WindowSize usable;
        WindowSize opens;
    };
    const WindowSize preferred{540, 960};
    const Case cases[] = {
        {std::nullopt, {1920, 1050}, {540, 960}},  // a full-HD screen: as it is
        {std::nullopt, {1280, 690}, {361, 642}},   // 1280 x 720 less a panel, and a title bar
        {std::nullopt, {0, 0}, {540, 960}},        // no display size known
        {WindowSize{700, 1000}, {1920, 1200}, {700, 1000}},  // the player's own, shape and all
        {WindowSize{700, 1000}, {1280, 690}, {449, 642}},    // theirs, shrunk to fit
        {WindowSize{20, 20}, {1920, 1050}, {540, 960}},      // nonsense is not kept
    };
    for (const Case& c : cases) {
        const WindowSize got = ChooseWindowSize(preferred, c.remembered, c.usable);
        EXPECT_EQ(got, c.opens) << c.usable.width << "x" << c.usable.height << " -> " << got.width
                                << "x" << got.height;
    }
}

TEST(WindowSizeTest, TheSizeChosenIsKeptInItsFile) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tilecairn-window-size-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    EXPECT_EQ(ReadWindowSize(file), std::nullopt) << "no file yet";
    ASSERT_TRUE(WriteWindowSize(file, {612, 1088}));
    EXPECT_EQ(ReadWindowSize(file), (WindowSize{612, 1088}));
    std::ofstream(file) << "wide and tall";
    EXPECT_EQ(ReadWindowSize(file), std::nullopt) << "a damaged file opens the default";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace desktop
