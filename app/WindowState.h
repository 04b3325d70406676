#pragma once
// What the window remembers between runs: its size, its place on the desktop and whether it filled the
// screen, kept in a small JSON file in the data folder ({"width": 540, "height": 960, "x": 400, "y": 60,
// "fullscreen": false}). A damaged file gives the defaults and a message; the command line's --window
// and --fullscreen win over it. Where the window opens is chosen against the displays' usable areas,
// so a window remembered on a screen that has since gone or shrunk comes back whole on one that is there.
#include <SDL_keycode.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace pellorin {

// A point on the desktop, in window units (the top-left corner of the window's inside).
struct WindowPosition {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPosition&) const = default;
};

struct WindowState {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // Where the window was when it closed; nothing: never placed (the first window is centred).
    std::optional<WindowPosition> position;
    bool operator==(const WindowState&) const = default;
};

// A rectangle on the desktop in window units: a display's usable area (without panels and docks) or
// the window's inside.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const DesktopRect&) const = default;
};

// The window's decorations that the window manager adds around its inside (the title bar on top).
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The share of a display's usable height the first window takes.
inline constexpr double kFirstWindowShare = 0.9;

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
// Where the window opens and how large, given the usable areas of the displays (the first is the
// primary one; none known: the wanted size at the desktop's origin). The window always ends up whole
// inside one display's usable area, decorations included, at the portrait shape of its size:
// - nothing remembered and no --window: 9:16, about 90 % of the primary display's usable height,
//   centred on it;
// - a size without a place (--window, or an older file): that size, centred on the primary display;
// - a remembered place: on the display it overlaps most (none: the primary one), moved in from the
//   edges as little as needed.
// A window larger than the usable area is shrunk to fit it, keeping its shape.
DesktopRect PlaceWindow(const WindowState& wanted, bool firstWindow, const std::vector<DesktopRect>& displays,
                        const WindowBorders& borders = {});
// F11, or Alt with Enter, switches between the window and the full screen.
bool IsFullscreenToggleKey(SDL_Keycode key, uint16_t modifiers);

}  // namespace pellorin
