/// @file ServerFolder.h
/// A fresh data folder of the test's own with an empty stand-in server in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

/// `<tmp>/<prefix>-<pid>-<test name>`, emptied, with `server/firebase/` made.
inline std::filesystem::path FreshDataFolder(std::string_view prefix) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "server" / "firebase");
    return dir;
}

}  // namespace support
