/// @file DataFolderLock.cpp
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine {

// Takes the one-game-per-folder lock by opening the lock file and calling flock on it once,
// without waiting. The object owns the descriptor, and the lock lasts as long as that stays open.
// The winner writes its process id into the file, and a loser reads it from there for holder().
DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    DataFolderLock lock;
    const std::filesystem::path file = folder / kDataFolderLockFileName;
    // Opened without truncating, because the file may hold the id of a running owner. O_CLOEXEC
    // keeps a program started by exec from inheriting the descriptor and with it the lock.
    lock.fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock.fd_ < 0) {
        lock.error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return lock;
    }
    if (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the calls below may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.status_ = Status::Busy;
            std::array<char, 32> text{};
            const ssize_t n = ::pread(lock.fd_, text.data(), text.size() - 1, 0);
            long pid = 0;
            // Parsing stops at the newline, so "4711\n" gives 4711; an empty file leaves 0.
            if (n > 0) std::from_chars(text.data(), text.data() + n, pid);
            lock.holder_ = static_cast<pid_t>(pid);
        } else {
            lock.error_ = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        ::close(lock.fd_);
        lock.fd_ = -1;
        return lock;
    }
    lock.status_ = Status::Held;
    // Only for the message a second start prints; the lock itself is the flock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied only once the lock is held. If this or the write fails, only holder() in another
    // process suffers.
    if (::ftruncate(lock.fd_, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(lock.fd_, pid.data(), pid.size(), 0);
    }
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(other.fd_),
      status_(other.status_),
      holder_(other.holder_),
      error_(std::move(other.error_)) {
    // Leaves the moved-from object nothing to close, so the lock passes to the new one.
    other.fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
}

}  // namespace engine
