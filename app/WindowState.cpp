#include "app/WindowState.h"

#include <SDL_keyboard.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Json.h"

namespace pellorin {

namespace {
std::optional<std::string> CheckSide(const engine::Json& j, const char* name, int min, int& out) {
    if (!j.contains(name)) return std::string("\"") + name + "\" is missing";
    const engine::Json& v = j[name];
    if (!v.is_number_integer())
        return std::string("\"") + name + "\" must be a whole number of pixels, got " + v.dump();
    const int64_t n = v.get<int64_t>();
    if (n < min || n > kMaxWindowSide)
        return std::string("\"") + name + "\" must be between " + std::to_string(min) + " and " +
               std::to_string(kMaxWindowSide) + ", got " + std::to_string(n);
    out = int(n);
    return std::nullopt;
}
}  // namespace

WindowStateRead ReadWindowState(const std::filesystem::path& file) {
    WindowStateRead result;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return result;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        result.problem = "cannot be read";
        return result;
    }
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
    result.state = s;
    return result;
}

WindowStateRead LoadRememberedWindow(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kWindowStateFile;
    WindowStateRead read = ReadWindowState(file);
    if (read.problem.empty()) return read;
    // Kept aside for a look; the window writes a fresh file when it closes.
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    read.problem = "the window settings " + file.string() + " " + read.problem +
                   "; the window opens at its default size" +
                   (ec ? std::string() : " (the damaged file is kept as " + aside.filename().string() + ")");
    return read;
}

std::optional<std::string> WriteWindowState(const std::filesystem::path& file, const WindowState& state) {
    engine::Json j;
    j["width"] = state.width;
    j["height"] = state.height;
    j["fullscreen"] = state.fullscreen;
    std::filesystem::path temp = file;
    temp += ".new";
    {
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
    WindowState s = remembered.value_or(WindowState{options.windowWidth, options.windowHeight, false});
    if (options.windowGiven) {
        s.width = options.windowWidth;
        s.height = options.windowHeight;
        s.fullscreen = false;
    }
    if (options.fullscreen) s.fullscreen = true;
    return s;
}

bool IsFullscreenToggleKey(SDL_Keycode key, uint16_t modifiers) {
    if (key == SDLK_F11) return true;
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

}  // namespace pellorin
