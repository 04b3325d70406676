#pragma once
// The per-user folders of the XDG base directory rules: saved games under $XDG_DATA_HOME, settings of
// this machine (such as the window) under $XDG_CONFIG_HOME. A variable that is unset, empty or not an
// absolute path counts as unset, and the folder is then the one below $HOME the rules name.
#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>; empty when neither variable gives a place.
std::filesystem::path UserDataFolder(const std::string& app);
// $XDG_CONFIG_HOME/<app>, else ~/.config/<app>; empty when neither variable gives a place.
std::filesystem::path UserConfigFolder(const std::string& app);

}  // namespace engine
