/*
 * Moves a whole save folder to a new place and reports the outcome as a value with a message
 * instead of throwing. Checks that can end the work early come first: whether there is anything to
 * move, whether the destination is taken, whether both locks can be had and whether every entry
 * can be read. Then the folder is renamed, or copied to a sibling folder that is renamed into
 * place. The locks stay held until the function returns, so they cover the copy and the removal of
 * the source. Moving the window's state file comes last and can only add to the message.
 */
#include "engine/platform/SaveFolderMove.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Holds an flock on a folder or file until it goes out of scope.
class HeldLock {
  public:
    HeldLock() = default;
    // A copy would hold the same descriptor, and the first destructor to run would close it and
    // drop the lock for both.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // An error text, or nothing once the lock is held. `mustExist`: a missing path is an error.
    std::optional<std::string> Take(const fs::path& path, int flags, bool mustExist) {
        // O_CLOEXEC keeps the descriptor, and with it the lock, from being inherited by a program
        // started meanwhile.
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd_ < 0) {
            // With nothing to lock, fd_ stays -1, which the destructor skips, and the caller
            // carries on as if the lock were held.
            if (errno == ENOENT && !mustExist) return std::nullopt;
            return path.string() + " cannot be read (" + std::strerror(errno) + ")";
        }
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of stalling
        // the start of the game.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return path.string() + " is in use by another running copy of the game";
            return path.string() + " cannot be locked (" + std::strerror(errno) + ")";
        }
        return std::nullopt;
    }

  private:
    int fd_ = -1;
};

// Also used on folders, with O_DIRECTORY: syncing a folder flushes its entries, so that a new or
// renamed name in it survives a crash. A read-only descriptor is enough for fsync.
bool SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Every folder and every file below `folder` can be read; else what cannot, and why.
std::optional<std::string> UnreadableEntry(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec) return it->path().string() + " cannot be read (" + ec.message() + ")";
        // Folders need no open here, because the iterator itself reports one it cannot enter
        // through ec. Symbolic links are skipped, not followed.
        if (!fs::is_regular_file(status)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return it->path().string() + " cannot be read (" + std::strerror(errno) + ")";
        ::close(fd);
    }
    if (ec) return folder.string() + " cannot be read whole (" + ec.message() + ")";
    return std::nullopt;
}

// Copies the folder `from` to `to` (which must not exist) with every file written to the disk.
std::optional<std::string> CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Passing `from` gives the new folder the same permissions. An existing `to` is not reported
    // as an error here, so the caller has to clear it first.
    fs::create_directory(to, from, ec);
    if (ec) return "cannot create " + to.string() + ": " + ec.message();
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / it->path().filename();
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        // The status is that of the link itself, so a link is recreated as a link and one pointing
        // to a folder is not descended into.
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, ec);
        } else if (fs::is_directory(status)) {
            if (auto problem = CopyTree(it->path(), target)) return problem;
        } else if (fs::is_regular_file(status)) {
            // Without a copy option, an existing target is an error and is not overwritten.
            fs::copy_file(it->path(), target, ec);
            if (!ec && !SyncPath(target, O_RDONLY))
                return "cannot write " + target.string() + " to the disk: " + std::strerror(errno);
        } else {
            return "cannot copy " + it->path().string() + ": it is neither a file nor a folder";
        }
        if (ec) return "cannot copy " + it->path().string() + ": " + ec.message();
    }
    if (ec) return "cannot read " + from.string() + ": " + ec.message();
    SyncPath(to, O_RDONLY | O_DIRECTORY);
    return std::nullopt;
}

// Moves one file, across file systems too; an error text when it stays where it was.
std::optional<std::string> MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return std::nullopt;
    if (ec != std::errc::cross_device_link) return ec.message();
    // The temporary file sits beside the target, so the final rename stays within one file system
    // and a half-copied file never bears the target's name.
    const fs::path temp = to.string() + ".moving";
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec && SyncPath(temp, O_RDONLY)) fs::rename(temp, to, ec);
    if (ec) {
        // A separate code, so that cleaning up does not overwrite the error about to be returned.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return ec.message();
    }
    fs::remove(from, ec);
    return std::nullopt;
}

// The count is only for the message: a walk that fails partway gives the number reached so far.
size_t CountFiles(const fs::path& folder) {
    size_t n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec)) ++n;
    return n;
}

}  // namespace

