#pragma once
// Watches a folder tree for files that were written, replaced or removed (Linux inotify), and hands
// the changes out when asked. Never blocks and never starts a thread: the frame loop polls it.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
  public:
    // Watches `root` and every folder below it (folders made later too). On failure Ok() is false and
    // Error() says why; Poll() then reports nothing.
    explicit FileWatcher(std::filesystem::path root);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    bool Ok() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Root() const { return root_; }

    // The files (paths relative to the root, sorted, each once) that changed since the last call.
    // A file saved by writing a new copy and renaming it over the old one counts as changed.
    std::vector<std::filesystem::path> Poll();

  private:
    void AddTree(const std::filesystem::path& folder);

    std::filesystem::path root_;
    std::string error_;
    int fd_ = -1;
    std::map<int, std::filesystem::path> folders_;  // watch descriptor → folder relative to the root
};

}  // namespace engine
