#include "engine/prefs/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/UserFolders.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

std::filesystem::path DataFolder::DefaultPath() {
    std::filesystem::path path = UserDataFolder(kFolderName);
    if (path.empty())
        throw DataFolderError(DataFolderError::Reason::Unusable,
                              "cannot find the default data folder: neither XDG_DATA_HOME nor HOME names an "
                              "absolute path; name one with --data-dir DIR");
    return path;
}

std::filesystem::path DataFolder::FormerDefaultPath() {
    const std::filesystem::path organisation = UserDataFolder("Pellorin");
    return organisation.empty() ? organisation : organisation / "Pellorin";
}

DataFolder DataFolder::Open(const std::filesystem::path& dir) {
    using Reason = DataFolderError::Reason;
    std::filesystem::path path = dir.empty() ? DefaultPath() : dir;
    std::error_code ec;
    // A link to nowhere would otherwise read as "File exists" from the folder's creation.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) &&
        !std::filesystem::exists(path, ec)) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        throw DataFolderError(Reason::Unusable, "data folder " + path.string() +
                                                    " is a symbolic link to a missing place (" + target.string() +
                                                    ")");
    }
    std::filesystem::create_directories(path, ec);
    if (ec)
        throw DataFolderError(Reason::Unusable,
                              "data folder " + path.string() + " cannot be created: " + ec.message());
    if (!std::filesystem::is_directory(path, ec))
        throw DataFolderError(Reason::Unusable, "data folder " + path.string() + " is not a folder");
    auto absolute = std::filesystem::absolute(path, ec);
    if (!ec) path = absolute;

    auto inUse = [&] {
        return DataFolderError(Reason::InUse,
                               "data folder " + path.string() + " is in use by another running copy of the game");
    };
    // flock locks belong to the open file, so even a second Open in this process is refused, and the
    // kernel drops the lock when the process dies, however it dies. Close-on-exec: a child process must
    // not keep the folder locked after the game is gone.
    auto lock = [&](int fd, const std::string& what) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw inUse();
        throw DataFolderError(Reason::Unusable,
                              "data folder " + path.string() + " cannot be locked (" + what + "): " + std::strerror(err));
    };
    // The folder first: no file in it can be deleted to get past this one.
    int folderFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        throw DataFolderError(Reason::Unusable,
                              "data folder " + path.string() + " cannot be opened: " + std::strerror(errno));
    lock(folderFd, "the folder");

    std::filesystem::path lockFile = path / kLockFileName;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        ::close(folderFd);
        throw DataFolderError(Reason::Unusable, "data folder " + path.string() +
                                                    " cannot be used: cannot open its lock file " +
                                                    lockFile.string() + ": " + std::strerror(err));
    }
    try {
        lock(fd, lockFile.string());
    } catch (...) {
        ::close(folderFd);
        throw;
    }
    // The store itself, through whatever links and mounts lead to it: two folders whose store is one
    // file (a symbolic link, a bind mount) are one folder. The lock is on the file the path reaches,
    // so it is keyed on its device and inode. Where the file cannot be opened the store's own opening
    // reports why. This descriptor is kept open until the folder is released, after the store is
    // closed: closing it earlier would drop SQLite's own record locks on the file.
    int storeFd = ::open((path / PrefsStore::kFileName).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (storeFd >= 0) {
        try {
            lock(storeFd, "its store " + (path / PrefsStore::kFileName).string());
        } catch (const DataFolderError& e) {
            ::close(fd);
            ::close(folderFd);
            if (e.GetReason() != Reason::InUse) throw;
            std::error_code linkEc;
            const std::filesystem::path real = std::filesystem::canonical(path / PrefsStore::kFileName, linkEc);
            throw DataFolderError(Reason::InUse, "data folder " + path.string() + ": its store " +
                                                     (linkEc ? std::string() : real.string() + " ") +
                                                     "is in use by another running copy of the game");
        }
    }
    // Record who holds it, for a person looking at the folder; the locks themselves are what counts.
    if (::ftruncate(fd, 0) == 0) {
        std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] auto written = ::write(fd, pid.data(), pid.size());
    }
    return DataFolder(path, folderFd, fd, storeFd);
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : path_(std::move(other.path_)), folderFd_(other.folderFd_), lockFd_(other.lockFd_), storeFd_(other.storeFd_) {
    other.folderFd_ = -1;
    other.lockFd_ = -1;
    other.storeFd_ = -1;
}

DataFolder& DataFolder::operator=(DataFolder&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        folderFd_ = other.folderFd_;
        lockFd_ = other.lockFd_;
        storeFd_ = other.storeFd_;
        other.folderFd_ = -1;
        other.lockFd_ = -1;
        other.storeFd_ = -1;
    }
    return *this;
}

void DataFolder::Release() {
    // Closing the descriptors releases the locks; the lock file stays (removing it would race a new owner).
    if (storeFd_ >= 0) ::close(storeFd_);
    if (lockFd_ >= 0) ::close(lockFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    storeFd_ = lockFd_ = folderFd_ = -1;
}

DataFolder::~DataFolder() {
    Release();
}

}  // namespace engine
