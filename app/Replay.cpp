/*
 * Writes a recorded run as text and reads it back, refusing input that does not check out. On the
 * way out the saved game becomes rows and the inputs become short lines inside a JSON body, and a
 * header carries that body's digest. On the way in the checks run from coarse to fine: file type
 * and size, header, format, digest, JSON, then the fields. The caller gets either a replay that
 * passed them or an error text. Comparing version and settings digest with the running game is a
 * separate step that reading does not do.
 */
#include "app/Replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/CacheFiles.h"

namespace pellorin {

namespace {

constexpr const char* kMagic = "pellorin-replay";

// to_chars without a precision gives the shortest text that reads back as the same float, whatever
// the locale: 0.1f becomes "0.1". This lets positions and stored floats survive the round trip.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// The whole word has to be consumed: "12" passes, "12x", " 12" and "+12" fail, and so does a value
// too large for T. from_chars does accept "inf" and "nan" for floating types, so callers that need
// a finite value test for it themselves.
template <class T>
bool Number(std::string_view word, T& out) {
    if (word.empty()) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size();
}

// Splits at spaces into at most `most` words, the last of which takes the rest of the text, spaces
// included: "5 k Page Up" with 3 gives "5", "k" and "Page Up". To get exactly n words, ask for n +
// 1 and check for n, so that a surplus word shows. The views point into `text`, which has to
// outlive them.
std::vector<std::string_view> Words(std::string_view text, size_t most) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size() && words.size() < most) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t j = words.size() + 1 == most ? text.size() : text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

engine::Json StoreJson(const std::vector<engine::PrefsEntry>& store) {
    engine::Json rows = engine::Json::array();
    for (const engine::PrefsEntry& e : store) {
        engine::Json value;
        if (auto* i = std::get_if<int32_t>(&e.value)) value = *i;
        else if (auto* f = std::get_if<float>(&e.value)) value = FloatText(*f);  // exact as text
        else value = std::get<std::string>(e.value);
        // The kind's name goes beside the value because a float is written as text too, and
        // ReadStore could not tell it from a string otherwise.
        rows.push_back({e.key, engine::PrefsKindName(e.Kind()), value});
    }
    return rows;
}

// The saved game's rows; an error text for a malformed one.
std::string ReadStore(const engine::Json& rows, std::vector<engine::PrefsEntry>& out) {
    if (!rows.is_array()) return "\"store\" is not a list";
    for (size_t i = 0; i < rows.size(); ++i) {
        const engine::Json& r = rows[i];
        const std::string where = "store row " + std::to_string(i + 1);
        if (!r.is_array() || r.size() != 3 || !r[0].is_string() || !r[1].is_string())
            return where + " is not [key, kind, value]";
        auto kind = engine::ParsePrefsKind(r[1].get<std::string>());
        if (!kind) return where + " has the unknown kind " + r[1].dump();
        engine::PrefsEntry e{r[0].get<std::string>(), int32_t(0)};
        if (*kind == engine::PrefsKind::Int && r[2].is_number_integer()) {
            const int64_t v = r[2].get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return where + " holds an int out of range";
            e.value = int32_t(v);
        } else if (*kind == engine::PrefsKind::Float && r[2].is_string()) {
            float f = 0.0f;
            if (!Number(r[2].get<std::string>(), f)) return where + " holds no float";
            e.value = f;
        } else if (*kind == engine::PrefsKind::String && r[2].is_string()) {
            e.value = r[2].get<std::string>();
        } else {
            return where + " holds a value that is not of its kind";
        }
        out.push_back(std::move(e));
    }
    return "";
}

}  // namespace

// The layout after frame and kind depends on the kind, and ParseEventText reads the same layouts,
// so a new kind needs a case in both. A kind without a case here is written with no payload, which
// ParseEventText refuses.
std::string EventText(const ReplayEvent& e) {
    std::string s = std::to_string(e.frame) + " " + e.kind;
    switch (e.kind) {
        case 'd':
        case 'm':
        case 'u': s += " " + std::to_string(e.pointer) + " " + FloatText(e.x) + " " + FloatText(e.y); break;
        case 'c': s += " " + std::to_string(e.pointer); break;
        case 'f':
        case 'a': s += e.value != 0.0 ? " 1" : " 0"; break;
        case 'w': {
            char buf[40];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, e.value);
            s += " " + (ec == std::errc() ? std::string(buf, end) : std::string("0"));
            break;
        }
        case 'k':
        case 'o': s += " " + e.text; break;
        default: break;
    }
    return s;
}

