/*
 * Builds a per-user folder path from an environment variable or from HOME, purely as text: nothing
 * is created or looked up on disk.
 */
#include "engine/core/UserFolders.h"

#include <cstdlib>

namespace engine {

namespace {

std::filesystem::path XdgFolder(const char* variable, const char* belowHome, const std::string& app) {
    // An unset variable comes back as a null pointer, so it is tested before its first character
    // is read.
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / belowHome / app;
    return {};
}

}  // namespace

std::filesystem::path UserDataFolder(const std::string& app) {
    return XdgFolder("XDG_DATA_HOME", ".local/share", app);
}

std::filesystem::path UserConfigFolder(const std::string& app) {
    return XdgFolder("XDG_CONFIG_HOME", ".config", app);
}

}  // namespace engine
