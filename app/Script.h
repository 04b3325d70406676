#pragma once
// Input scripts (--script FILE): one command a line, run through the same pointer and gesture paths
// as a player's mouse, in the window or headless.
//
//   wait S                 let S seconds of real time pass (headless: S × 60 frames)
//   until PANEL [S]        wait until panel PANEL is shown, at most S seconds (default 120)
//   click NAME             press and release at the centre of the active UI object NAME
//   tap X Y                press and release at (X, Y), normalised 0..1 from the top left
//   drag X1 Y1 X2 Y2 S     press, move over S seconds (one move a frame), release
//   autoplay on|off        the built-in player takes over the gestures in levels, or stops
//   key NAME               an SDL key name, e.g. Escape
//   focus lost|gained      the window loses or gains focus
//   clock +S               move the wall clock by S seconds (clock +-S moves it back); every stored
//                          or compared time stamp follows it (offline, farm, check-in, skins, analytics)
//   expect panel NAME      NAME is shown and active
//   expect text NAME TEXT  the text of UI object NAME equals TEXT (the rest of the line)
//   expect pref KEY VALUE  the store holds VALUE under the key text KEY (numbers compared as numbers)
//   screenshot FILE        write a PNG of the current frame
//   open PANEL             open panel PANEL through the UI manager, as its screen would (for screens
//                          no button reaches yet, and for screenshots)
//   quit
// `#` starts a comment. A failed `until` or `expect` stops the run with a message naming the line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pellorin {

struct ScriptCommand {
    int line = 0;
    std::string name;               // "wait", "click", …
    std::vector<std::string> args;  // the words after the name
    std::string rest;               // the text after the name (and, for expect, after its kind and key)
};

// Parses a whole script; a malformed line gives an error naming the file and line.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;
};
ParsedScript ParseScript(const std::string& text, const std::string& fileName);

// The largest script file read; a longer one (or a device such as /dev/zero) is refused unread.
inline constexpr size_t kMaxScriptBytes = 1024 * 1024;
// Reads and parses the script at PATH: a regular file of at most kMaxScriptBytes. Anything else is
// an error (in ParsedScript::error) naming the file.
ParsedScript ReadScriptFile(const std::string& path);

// What the script runner needs from the game; the app provides it.
struct ScriptHost {
    std::function<engine::Vec2()> screenSize;  // viewport pixels
    std::function<void(engine::Vec2)> pointerDown;
    std::function<void(engine::Vec2)> pointerMove;
    std::function<void(engine::Vec2)> pointerUp;
    // The viewport centre of the active UI object NAME; nothing when there is no such active object.
    std::function<std::optional<engine::Vec2>(const std::string&)> uiObjectCenter;
    std::function<bool(const std::string&)> panelShown;
    // The text of UI object NAME; nothing when there is no text there.
    std::function<std::optional<std::string>(const std::string&)> uiText;
    // The stored value under KEY as text (numbers as numbers); nothing when absent.
    std::function<std::optional<std::string>(const std::string&)> prefText;
    std::function<bool(bool)> setAutoplay;  // false when there is no built-in player
    std::function<void(const std::string&)> key;  // a press: down and up
    std::function<void(const std::string&, bool)> keyHeld;  // down (true) or up
    // The controller's button (SDL's numbering) down or up, and the left stick (-1..1): on the virtual
    // controller, made at first use. False, with a reason, when there can be none.
    std::function<bool(int, bool, std::string*)> padButton;
    std::function<bool(float, float, std::string*)> padStick;
    std::function<void(bool)> focus;
    std::function<void(double)> advanceClock;
    std::function<bool(const std::string&)> screenshot;
    // Opens the panel NAME; false when the UI settings list no such panel.
    std::function<bool(const std::string&)> openPanel;
    std::function<void()> quit;
};

class ScriptRunner {
  public:
    ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName, ScriptHost host)
        : commands_(std::move(commands)), file_(std::move(fileName)), host_(std::move(host)) {}

    // Runs the commands due this frame; call once before every frame with that frame's real length.
    void BeforeFrame(float realDelta);
    bool Finished() const { return pc_ >= commands_.size() || failed_; }
    bool Failed() const { return failed_; }
    const std::string& Failure() const { return failure_; }
    // Seconds of real time the remaining waits and drags take at the least (untils not counted).
    double TimedSecondsLeft() const;
    // The file and line of the next command to run, with the command, for messages.
    std::string Position() const;

  private:
    // True when the command is done; false to come back next frame.
    bool Step(const ScriptCommand& c, float realDelta);
    void Fail(const ScriptCommand& c, const std::string& why);

    std::vector<ScriptCommand> commands_;
    std::string file_;
    ScriptHost host_;
    size_t pc_ = 0;
    bool failed_ = false;
    std::string failure_;
    // State of the command in progress.
    bool started_ = false;
    double elapsed_ = 0.0;
    int phase_ = 0;
    engine::Vec2 clickAt_;
};

}  // namespace pellorin
