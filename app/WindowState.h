#pragma once
// What the window remembers between runs: its size and whether it filled the screen, kept in a small
// JSON file in the data folder ({"width": 540, "height": 960, "fullscreen": false}). A damaged file
// gives the defaults and a message; the command line's --window and --fullscreen win over it.
#include <SDL_keycode.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Options.h"

namespace pellorin {

struct WindowState {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// The sizes a remembered window may have, in window units (the smallest is the window's minimum).
inline constexpr int kMinWindowWidth = 90, kMinWindowHeight = 160, kMaxWindowSide = 16384;

struct WindowStateRead {
    std::optional<WindowState> state;  // set when the file was read and is sound
    std::string problem;               // why a file that exists cannot be used; empty otherwise
};

inline constexpr const char* kWindowStateFile = "window.json";

// Reads the remembered window. A missing file is no problem: nothing is remembered yet.
WindowStateRead ReadWindowState(const std::filesystem::path& file);
// Reads window.json of the data folder; a damaged one is renamed window.json.damaged, and problem
// is then the whole message for the player (the file, what is wrong, what happens instead).
WindowStateRead LoadRememberedWindow(const std::filesystem::path& dataDir);
// Writes the file through a temporary one, so a crash never leaves half a file; an error text on failure.
std::optional<std::string> WriteWindowState(const std::filesystem::path& file, const WindowState& state);
// The window a run opens: --window WxH opens a window of that size, --fullscreen fills the screen
// (keeping the remembered size for leaving it); without them the remembered window, else the defaults.
WindowState ChooseWindow(const Options& options, const std::optional<WindowState>& remembered);
// F11, or Alt with Enter, switches between the window and the full screen.
bool IsFullscreenToggleKey(SDL_Keycode key, uint16_t modifiers);

}  // namespace pellorin
