/// @file OutputFile.cpp
#include "platform/engine/core/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Failure(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(path, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return Failure(path, error);
        }
        done += static_cast<size_t>(n);
    }
    // A file system that accepted the bytes into its cache may still refuse
    // them on the way to the disk; fsync and close say so. Devices and pipes
    // cannot be synced (EINVAL, EROFS), which is no failure of the data.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        ::close(fd);
        return Failure(path, error);
    }
    if (::close(fd) != 0 && errno != EINTR) return Failure(path, errno);
    return {};
}

}  // namespace engine
