/// @file DriverMemory.cpp
#include "platform/desktop/DriverMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace desktop {

// Keeps the process small between shader compiles by dropping the compiler's code pages and the
// heap's free pages. ReleaseCompilerCode walks the process's own memory map and puts each
// executable mapping's path to this test, which looks at the file name alone, so a directory
// called libLLVM does not match. The schedule only answers when to release; its caller does the
// releasing.
bool IsCompilerLibrary(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return file.starts_with("libLLVM");
}

std::size_t ReleaseCompilerCode() {
    std::ifstream maps("/proc/self/maps");
    std::size_t released = 0;
    std::string line;
    while (std::getline(maps, line)) {
        // "start-end perms offset dev inode path"
        unsigned long long start = 0, end = 0;
        char perms[5] = {};
        int pathAt = 0;
        // %n stores the offset of the path but does not count as a conversion, hence the test for
        // 3. pathAt stays 0 if the line ends too early.
        if (std::sscanf(line.c_str(), "%llx-%llx %4s %*s %*s %*s %n", &start, &end, perms,
                        &pathAt) < 3 ||
            pathAt <= 0)
            continue;
        // Only code: a library's relocated data is written at load time and
        // would be lost.
        if (std::strcmp(perms, "r-xp") != 0 ||
            !IsCompilerLibrary(std::string_view(line).substr(static_cast<std::size_t>(pathAt))))
            continue;
        void* at = reinterpret_cast<void*>(static_cast<std::uintptr_t>(start));
        const auto length = static_cast<std::size_t>(end - start);
        if (::madvise(at, length, MADV_DONTNEED) == 0) released += length;
    }
    return released;
}

void ReleaseFreeHeap() {
    ::malloc_trim(0);
}

// After a load the first 4 calls return true. Each also resets sinceLast_, so the next 599 return
// false and the 600th is true again.
bool MemoryReleaseSchedule::AfterFrame() {
    ++sinceLast_;
    if (pending_ > 0)
        --pending_;
    else if (sinceLast_ < kPeriodFrames)
        return false;
    sinceLast_ = 0;
    return true;
}

}  // namespace desktop
