#pragma once
// Where the game's assets are: the --assets folder when one is given, else the installed copy beside
// the binary (<prefix>/bin/pellorin reads <prefix>/share/pellorin/assets), else the assets of the
// checkout the build was made from. The installed copy comes first, so an installed game never
// picks up a checkout's half-edited files.
#include <filesystem>
#include <string>
#include <vector>

namespace pellorin {

struct AssetsLookup {
    std::filesystem::path folder;              // empty when none was found
    std::vector<std::filesystem::path> tried;  // the folders looked at, in order
    // One line for the player: which folders were looked at and how to name another.
    std::string Problem() const;
};

// binaryDir: the folder of the running program; installedRelative: the installed assets seen from
// it; buildTree: the checkout's assets (empty in a build that must not name the checkout).
AssetsLookup FindAssetsFolder(const std::string& given, const std::filesystem::path& binaryDir,
                              const std::filesystem::path& installedRelative,
                              const std::filesystem::path& buildTree);
// The same, for the running program with the folders this build was configured with.
AssetsLookup FindAssetsFolder(const std::string& given);
// Where the translated texts are: the installed catalogues beside the binary (<prefix>/bin/pellorin
// reads <prefix>/share/locale), else the ones the build made; the first folder holding `probe` (a
// catalogue's path inside it) wins. Empty when none does.
std::filesystem::path FindLocaleFolder(const std::filesystem::path& binaryDir,
                                       const std::filesystem::path& installedRelative,
                                       const std::filesystem::path& buildTree, const std::filesystem::path& probe);
// The same, for the running program with the folders this build was configured with.
std::filesystem::path FindLocaleFolder();
// The folder of the running program; empty when the system does not say.
std::filesystem::path ProgramFolder();

}  // namespace pellorin
