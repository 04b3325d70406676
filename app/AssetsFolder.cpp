/*
 * Finds the folders of assets and translations by trying candidates in order: the installed place
 * relative to the program's folder, then the build tree. The short overloads fill in the program's
 * folder and the built-in paths, then call the full ones, which take every path as an argument.
 */
#include "app/AssetsFolder.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/ui/Translation.h"

namespace pellorin {

// Empty once a folder was found; otherwise one line listing each path tried, as in "(looked in /a,
// /b)".
std::string AssetsLookup::Problem() const {
    if (!folder.empty()) return {};
    std::string text = "the game's assets were not found (looked in";
    for (size_t i = 0; i < tried.size(); ++i) text += (i ? ", " : " ") + tried[i].string();
    return text + "); name the folder with --assets DIR";
}

AssetsLookup FindAssetsFolder(const std::string& given, const std::filesystem::path& binaryDir,
                              const std::filesystem::path& installedRelative,
                              const std::filesystem::path& buildTree) {
    AssetsLookup lookup;
    std::vector<std::filesystem::path> candidates;
    // A given folder is the only candidate, so a wrong one is reported instead of being replaced
    // by a default.
    if (!given.empty()) {
        candidates.push_back(given);
    } else {
        // Folds ".." by text alone, without reading the disk: /opt/bin/ with ../share becomes
        // /opt/share.
        if (!binaryDir.empty()) candidates.push_back((binaryDir / installedRelative).lexically_normal());
        if (!buildTree.empty()) candidates.push_back(buildTree);
    }
    for (const auto& c : candidates) {
        lookup.tried.push_back(c);
        // With an error code the test doesn't throw; a candidate that cannot be examined counts as
        // absent.
        std::error_code ec;
        if (std::filesystem::is_directory(c, ec)) {
            lookup.folder = c;
            break;
        }
    }
    return lookup;
}

AssetsLookup FindAssetsFolder(const std::string& given) {
    return FindAssetsFolder(given, ProgramFolder(), PELLORIN_INSTALLED_ASSETS, PELLORIN_CHECKOUT_ASSETS);
}

std::filesystem::path FindLocaleFolder(const std::filesystem::path& binaryDir,
                                       const std::filesystem::path& installedRelative,
                                       const std::filesystem::path& buildTree, const std::filesystem::path& probe) {
    std::vector<std::filesystem::path> candidates;
    if (!binaryDir.empty()) candidates.push_back((binaryDir / installedRelative).lexically_normal());
    if (!buildTree.empty()) candidates.push_back(buildTree);
    for (const auto& c : candidates) {
        std::error_code ec;
        // The folder must hold the probe file; an existing folder without it is passed over.
        if (std::filesystem::is_regular_file(c / probe, ec)) return c;
    }
    return {};
}

std::filesystem::path FindLocaleFolder() {
    return FindLocaleFolder(ProgramFolder(), PELLORIN_INSTALLED_LOCALE, PELLORIN_CHECKOUT_LOCALE,
                            std::filesystem::path("en") / "LC_MESSAGES" / (std::string(engine::kTextDomain) + ".mo"));
}

std::filesystem::path ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    // SDL allocated the string, so it is freed once the path has copied it.
    SDL_free(base);
    return dir;
}

}  // namespace pellorin
