/// @file DataFolderLock.h
/// One running game per data folder: an advisory lock held for the life of
/// the process, so two games never write over each other's progress.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The lock file inside the data folder; it holds the owner's process id.
inline constexpr std::string_view kDataFolderLockFileName = "tilecairn.lock";

/// An exclusive lock on `<folder>/tilecairn.lock` (flock), taken without
/// waiting. The kernel lets go of it when the process ends in any way, a
/// kill included, so a stale lock file never keeps a game out.
class DataFolderLock {
public:
    enum class Status {
        Held,    ///< this process holds the lock until the object is destroyed
        Busy,    ///< another process holds it (see holder())
        Failed,  ///< the lock file could not be opened (see error())
    };

    /// Tries once to take the lock of `folder`, which must exist.
    [[nodiscard]] static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    Status status() const { return status_; }
    bool held() const { return status_ == Status::Held; }
    /// The process that holds the lock when Busy, as it wrote itself into
    /// the file; 0 when it could not be read.
    pid_t holder() const { return holder_; }
    const std::string& error() const { return error_; }

private:
    DataFolderLock() = default;
    int fd_ = -1;
    Status status_ = Status::Failed;
    pid_t holder_ = 0;
    std::string error_;
};

}  // namespace engine
