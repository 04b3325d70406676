/*
 * Reads a script of one command a line and plays it frame by frame through callbacks of the host.
 * The file is loaded with a size limit and parsed whole; the first bad line ends the parse with an
 * error and no commands. While it plays, BeforeFrame gives the command at pc_ to Step, which
 * returns true when the command is done and false when it needs another frame. started_, elapsed_
 * and phase_ hold that command's progress and are cleared when it ends. Step indexes arguments on
 * the strength of the parser's checks, so its commands have to come from ParseScript.
 */
#include "app/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <iterator>
#include <cstring>
#include <sstream>

#include "app/Printable.h"

namespace pellorin {

namespace {

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The text after the first n words (and the spaces that follow them).
std::string After(const std::string& s, size_t n) {
    // Unlike joining the words again, this keeps the spacing inside the rest: three words off
    // "expect text Title Game  over " leaves "Game  over".
    size_t i = 0;
    for (size_t k = 0; k < n; ++k) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::string r = s.substr(i);
    while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) r.pop_back();
    return r;
}

// strtod has to consume the whole string, so "5s" fails, and the finite test turns away "inf",
// "nan" and overflow such as 1e999. `out` is written on success alone.
bool IsNumber(const std::string& s, double* out = nullptr) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

double Num(const std::string& s) {
    double v = 0;
    IsNumber(s, &v);
    return v;
}

struct Shape {
    const char* name;
    size_t minArgs;
    size_t maxArgs;  // words; SIZE_MAX: free text
    size_t numbersFrom;
    size_t numbersTo;  // args [from, to) must be numbers
};

// In the row for `until`, 1 or 2 arguments are allowed and args[1], the time limit, must be a
// number when it is there. A new name also needs a branch in Step, which otherwise ends in its
// "unknown command" failure.
const Shape kShapes[] = {
    {"wait", 1, 1, 0, 1},  {"until", 1, 2, 1, 2},         {"click", 1, 1, 0, 0},      {"tap", 2, 2, 0, 2},
    {"drag", 5, 5, 0, 5},  {"autoplay", 1, 1, 0, 0},      {"key", 1, 1, 0, 0},        {"focus", 1, 1, 0, 0},
    {"clock", 1, 1, 0, 0}, {"expect", 2, SIZE_MAX, 0, 0}, {"screenshot", 1, 1, 0, 0}, {"quit", 0, 0, 0, 0},
    {"open", 1, 1, 0, 0},  {"keydown", 1, 1, 0, 0},      {"keyup", 1, 1, 0, 0},      {"pad", 1, 2, 0, 0},
    {"stick", 2, 2, 0, 2},
};

// The controller's buttons a script names.
const char* const kPadButtons[] = {"A",         "B",        "X",        "Y",         "Back",
                                   "Guide",     "Start",    "LeftStick", "RightStick", "LeftShoulder",
                                   "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};

// The index itself is what Step passes to the host's padButton, so the order of the table matters
// as much as the names. The match is case-sensitive; -1 means no such button.
int PadButtonIndex(const std::string& name) {
    for (size_t i = 0; i < std::size(kPadButtons); ++i)
        if (name == kPadButtons[i]) return int(i);
    return -1;
}

}  // namespace

ParsedScript ParseScript(const std::string& text, const std::string& fileName) {
    ParsedScript out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Clearing the commands leaves nothing to play of a script with an error. lineNo counts blank
    // and comment lines too, so the message points at the line of the file.
    auto error = [&](const std::string& why) {
        out.error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        out.commands.clear();
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A '#' starts a comment, except inside the free text of "expect text".
        auto w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (!(w[0] == "expect" && w.size() > 1 && w[1] == "text")) {
            // The cut is made at the first '#', even inside a word, and the words are taken again
            // from what is left. `expect pref colour #fff` therefore loses its value and is
            // refused further down.
            auto hash = line.find('#');
            if (hash != std::string::npos) line = line.substr(0, hash);
            w = Words(line);
            if (w.empty()) continue;
        }
        ScriptCommand c;
        c.line = lineNo;
        c.name = w[0];
        c.args.assign(w.begin() + 1, w.end());
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (c.name == s.name) shape = &s;
        if (!shape) {
            error("unknown command " + Quoted(c.name, 40));
            return out;
        }
        if (c.args.size() < shape->minArgs || c.args.size() > shape->maxArgs) {
            error("wrong number of arguments for " + c.name);
            return out;
        }
        // The upper end is capped at the arguments present, so `until Menu` passes without its
        // optional limit.
        for (size_t i = shape->numbersFrom; i < std::min(shape->numbersTo, c.args.size()); ++i)
            if (!IsNumber(c.args[i])) {
                error(Quoted(c.args[i], 40) + " is not a number");
                return out;
            }
        // Seconds to wait or drag: a negative time is a mistake, not "at once".
        if ((c.name == "wait" || c.name == "until" || c.name == "drag") && Num(c.args.back()) < 0 &&
            c.args.size() > (c.name == "until" ? 1u : 0u)) {
            error(c.name + " takes seconds of 0 or more, got " + Quoted(c.args.back(), 40));
            return out;
        }
        if (c.name == "autoplay" && c.args[0] != "on" && c.args[0] != "off") {
            error("autoplay takes on or off");
            return out;
        }
        if (c.name == "pad") {
            if (PadButtonIndex(c.args[0]) < 0) {
                error("pad takes a button: A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, "
                      "RightShoulder, DpadUp, DpadDown, DpadLeft or DpadRight");
                return out;
            }
            if (c.args.size() == 2 && c.args[1] != "down" && c.args[1] != "up") {
                error("pad BUTTON takes down or up after the button, or nothing for a press");
                return out;
            }
        }
        if (c.name == "stick" && (std::fabs(Num(c.args[0])) > 1.0 || std::fabs(Num(c.args[1])) > 1.0)) {
            error("stick takes X and Y from -1 to 1");
            return out;
        }
        if (c.name == "focus" && c.args[0] != "lost" && c.args[0] != "gained") {
            error("focus takes lost or gained");
            return out;
        }
        if (c.name == "clock" &&
            (c.args[0].size() < 2 || c.args[0][0] != '+' || !IsNumber(c.args[0].substr(1)))) {
            error("clock takes +SECONDS, e.g. clock +3600");
            return out;
        }
        if (c.name == "expect") {
            // For text and pref the expected value goes to c.rest, which keeps its inner spaces,
            // and Step compares against that. `expect text Title` with nothing after it is
            // accepted and expects an empty text.
            const std::string& kind = c.args[0];
            if (kind == "panel" || kind == "shown") {
                if (c.args.size() != 2) return error("expect " + kind + " takes one name"), out;
            } else if (kind == "text") {
                // "\n" in the expected text stands for a line break of the shown text.
                c.rest = After(line, 3);
                for (size_t at = c.rest.find("\\n"); at != std::string::npos; at = c.rest.find("\\n", at + 1))
                    c.rest.replace(at, 2, "\n");
            } else if (kind == "pref") {
                if (c.args.size() < 3) return error("expect pref takes a key and a value"), out;
                c.rest = After(line, 3);
            } else {
                error("expect takes panel, shown, text or pref");
                return out;
            }
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

// Records the failure without stopping anything itself: Step still returns true after it, so pc_
// moves on, and a later failure would replace this message.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    failed_ = true;
    failure_ = file_ + ":" + std::to_string(c.line) + ": " + why;
}

// Adds up the waits and drags from pc_ to the first quit, less what the running one has already
// used: 2 s into `wait 5`, with a 1.5 s drag to follow, it gives 3 + 1.5 = 4.5. `until` is left
// out, as its length is not known beforehand.
double ScriptRunner::TimedSecondsLeft() const {
    double total = 0.0;
    for (size_t i = pc_; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        if (c.name == "quit") break;  // what follows never runs
        double s = 0.0;
        if (c.name == "wait") s = Num(c.args[0]);
        if (c.name == "drag") s = Num(c.args[4]);
        if (i == pc_ && started_) s = std::max(0.0, s - elapsed_);
        total += s;
    }
    return total;
}

std::string ScriptRunner::Position() const {
    if (pc_ >= commands_.size()) return "the end of " + file_;
    const ScriptCommand& c = commands_[pc_];
    std::string line = c.name;
    for (const std::string& a : c.args) line += " " + a;
    return file_ + ":" + std::to_string(c.line) + " (" + Quoted(line, 60) + ")";
}

void ScriptRunner::BeforeFrame(float realDelta) {
    // Commands that take no time run back to back; the first one that waits ends this frame's turn.
    while (!Finished()) {
        const ScriptCommand& c = commands_[pc_];
        if (!Step(c, realDelta)) return;
        ++pc_;
        // A stale phase_ of 1 would make the next click release a pointer it had not pressed.
        started_ = false;
        elapsed_ = 0.0;
        phase_ = 0;
        if (c.name == "click" || c.name == "tap" || c.name == "drag") return;  // let the press be seen
    }
}

bool ScriptRunner::Step(const ScriptCommand& c, float realDelta) {
    // The call that starts a command counts no time, so `wait 0` ends at once. At 1/60 s a frame
    // `wait 0.05` sees 0, 1/60, 2/60 and 3/60 and ends on its fourth call.
    if (!started_) {
        started_ = true;
        elapsed_ = 0.0;
    } else {
        elapsed_ += realDelta;
    }
    // The screen size has a fallback, but pointerDown, pointerMove and pointerUp are called
    // without a test, so the host has to set them.
    engine::Vec2 screen = host_.screenSize ? host_.screenSize() : engine::Vec2(540, 960);
    // Positions in a script are fractions of the screen: `tap 0.5 0.25` on 540 by 960 lands at
    // (270, 240).
    auto at = [&](const std::string& x, const std::string& y) {
        return engine::Vec2(float(Num(x)) * screen.x, float(Num(y)) * screen.y);
    };

    if (c.name == "wait") return elapsed_ + 1e-9 >= Num(c.args[0]);
    if (c.name == "until") {
        // 120 s when the script gives no limit. The lookups come before the limit is tested, so
        // something that appears in the last frame still counts.
        double limit = c.args.size() > 1 ? Num(c.args[1]) : 120.0;
        // A panel, or any shown object of the UI by that name (a tip, a marker, a bubble).
        if (host_.panelShown && host_.panelShown(c.args[0])) return true;
        if (host_.uiObjectCenter && host_.uiObjectCenter(c.args[0])) return true;
        if (elapsed_ >= limit) {
            Fail(c, c.args[0] + " was not shown within " + c.args.back() + " s");
            return true;
        }
        return false;
    }
    if (c.name == "click") {
        // Press this frame, release on the next, like a quick mouse click.
        if (phase_ == 0) {
            auto centre = host_.uiObjectCenter ? host_.uiObjectCenter(c.args[0]) : std::nullopt;
            if (!centre) {
                Fail(c, "no active UI object named " + Quoted(c.args[0], 60));
                return true;
            }
            host_.pointerDown(*centre);
            clickAt_ = *centre;
            phase_ = 1;
            return false;
        }
        // The release goes to the remembered point, even if the object has moved or gone since the
        // press.
        host_.pointerUp(clickAt_);
        return true;
    }
    if (c.name == "tap") {
        engine::Vec2 p = at(c.args[0], c.args[1]);
        if (phase_ == 0) {
            host_.pointerDown(p);
            phase_ = 1;
            return false;
        }
        host_.pointerUp(p);
        return true;
    }
    if (c.name == "drag") {
        engine::Vec2 from = at(c.args[0], c.args[1]), to = at(c.args[2], c.args[3]);
        double duration = std::max(0.0, Num(c.args[4]));
        if (phase_ == 0) {
            host_.pointerDown(from);
            phase_ = 1;
            return false;
        }
        // The press came at elapsed_ 0, so 0.25 s into a 1 s drag the pointer is a quarter of the
        // way. The last move and the release share a frame, and a duration of 0 jumps to the end
        // on the second frame.
        double t = duration > 0 ? std::min(1.0, elapsed_ / duration) : 1.0;
        host_.pointerMove(engine::Vec2::Lerp(from, to, float(t)));
        if (t >= 1.0) {
            host_.pointerUp(to);
            return true;
        }
        return false;
    }
    if (c.name == "autoplay") {
        if (!host_.setAutoplay || !host_.setAutoplay(c.args[0] == "on"))
            Fail(c, "there is no built-in player");
        return true;
    }
    if (c.name == "key") {
        // A host without this callback skips the command silently, as with keydown, keyup, focus,
        // clock and quit. autoplay, pad, stick, open and screenshot fail instead.
        if (host_.key) host_.key(c.args[0]);
        return true;
    }
    if (c.name == "keydown" || c.name == "keyup") {
        if (host_.keyHeld) host_.keyHeld(c.args[0], c.name == "keydown");
        return true;
    }
    if (c.name == "pad") {
        // A press is down this frame and up on the next, like a quick tap of the button.
        const int button = PadButtonIndex(c.args[0]);
        std::string error;
        // With down or up given, that word decides and the command ends in this frame. Without it,
        // phase_ 0 presses and phase_ 1 releases, over two frames.
        const bool down = c.args.size() == 2 ? c.args[1] == "down" : phase_ == 0;
        if (!host_.padButton || !host_.padButton(button, down, &error)) {
            Fail(c, error.empty() ? "there is no controller" : error);
            return true;
        }
        if (c.args.size() == 1 && phase_ == 0) {
            phase_ = 1;
            return false;
        }
        return true;
    }
    if (c.name == "stick") {
        std::string error;
        if (!host_.padStick || !host_.padStick(float(Num(c.args[0])), float(Num(c.args[1])), &error))
            Fail(c, error.empty() ? "there is no controller" : error);
        return true;
    }
    if (c.name == "focus") {
        if (host_.focus) host_.focus(c.args[0] == "gained");
        return true;
    }
    if (c.name == "clock") {
        if (host_.advanceClock) host_.advanceClock(Num(c.args[0].substr(1)));
        return true;
    }
    if (c.name == "open") {
        if (!host_.openPanel || !host_.openPanel(c.args[0])) Fail(c, "there is no panel named " + c.args[0]);
        return true;
    }
    if (c.name == "screenshot") {
        if (!host_.screenshot || !host_.screenshot(c.args[0])) Fail(c, "screenshot " + c.args[0] + " failed");
        return true;
    }
    if (c.name == "quit") {
        if (host_.quit) host_.quit();
        // BeforeFrame adds one to pc_ after this, which puts it past the last command, so the rest
        // of the script is skipped.
        pc_ = commands_.size() - 1;
        return true;
    }
    if (c.name == "expect") {
        // Each check looks once, in the current frame, and does not wait.
        const std::string& kind = c.args[0];
        if (kind == "panel") {
            if (!host_.panelShown || !host_.panelShown(c.args[1]))
                Fail(c, "panel " + c.args[1] + " is not shown");
        } else if (kind == "shown") {
            if (!host_.uiObjectCenter || !host_.uiObjectCenter(c.args[1]))
                Fail(c, "no shown object named " + c.args[1]);
        } else if (kind == "text") {
            auto text = host_.uiText ? host_.uiText(c.args[1]) : std::nullopt;
            if (!text)
                Fail(c, "no text object named " + c.args[1]);
            else if (*text != c.rest)
                Fail(c, "text of " + c.args[1] + " is \"" + *text + "\", expected \"" + c.rest + "\"");
        } else if (kind == "pref") {
            auto value = host_.prefText ? host_.prefText(c.args[1]) : std::nullopt;
            // Two numbers match within 1e-4 of the expected value, or within a flat 1e-4 when that
            // is below 1: 50003 passes for 50000, where the margin is 5, and 0.5002 fails for 0.5.
            // Other values must match as text.
            double a = 0, b = 0;
            if (!value)
                Fail(c, "no value stored under " + c.args[1]);
            else if (IsNumber(*value, &a) && IsNumber(c.rest, &b)
                         ? std::fabs(a - b) > 1e-4 * std::max(1.0, std::fabs(b))
                         : *value != c.rest)
                Fail(c, "stored " + c.args[1] + " is " + *value + ", expected " + c.rest);
        }
        return true;
    }
    Fail(c, "unknown command");
    return true;
}

ParsedScript ReadScriptFile(const std::string& path) {
    ParsedScript failed;
    const std::string name = Printable(path, 200);
    // Opened without blocking (a FIFO would wait for a writer) and checked on the open descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failed.error = "cannot read the script " + name + ": " + std::strerror(errno);
        return failed;
    }
    struct stat st {};
    std::string text;
    // Errors from here on are stored and not returned at once, so that the one close below is
    // reached on each path.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failed.error = "the script " + name + " is not a regular file";
    } else if (uint64_t(st.st_size) > kMaxScriptBytes) {
        failed.error = "the script " + name + " is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    } else {
        // At most one byte past the limit: a file that grows while it is read is refused too.
        text.resize(kMaxScriptBytes + 1);
        // read may deliver less than asked, so the loop goes on until it returns 0 at the end of
        // the file or the buffer is full. A call interrupted by a signal is repeated.
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                failed.error = "cannot read the script " + name + ": " + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        text.resize(got);
        if (failed.error.empty() && got > kMaxScriptBytes)
            failed.error = "the script " + name + " is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    }
    ::close(fd);
    if (!failed.error.empty()) return failed;
    return ParseScript(text, path);
}

}  // namespace pellorin
