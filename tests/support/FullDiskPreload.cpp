/// @file FullDiskPreload.cpp
/// A full disk for the real executable, preloaded into it by the tests:
/// writes that grow a regular file inside $TILECAIRN_TEST_FULL_DIR draw on
/// $TILECAIRN_TEST_FREE_BYTES bytes of free space and then fail with ENOSPC,
/// the way a file system without space fails them. Writes over bytes a file
/// already has succeed, as they do on a real disk. Every other file, and
/// every process without those variables, is left alone.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const char* dir = std::getenv("TILECAIRN_TEST_FULL_DIR");
        return dir ? std::string(dir) + "/" : std::string();
    }();
    return folder;
}

std::atomic<long long>& FreeBytes() {
    static std::atomic<long long> bytes = [] {
        const char* text = std::getenv("TILECAIRN_TEST_FREE_BYTES");
        return text ? std::atoll(text) : -1LL;
    }();
    return bytes;
}

bool Watched(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    return std::string(path, static_cast<size_t>(n)).starts_with(Folder());
}

/// True (errno ENOSPC) when writing `count` bytes at `offset` (-1: the file
/// position) would need more space than is left.
bool OutOfSpace(int fd, size_t count, off_t offset) {
    if (Folder().empty() || FreeBytes() < 0 || !Watched(fd)) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const off_t at = offset >= 0 ? offset : ::lseek(fd, 0, SEEK_CUR);
    const long long growth = static_cast<long long>(at) + static_cast<long long>(count) -
                             static_cast<long long>(info.st_size);
    if (growth <= 0) return false;
    if (growth > FreeBytes()) {
        errno = ENOSPC;
        return true;
    }
    FreeBytes() -= growth;
    return false;
}

template <class Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (OutOfSpace(fd, count, -1)) return -1;
    return real(fd, data, count);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (OutOfSpace(fd, count, offset)) return -1;
    return real(fd, data, count, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (OutOfSpace(fd, count, static_cast<off_t>(offset))) return -1;
    return real(fd, data, count, offset);
}

}  // extern "C"
