/// @file DriverMemoryTest.cpp
#include "platform/desktop/DriverMemory.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks how memory held by a software GL driver's compiler library is given back: which library
// files count, on which frames a release is due, and that the compiler still works once its code
// has been released. The first two tests need no driver, while the last loads a real LLVM library
// found on the machine and skips itself when there is none or it will not load.
TEST(DriverMemoryTest, OnlyTheCompilersLibraryCounts) {
    struct Case {
        const char* path;
        bool compiler;
    };
    // The match is on the file name, not the whole path: a libGL inside a folder called libLLVM-15
    // does not count, nor does an empty path.
    for (const Case& c :
         {Case{"/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", true}, Case{"libLLVM.so.18.1", true},
          Case{"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", false},
          Case{"/opt/libLLVM-15/lib/libGL.so.1", false}, Case{"", false}})
        EXPECT_EQ(desktop::IsCompilerLibrary(c.path), c.compiler) << c.path;
}

TEST(DriverMemoryTest, ReleasesAfterTheFirstFramesOfEverySceneAndNowAndThen) {
    desktop::MemoryReleaseSchedule schedule;
    const auto releases = [&](int frames) {
        int n = 0;
        // AfterFrame's result is added up as 0 or 1, so n is the number of frames that asked for a
        // release.
        for (int i = 0; i < frames; ++i) n += schedule.AfterFrame();
        return n;
    };
    EXPECT_EQ(releases(desktop::MemoryReleaseSchedule::kFramesAfterLoad),
              desktop::MemoryReleaseSchedule::kFramesAfterLoad);
    // Once the opening run is over, one frame short of a full period gives nothing and the next
    // frame gives one release.
    EXPECT_EQ(releases(desktop::MemoryReleaseSchedule::kPeriodFrames - 1), 0);
    EXPECT_EQ(releases(1), 1);
    EXPECT_EQ(releases(100), 0);
    schedule.SceneLoaded();
    // A new scene starts the opening run again; the ten extra frames show that it also ends again.
    EXPECT_EQ(releases(desktop::MemoryReleaseSchedule::kFramesAfterLoad + 10),
              desktop::MemoryReleaseSchedule::kFramesAfterLoad);
}

/// The compiler library a software GL driver loads, when this machine has one.
std::string CompilerLibrary() {
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
        // With an error code passed in, a missing folder gives an empty range instead of an
        // exception, and the search moves on to the next one.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            const std::string name = entry.path().filename().string();
            if (desktop::IsCompilerLibrary(name) && name.find(".so") != std::string::npos)
                return entry.path().string();
        }
    }
    return {};
}

TEST(DriverMemoryTest, TheCompilerStillRunsAfterItsCodeWasReleased) {
    const std::string path = CompilerLibrary();
    if (path.empty()) GTEST_SKIP() << "no LLVM library on this machine";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) GTEST_SKIP() << dlerror();
    using Create = void* (*)();
    using Dispose = void (*)(void*);
    auto create = reinterpret_cast<Create>(dlsym(library, "LLVMContextCreate"));
    auto dispose = reinterpret_cast<Dispose>(dlsym(library, "LLVMContextDispose"));
    ASSERT_TRUE(create && dispose);
    // Runs the compiler once first, so that some of its code is in memory and the release has
    // something to count.
    dispose(create());
    EXPECT_GT(desktop::ReleaseCompilerCode(), 0u);
    // Its code comes back from the file as it runs.
    for (int i = 0; i < 3; ++i) {
        void* context = create();
        EXPECT_NE(context, nullptr);
        dispose(context);
        desktop::ReleaseCompilerCode();
    }
    desktop::ReleaseFreeHeap();
    // Left loaded: the library's own exit handlers run at process end.
}

}  // namespace
