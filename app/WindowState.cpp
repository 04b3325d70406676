/*
 * Keeps the window's size, place and fullscreen state between runs and works out where a window
 * goes. LoadRememberedWindow reads and checks the JSON file through ReadWindowState and moves a
 * damaged one aside; WriteWindowState replaces the file by way of a temporary one. ChooseWindow
 * lets the command-line options override the remembered state, and PlaceWindow fits the wanted
 * window into one of the displays, borders included. Sizes and positions are those of the window's
 * content; the borders are added or taken off where needed.
 */
#include "app/WindowState.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/Json.h"

namespace pellorin {

namespace {
// Returns the complaint, or nothing when the side is good; out is written only in the good case.
// The lower limit differs for width and height, the upper one is shared.
std::optional<std::string> CheckSide(const engine::Json& j, const char* name, int min, int& out) {
    if (!j.contains(name)) return std::string("\"") + name + "\" is missing";
    const engine::Json& v = j[name];
    if (!v.is_number_integer())
        return std::string("\"") + name + "\" must be a whole number of pixels, got " + v.dump();
    // Read as 64 bits so that the range is checked before the value is narrowed to int.
    const int64_t n = v.get<int64_t>();
    if (n < min || n > kMaxWindowSide)
        return std::string("\"") + name + "\" must be between " + std::to_string(min) + " and " +
               std::to_string(kMaxWindowSide) + ", got " + std::to_string(n);
    out = int(n);
    return std::nullopt;
}

// The desktop's coordinates run this far either way (several displays side by side).
constexpr int64_t kMaxDesktopCoordinate = 65535;

// Works like CheckSide but allows negative values, which a display left of or above the main one
// has: -1920 passes, 70000 is refused.
std::optional<std::string> CheckCoordinate(const engine::Json& v, const char* name, int& out) {
    if (!v.is_number_integer())
        return std::string("\"") + name + "\" must be a whole number of pixels, got " + v.dump();
    const int64_t n = v.get<int64_t>();
    if (n < -kMaxDesktopCoordinate || n > kMaxDesktopCoordinate)
        return std::string("\"") + name + "\" must be between " + std::to_string(-kMaxDesktopCoordinate) + " and " +
               std::to_string(kMaxDesktopCoordinate) + ", got " + std::to_string(n);
    out = int(n);
    return std::nullopt;
}

// The shared area in 64 bits, 0 when the rectangles are apart or only touch. For 100 x 100 squares
// at (0, 0) and (50, 60) it is 50 * 40 = 2000. Both sides are tested because two negative ones
// would multiply to a positive area.
int64_t OverlapArea(const DesktopRect& a, const DesktopRect& b) {
    const int64_t w = std::min<int64_t>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int64_t h = std::min<int64_t>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

// The result has three forms: neither state nor problem when the file does not exist, a problem
// when it is refused, a state when it passes every check.
WindowStateRead ReadWindowState(const std::filesystem::path& file) {
    WindowStateRead result;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return result;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file gets past this test and is refused
    // below as not JSON.
    if (!in) {
        result.problem = "cannot be read";
        return result;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    engine::Json j = engine::Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        result.problem = "is not JSON";
        return result;
    }
    if (!j.is_object()) {
        result.problem = "must hold an object with \"width\", \"height\" and \"fullscreen\"";
        return result;
    }
    WindowState s;
    if (auto bad = CheckSide(j, "width", kMinWindowWidth, s.width)) {
        result.problem = *bad;
        return result;
    }
    if (auto bad = CheckSide(j, "height", kMinWindowHeight, s.height)) {
        result.problem = *bad;
        return result;
    }
    if (j.contains("fullscreen")) {
        if (!j["fullscreen"].is_boolean()) {
            result.problem = "\"fullscreen\" must be true or false, got " + j["fullscreen"].dump();
            return result;
        }
        s.fullscreen = j["fullscreen"].get<bool>();
    }
    // The place comes as a pair; files of earlier versions have none, and the window is centred.
    if (j.contains("x") && j.contains("y")) {
        // With only one of x and y in the file, the place is ignored. When both are there and one
        // is bad, the whole file is refused, its size included.
        WindowPosition p;
        for (auto [name, out] : {std::pair{"x", &p.x}, std::pair{"y", &p.y}})
            if (auto bad = CheckCoordinate(j[name], name, *out)) {
                result.problem = *bad;
                return result;
            }
        s.position = p;
    }
    result.state = s;
    return result;
}

// ReadWindowState words its problem as the end of a sentence ("is not JSON"), which is completed
// here with the file's name.
WindowStateRead LoadRememberedWindow(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kWindowStateFile;
    WindowStateRead read = ReadWindowState(file);
    if (read.problem.empty()) return read;
    // Kept aside for a look; the window writes a fresh file when it closes.
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    // A failed rename does not stop the start; the message then leaves out the part about the kept
    // file. An older .damaged file is replaced.
    std::filesystem::rename(file, aside, ec);
    read.problem = "the window settings " + file.string() + " " + read.problem +
                   "; the window opens at its default size" +
                   (ec ? std::string() : " (the damaged file is kept as " + aside.filename().string() + ")");
    return read;
}

// Returns nothing on success, otherwise the reason. The new text goes to a neighbouring file
// first, so a failed write leaves the previous state file whole.
std::optional<std::string> WriteWindowState(const std::filesystem::path& file, const WindowState& state) {
    engine::Json j;
    j["width"] = state.width;
    j["height"] = state.height;
    if (state.position) {
        j["x"] = state.position->x;
        j["y"] = state.position->y;
    }
    j["fullscreen"] = state.fullscreen;
    std::filesystem::path temp = file;
    temp += ".new";
    {
        // The inner block closes the stream before the rename. The flush brings write errors out
        // while they can still be reported.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        out.flush();
        if (!out) return "cannot write " + temp.string();
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) return "cannot replace " + file.string() + ": " + ec.message();
    return std::nullopt;
}

WindowState ChooseWindow(const Options& options, const std::optional<WindowState>& remembered) {
    WindowState s = remembered.value_or(WindowState{options.windowWidth, options.windowHeight, false, std::nullopt});
    if (options.windowGiven) {
        s.width = options.windowWidth;
        s.height = options.windowHeight;
        s.fullscreen = false;
        s.position.reset();  // a size asked for opens centred
    }
    // Comes last so that it wins over the reset above: a given size alone opens a window, a given
    // size together with the fullscreen option opens fullscreen.
    if (options.fullscreen) s.fullscreen = true;
    return s;
}

DesktopRect PlaceWindow(const WindowState& wanted, bool firstWindow, const std::vector<DesktopRect>& displays,
                        const WindowBorders& borders) {
    const WindowPosition at = wanted.position.value_or(WindowPosition{});
    // With no display known there is nothing to fit into, so the wanted size is returned
    // unchanged, even for a first window.
    if (displays.empty()) return {at.x, at.y, wanted.width, wanted.height};
    // The display the window was on: the one it overlaps most, decorations included.
    size_t chosen = 0;
    // Stays false for a first window, for one without a remembered place, and for one whose
    // display is gone; these are centred on the first display in the list.
    bool onADisplay = false;
    if (wanted.position && !firstWindow) {
        const DesktopRect frame{at.x - borders.left, at.y - borders.top, wanted.width + borders.left + borders.right,
                                wanted.height + borders.top + borders.bottom};
        int64_t best = 0;
        for (size_t i = 0; i < displays.size(); ++i)
            if (const int64_t area = OverlapArea(frame, displays[i]); area > best) {
                best = area;
                chosen = i;
            }
        onADisplay = best > 0;
    }
    const DesktopRect& area = displays[chosen];
    const int roomW = std::max(1, area.w - borders.left - borders.right);
    const int roomH = std::max(1, area.h - borders.top - borders.bottom);
    double w = wanted.width, h = wanted.height;
    if (firstWindow) {
        // Portrait, as tall as most of the display allows.
        h = std::floor(kFirstWindowShare * area.h);
        // Width follows from height at 9:16, so a height of 900 gives 506.25, rounded further
        // down. If that is too wide for the display, the width is set first and the height derived
        // from it.
        w = h * 9.0 / 16.0;
        if (w > kFirstWindowShare * area.w) {
            w = std::floor(kFirstWindowShare * area.w);
            h = w * 16.0 / 9.0;
        }
    }
    // Too large for the room left by the decorations: shrunk, keeping the shape.
    if (w > roomW || h > roomH) {
        // The tighter side decides for both: 1200 x 2000 in a room of 1920 x 1000 gives min(1.6,
        // 0.5) = 0.5, so 600 x 1000.
        const double scale = std::min(roomW / w, roomH / h);
        w *= scale;
        h *= scale;
    }
    DesktopRect r;
    r.w = std::clamp(int(std::lround(w)), 1, roomW);
    r.h = std::clamp(int(std::lround(h)), 1, roomH);
    // The range for the content's top left corner. On a display from 0 to 1920 with side borders
    // of 8, a window 800 wide may start from 8 to 1112, and a remembered 1500 becomes 1112.
    const int minX = area.x + borders.left, maxX = area.x + area.w - borders.right - r.w;
    const int minY = area.y + borders.top, maxY = area.y + area.h - borders.bottom - r.h;
    if (onADisplay) {
        // Back inside the display, moved no further than needed.
        r.x = std::clamp(at.x, minX, std::max(minX, maxX));
        r.y = std::clamp(at.y, minY, std::max(minY, maxY));
    } else {
        // Half of the room left over goes on each side: with minX 8, roomW 1904 and a width of
        // 800, x is 8 + 552 = 560.
        r.x = minX + (roomW - r.w) / 2;
        r.y = minY + (roomH - r.h) / 2;
    }
    return r;
}

// F11 counts with any modifiers. Either Enter key needs an Alt key, left or right, and other
// modifiers held with it do not matter.
bool IsFullscreenToggleKey(SDL_Keycode key, uint16_t modifiers) {
    if (key == SDLK_F11) return true;
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

}  // namespace pellorin