SaveFolderMove MoveFormerSaveFolder(const fs::path& former, const fs::path& current, const fs::path& configFolder,
                                    MoveMethod method) {
    SaveFolderMove result;
    std::error_code ec;
    if (!fs::is_directory(former, ec)) return result;
    // Two paths can lead to one folder, for instance through a symbolic link; it must not be moved
    // onto itself.
    if (fs::exists(current, ec) && fs::equivalent(former, current, ec)) return result;
    // A current folder that holds nothing yet is no saved game: the former one takes its place.
    if (fs::is_directory(current, ec) && fs::is_empty(current, ec)) fs::remove(current, ec);
    // symlink_status does not follow links, so even a dangling link at `current` counts as taken.
    if (fs::exists(fs::symlink_status(current, ec))) {
        result.outcome = SaveFolderMove::Outcome::BothKept;
        result.message = "an earlier build's save folder " + former.string() + " is left as it is: the saved game in " +
                         current.string() + " is the one in use";
        return result;
    }
    auto fail = [&](const std::string& why) {
        result.outcome = SaveFolderMove::Outcome::Failed;
        result.message = "the saved game in " + former.string() + " was not moved to " + current.string() + ": " +
                         why + "; nothing was changed";
        return result;
    };
    // The locks an earlier build takes while it runs: the folder itself and its lock file.
    HeldLock folderLock, fileLock;
    if (auto problem = folderLock.Take(former, O_RDONLY | O_DIRECTORY, true)) return fail(*problem);
    if (auto problem = fileLock.Take(former / "pellorin.lock", O_RDWR, false)) return fail(*problem);
    if (auto problem = UnreadableEntry(former)) return fail(*problem);
    // Counted now because the former path is gone after the move.
    const size_t files = CountFiles(former);

    fs::create_directories(current.parent_path(), ec);
    if (ec) return fail("cannot create " + current.parent_path().string() + ": " + ec.message());
    bool moved = false;
    if (method == MoveMethod::RenameFirst) {
        fs::rename(former, current, ec);
        if (!ec) {
            moved = true;
            SyncPath(current.parent_path(), O_RDONLY | O_DIRECTORY);
        } else if (ec != std::errc::cross_device_link) {
            return fail("cannot rename it: " + ec.message());
        }
    }
    std::string leftOver;
    if (!moved) {
        // A copy cut short by a crash is started again from the former folder, which is still whole.
        const fs::path partial = current.string() + ".partial";
        // Leftovers would make CopyTree fail on the first file that already exists.
        fs::remove_all(partial, ec);
        if (auto problem = CopyTree(former, partial)) {
            fs::remove_all(partial, ec);
            return fail(*problem);
        }
        fs::rename(partial, current, ec);
        if (ec) {
            // The text is saved first because remove_all reuses ec.
            const std::string why = ec.message();
            fs::remove_all(partial, ec);
            return fail("cannot rename the copy into place: " + why);
        }
        SyncPath(current.parent_path(), O_RDONLY | O_DIRECTORY);
        fs::remove_all(former, ec);
        // The copy is already in place, so this does not turn the outcome into Failed. If the
        // former folder remains, the next start finds both and reports BothKept.
        if (ec) leftOver = "; the former folder could not be removed (" + ec.message() + ") and may go";
    }
    // Its organisation folder goes too once nothing else is in it.
    fs::remove(former.parent_path(), ec);

    result.outcome = SaveFolderMove::Outcome::Moved;
    // One file reads "(1 file)", while 0 or 3 read "(0 files)" and "(3 files)".
    result.message = "the saved game moved from " + former.string() + " to " + current.string() + " (" +
                     std::to_string(files) + (files == 1 ? " file" : " files") + ")" + leftOver;
    // Looked up under `current`, since the file has just travelled there with the rest of the
    // folder.
    const fs::path windowFile = current / kMovedConfigFile;
    if (!configFolder.empty() && fs::is_regular_file(windowFile, ec)) {
        const fs::path target = configFolder / kMovedConfigFile;
        if (fs::exists(target, ec)) {
            result.message += "; " + windowFile.string() + " stays, as " + target.string() + " is already there";
        } else {
            fs::create_directories(configFolder, ec);
            std::optional<std::string> problem = ec ? std::optional(ec.message()) : MoveFile(windowFile, target);
            result.message += problem ? "; " + windowFile.string() + " stays, as it cannot move to " +
                                            configFolder.string() + " (" + *problem + ")"
                                      : "; the window's state went on to " + target.string();
        }
    }
    return result;
}

}  // namespace engine
