#pragma once
// The data folder: where the preferences store, the analytics records and the log file live. Opening
// it takes an exclusive lock that is held until the DataFolder is destroyed (normally the whole run),
// so a second copy of the game on the same folder is refused instead of writing next to the first.
// The lock that counts is held on the folder itself, so deleting the pellorin.lock file beside the
// store cannot hand the folder to a second copy; the file is locked too, for earlier builds that only
// know it, and names the process that holds it. The store file is locked as well, on the file its
// path reaches, so two folders that share it through a link or a mount cannot be played at once.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// The folder cannot be used. The application reports the message and exits with status 3.
class DataFolderError : public std::runtime_error {
  public:
    enum class Reason {
        Unusable,  // cannot be created, is not a folder, cannot be written, or the lock cannot be taken
        InUse,     // another running copy holds the lock
    };
    DataFolderError(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}
    Reason GetReason() const { return reason_; }

  private:
    Reason reason_;
};

class DataFolder {
  public:
    static constexpr const char* kLockFileName = "pellorin.lock";

    // The name of the game's folders below the user's XDG folders.
    static constexpr const char* kFolderName = "pellorin";

    // The user's folder for saved games: $XDG_DATA_HOME/pellorin, else ~/.local/share/pellorin (made
    // by Open). Throws DataFolderError when neither variable names a place.
    static std::filesystem::path DefaultPath();
    // Where earlier builds kept it ($XDG_DATA_HOME/Pellorin/Pellorin, the layout of SDL's per-user
    // folder); empty when no place is named.
    static std::filesystem::path FormerDefaultPath();

    // Opens `dir` (created with its parents if missing) or, when `dir` is empty, the default folder, and
    // takes its lock. Throws DataFolderError.
    static DataFolder Open(const std::filesystem::path& dir = {});

    DataFolder(DataFolder&& other) noexcept;
    DataFolder& operator=(DataFolder&& other) noexcept;
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder();

    const std::filesystem::path& Path() const { return path_; }
    // A file inside the folder, e.g. File("prefs.sqlite3").
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

  private:
    DataFolder(std::filesystem::path path, int folderFd, int lockFd, int storeFd)
        : path_(std::move(path)), folderFd_(folderFd), lockFd_(lockFd), storeFd_(storeFd) {}
    void Release();
    std::filesystem::path path_;
    int folderFd_ = -1;  // the folder itself, flock'ed
    int lockFd_ = -1;    // pellorin.lock, flock'ed
    int storeFd_ = -1;   // the file the store's path reaches, flock'ed (-1 when it cannot be opened)
};

}  // namespace engine
