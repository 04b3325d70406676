#pragma once
// Replays: what a run needs to be played again, frame for frame. The game is deterministic for a seed,
// a saved game, the settings and the inputs, on a clock of 1/60 s a frame; a replay keeps all four
// (the settings as a digest: a replay of other settings is refused) with the options that shape the
// run, and every input from outside the game (pointer presses, moves and releases, keys, focus, moves
// of the wall clock) stamped with the frame before which it arrived.
//
// On disk: one header line `pellorin-replay 1 <digest>` and a JSON body; the digest (64-bit FNV-1a of
// the body, 16 hex digits) makes an edited or cut file refused rather than played into nonsense.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/prefs/PrefsStore.h"

namespace pellorin {

struct ReplayEvent {
    // d, m, u, c: pointer down, move, up, cancel; k: key; f: focus; w: wall clock moved; a: the
    // built-in player switched; o: a screen opened by name (scripts).
    char kind = 'd';
    int64_t frame = 0;
    int64_t pointer = 0;
    float x = 0.0f, y = 0.0f;
    double value = 0.0;  // f, a: 0 or 1; w: seconds
    std::string text;    // k: the key's name; o: the screen's
    bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
    static constexpr int kFormat = 1;
    std::string version;         // the game's version that recorded it
    std::string settingsDigest;  // SettingsDigest of the assets it was recorded with
    bool testConfig = false;
    uint64_t seed = 0;
    double now = 0.0;            // Unix seconds on the wall clock at the first frame
    int viewportWidth = 540, viewportHeight = 960;
    engine::Json options = engine::Json::object();  // the command line's part that shapes the run
    std::vector<engine::PrefsEntry> store;           // the saved game at the start
    int64_t frames = 0;                              // frames the run lasted
    std::vector<ReplayEvent> events;
    engine::Json results = engine::Json::array();    // the settled levels, as the report lists them
};

// The text of a replay file, header and digest included.
std::string ReplayText(const Replay& replay);

// A replay read back, or why not (the message names the file's fault).
struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;
};
ReplayRead ParseReplay(const std::string& text);
// The largest replay file read; a longer one is refused unread.
inline constexpr size_t kMaxReplayBytes = 16 * 1024 * 1024;
// The most inputs a replay holds (a level's strokes are a few thousand).
inline constexpr size_t kMaxReplayEvents = 400000;
ReplayRead ReadReplayFile(const std::filesystem::path& path);

// Why this game cannot play the replay ("" when it can): another version, other settings, the other
// settings configuration.
std::string ReplayRefusal(const Replay& replay, const std::string& version, const std::string& settingsDigest);

// Digest of everything a run's play depends on below the assets folder: the settings and the templates
// (each file's path below the folder and its bytes, in path order), as 16 hex digits.
std::string SettingsDigest(const std::filesystem::path& assetsFolder);

// One event as its line in the file ("120 d 0 270.5 480"), and back (nothing for a malformed line).
std::string EventText(const ReplayEvent& e);
std::optional<ReplayEvent> ParseEventText(const std::string& text);

}  // namespace pellorin
