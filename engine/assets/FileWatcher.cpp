/*
 * Keeps one inotify watch per folder, since inotify does not descend into subfolders, and maps
 * each watch descriptor back to a folder relative to the root. The constructor opens the
 * descriptor and registers the tree through AddTree; Poll drains the queued events into relative
 * paths and calls AddTree again when a folder appears. A negative fd_ marks the failed state.
 */
#include "engine/assets/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace engine {

namespace {
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;
}  // namespace

FileWatcher::FileWatcher(std::filesystem::path root) : root_(std::move(root)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("cannot watch files: ") + std::strerror(errno);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(root_, ec)) {
        error_ = "cannot watch " + root_.string() + ": not a folder";
        close(fd_);
        fd_ = -1;
        return;
    }
    AddTree({});
    // Not even the root could be watched; AddTree has already set error_.
    if (folders_.empty()) {
        close(fd_);
        fd_ = -1;
    }
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) close(fd_);
}

// An empty path stands for the root. A folder that cannot be watched is skipped with everything
// below it, while its siblings are still tried.
void FileWatcher::AddTree(const std::filesystem::path& folder) {
    const std::filesystem::path full = folder.empty() ? root_ : root_ / folder;
    const int wd = inotify_add_watch(fd_, full.c_str(), kFileEvents | kFolderEvents | IN_ONLYDIR);
    if (wd < 0) {
        error_ = "cannot watch " + full.string() + ": " + std::strerror(errno);
        return;
    }
    folders_[wd] = folder;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(full, ec))
        if (entry.is_directory(ec)) AddTree(folder / entry.path().filename());
}

std::vector<std::filesystem::path> FileWatcher::Poll() {
    std::set<std::filesystem::path> changed;
    if (fd_ < 0) return {};
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more for now
        // Records vary in length: a fixed header, then ev->len bytes of padded name. The cursor
        // must move by both.
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + ev->len);
            auto folder = folders_.find(ev->wd);
            if (folder == folders_.end() || ev->len == 0) continue;
            const std::filesystem::path rel = folder->second / ev->name;
            if (ev->mask & IN_ISDIR) {
                if (ev->mask & kFolderEvents) AddTree(rel);
                continue;
            }
            if (ev->mask & kFileEvents) changed.insert(rel);
        }
    }
    return {changed.begin(), changed.end()};
}

}  // namespace engine