// The first split finds frame and kind; the case then splits again with the limit that suits its
// layout. For "120 d 0 270.5 480" the limit is 6 and 5 words must come back, so a sixth word gets
// the line refused.
std::optional<ReplayEvent> ParseEventText(const std::string& text) {
    const std::vector<std::string_view> head = Words(text, 3);
    if (head.size() < 2 || head[1].size() != 1) return std::nullopt;
    ReplayEvent e;
    if (!Number(head[0], e.frame) || e.frame < 0) return std::nullopt;
    e.kind = head[1][0];
    switch (e.kind) {
        case 'd':
        case 'm':
        case 'u': {
            const auto w = Words(text, 6);
            if (w.size() != 5 || !Number(w[2], e.pointer) || !Number(w[3], e.x) || !Number(w[4], e.y) ||
                !std::isfinite(e.x) || !std::isfinite(e.y))
                return std::nullopt;
            return e;
        }
        case 'c': {
            const auto w = Words(text, 4);
            if (w.size() != 3 || !Number(w[2], e.pointer)) return std::nullopt;
            return e;
        }
        case 'f':
        case 'a': {
            const auto w = Words(text, 4);
            if (w.size() != 3 || (w[2] != "0" && w[2] != "1")) return std::nullopt;
            e.value = w[2] == "1" ? 1.0 : 0.0;
            return e;
        }
        case 'w': {
            const auto w = Words(text, 4);
            if (w.size() != 3 || !Number(w[2], e.value) || !std::isfinite(e.value)) return std::nullopt;
            return e;
        }
        case 'k':
        case 'o': {
            // The limit equals the count here, so a name may contain spaces. An empty name leaves
            // two words and is refused.
            const auto w = Words(text, 3);
            if (w.size() != 3 || w[2].empty()) return std::nullopt;
            e.text = std::string(w[2]);
            return e;
        }
        default: return std::nullopt;
    }
}

std::string ReplayText(const Replay& r) {
    engine::Json body;
    body["format"] = Replay::kFormat;
    body["version"] = r.version;
    body["settings_digest"] = r.settingsDigest;
    body["config"] = r.testConfig ? "test" : "production";
    body["seed"] = std::to_string(r.seed);  // all 64 bits, whatever reads the file
    body["now"] = r.now;
    body["viewport"] = {r.viewportWidth, r.viewportHeight};
    body["options"] = r.options;
    body["frames"] = r.frames;
    body["results"] = r.results;
    body["store"] = StoreJson(r.store);
    engine::Json events = engine::Json::array();
    for (const ReplayEvent& e : r.events) events.push_back(EventText(e));
    body["events"] = std::move(events);
    // One event a line: the file stays readable and a diff of two replays says something.
    std::string text = body.dump();
    // The digest covers the dumped body without the newline that ends the file; ParseReplay takes
    // that newline off before it hashes.
    return std::string(kMagic) + " " + std::to_string(Replay::kFormat) + " " + engine::HashHex(text) + "\n" + text +
           "\n";
}

