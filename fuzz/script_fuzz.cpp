// Fuzz target: the input script parser and runner. The input is a script file. A script that parses
// is then run for a bounded number of frames against a stand-in game whose panels, objects, texts and
// stored values answer from the script's own words, so every command's path is taken. A rejected
// script must name its line and give no commands; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

using namespace pellorin;

namespace {

// Answers that depend on the name, so both the found and the missing cases are taken.
bool Known(const std::string& name) {
    return !name.empty() && (static_cast<unsigned char>(name[0]) & 1) == 0;
}

ScriptHost StandInGame(bool& quit) {
    ScriptHost h;
    h.screenSize = [] { return engine::Vec2(540, 960); };
    h.pointerDown = [](engine::Vec2) {};
    h.pointerMove = [](engine::Vec2) {};
    h.pointerUp = [](engine::Vec2) {};
    h.uiObjectCenter = [](const std::string& n) -> std::optional<engine::Vec2> {
        if (!Known(n)) return std::nullopt;
        return engine::Vec2(270, 480);
    };
    h.panelShown = [](const std::string& n) { return Known(n); };
    h.uiText = [](const std::string& n) -> std::optional<std::string> {
        if (!Known(n)) return std::nullopt;
        return n;
    };
    h.prefText = [](const std::string& n) -> std::optional<std::string> {
        if (!Known(n)) return std::nullopt;
        return n.size() % 2 ? std::string("12.5") : n;
    };
    h.setAutoplay = [](bool on) { return on; };
    h.key = [](const std::string&) {};
    h.focus = [](bool) {};
    h.advanceClock = [](double) {};
    h.screenshot = [](const std::string& f) { return Known(f); };
    h.quit = [&quit] { quit = true; };
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParsedScript parsed = ParseScript(text, "fuzz.txt");
    if (!parsed.error.empty()) {
        if (!parsed.commands.empty()) fuzz::Finding("a rejected script still gave commands: " + parsed.error);
        if (parsed.error.rfind("fuzz.txt:", 0) != 0) fuzz::Finding("the error does not name the file: " + parsed.error);
        return 0;
    }
    bool quit = false;
    ScriptRunner runner(std::move(parsed.commands), "fuzz.txt", StandInGame(quit));
    // Twenty seconds of headless frames is plenty to take every command's path; waits may be longer.
    for (int frame = 0; frame < 1200 && !runner.Finished(); ++frame) runner.BeforeFrame(1.0f / 60.0f);
    if (runner.Failed() && runner.Failure().rfind("fuzz.txt:", 0) != 0)
        fuzz::Finding("a failure does not name the file: " + runner.Failure());
    return 0;
}
