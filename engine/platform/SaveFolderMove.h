#pragma once
// Earlier builds kept the saved game in $XDG_DATA_HOME/Pellorin/Pellorin/; it now lives in
// $XDG_DATA_HOME/pellorin/, and the window's state in $XDG_CONFIG_HOME/pellorin/. The first start that
// finds the former folder moves it whole (the store, its journal, the analytics, the log and whatever
// else is in it): one rename where both are on one file system, else a copy into a temporary folder
// beside the new one that is renamed into place before the former is removed, so a crash leaves the
// former folder whole and the next start moves it again. Nothing is moved while another copy of the
// game holds the former folder, nor when something in it cannot be read.
#include <filesystem>
#include <string>

namespace engine {

struct SaveFolderMove {
    enum class Outcome {
        Nothing,   // no former folder: nothing to say
        Moved,     // the former folder is now the current one
        BothKept,  // both exist: the current one is used, the former is left as it is
        Failed,    // the former folder could not be moved; nothing was changed
    };
    Outcome outcome = Outcome::Nothing;
    std::string message;  // the log line (Moved, BothKept) or the reason (Failed); empty for Nothing
};

// How the folder is moved: a rename, falling back on the copy across file systems; or always the copy.
enum class MoveMethod { RenameFirst, CopyOnly };

// The window's state file, which leaves the data folder for the configuration folder.
inline constexpr const char* kMovedConfigFile = "window.json";

// Moves `former` to `current` as above; the window's state goes on to `configFolder` unless that
// already holds one (or configFolder is empty). An empty `current` folder counts as missing.
SaveFolderMove MoveFormerSaveFolder(const std::filesystem::path& former, const std::filesystem::path& current,
                                    const std::filesystem::path& configFolder,
                                    MoveMethod method = MoveMethod::RenameFirst);

}  // namespace engine