ReplayRead ParseReplay(const std::string& text) {
    ReplayRead out;
    const size_t eol = text.find('\n');
    if (eol == std::string::npos) {
        out.error = "it is not a replay (no header line)";
        return out;
    }
    const std::string header = text.substr(0, eol);
    const auto words = Words(header, 4);
    if (words.size() != 3 || words[0] != kMagic) {
        out.error = "it is not a replay (the first line should be \"pellorin-replay 1 DIGEST\")";
        return out;
    }
    int format = 0;
    // Tested before the digest, so that a file of another format is reported as such and not as a
    // damaged one.
    if (!Number(words[1], format) || format != Replay::kFormat) {
        out.error = "it is a replay of format " + std::string(words[1]) + "; this game reads format " +
                    std::to_string(Replay::kFormat);
        return out;
    }
    std::string body = text.substr(eol + 1);
    if (!body.empty() && body.back() == '\n') body.pop_back();
    if (engine::HashHex(body) != words[2]) {
        out.error = "its content does not match its digest: the file was changed or cut after it was recorded";
        return out;
    }
    engine::Json j;
    try {
        j = engine::Json::parse(body);
    } catch (const std::exception& e) {
        out.error = std::string("its JSON cannot be read: ") + e.what();
        return out;
    }
    Replay r;
    // Missing keys, wrong types and the checks' own throws end in the one handler below. The
    // fields go into the local `r`, which is moved to the result after the last check, so a failed
    // read leaves no half-filled replay.
    try {
        if (!j.is_object()) throw std::runtime_error("the body is not an object");
        r.version = j.at("version").get<std::string>();
        r.settingsDigest = j.at("settings_digest").get<std::string>();
        const std::string config = j.at("config").get<std::string>();
        if (config != "test" && config != "production")
            throw std::runtime_error("\"config\" is neither test nor production");
        r.testConfig = config == "test";
        if (!Number(j.at("seed").get<std::string>(), r.seed)) throw std::runtime_error("\"seed\" is no number");
        r.now = j.at("now").get<double>();
        if (!std::isfinite(r.now) || r.now < 0) throw std::runtime_error("\"now\" is no time");
        const engine::Json& v = j.at("viewport");
        r.viewportWidth = v.at(0).get<int>();
        r.viewportHeight = v.at(1).get<int>();
        if (r.viewportWidth < 16 || r.viewportHeight < 16 || r.viewportWidth > 16384 || r.viewportHeight > 16384)
            throw std::runtime_error("\"viewport\" is not a size from 16 to 16384 pixels");
        r.options = j.at("options");
        if (!r.options.is_object()) throw std::runtime_error("\"options\" is not an object");
        r.frames = j.at("frames").get<int64_t>();
        if (r.frames < 0) throw std::runtime_error("\"frames\" is negative");
        r.results = j.at("results");
        if (!r.results.is_array()) throw std::runtime_error("\"results\" is not a list");
        if (std::string problem = ReadStore(j.at("store"), r.store); !problem.empty())
            throw std::runtime_error(problem);
        const engine::Json& events = j.at("events");
        if (!events.is_array() || events.size() > kMaxReplayEvents)
            throw std::runtime_error("\"events\" is not a list of at most " + std::to_string(kMaxReplayEvents));
        int64_t last = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            auto e = events[i].is_string() ? ParseEventText(events[i].get<std::string>()) : std::nullopt;
            if (!e) throw std::runtime_error("event " + std::to_string(i + 1) + " cannot be read: " + events[i].dump());
            // Frames may repeat but not fall, and may reach r.frames itself, which is why that
            // field is read earlier: frames 10, 10, 9 are refused at event 3.
            if (e->frame < last || e->frame > r.frames)
                throw std::runtime_error("event " + std::to_string(i + 1) + " is out of frame order");
            last = e->frame;
            r.events.push_back(std::move(*e));
        }
    } catch (const std::exception& e) {
        out.error = std::string("it is not a sound replay: ") + e.what();
        return out;
    }
    out.replay = std::move(r);
    return out;
}

ReplayRead ReadReplayFile(const std::filesystem::path& path) {
    ReplayRead out;
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted. A FIFO is turned away before
    // the open, which could block without a writer.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = "replay " + path.string() + " is not a regular file";
        return out;
    }
    if (size_t(st.st_size) > kMaxReplayBytes) {
        out.error = "replay " + path.string() + " is longer than " + std::to_string(kMaxReplayBytes) + " bytes";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // This catches a file that could not be opened. An empty file passes here and is refused by
    // ParseReplay for its lack of a header line.
    if (!in) {
        out.error = "replay " + path.string() + " cannot be read";
        return out;
    }
    out = ParseReplay(text.str());
    if (!out.error.empty()) out.error = "replay " + path.string() + " is refused: " + out.error;
    return out;
}

// The version is compared first, so when both differ the message names the version.
std::string ReplayRefusal(const Replay& r, const std::string& version, const std::string& settingsDigest) {
    if (r.version != version)
        return "it was recorded by version " + r.version + " of the game and this is version " + version +
               "; play it with the version that recorded it";
    if (r.settingsDigest != settingsDigest)
        return "it was recorded with other settings or templates (digest " + r.settingsDigest + ", these are " +
               settingsDigest + "); play it with the assets it was recorded with";
    return "";
}

std::string SettingsDigest(const std::filesystem::path& assetsFolder) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"settings", "templates"}) {
        std::error_code ec;
        const std::filesystem::path root = assetsFolder / folder;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory iteration has no set order, so the files of both folders are sorted together;
    // without that the same assets could give different digests. A folder that does not exist adds
    // no files and raises no error.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const std::filesystem::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        // Each file adds its path, a zero byte, its length, a zero byte and its bytes: a 3-byte
        // settings/a gives "settings/a", 0, "3", 0 and the content. The length marks where one
        // file ends and the next begins. The relative path keeps the assets folder's own location
        // out of the digest.
        all += std::filesystem::relative(f, assetsFolder).generic_string();
        all += '\0';
        all += std::to_string(content.size());
        all += '\0';
        all += content;
    }
    return engine::HashHex(all);
}

}  // namespace pellorin
