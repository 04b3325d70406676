#pragma once
// The command line of the game (see README): parsed into Options, or an exit status with a message.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellorin {

struct Options {
    std::string dataDir;  // empty: the platform's preferences folder
    std::string cacheDir;  // empty: $XDG_CACHE_HOME/pellorin or ~/.cache/pellorin
    bool testConfig = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string assetsDir;  // empty: the installed assets beside the binary, else the checkout's
    bool headless = false;
    int64_t frames = -1;  // -1: run until quit
    std::string screenshot;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool windowGiven = false;  // --window was given: it wins over the remembered window
    std::string script;
    std::optional<int> playLevel;
    bool autoplay = false;
    std::string report;
    std::string ads = "normal";  // how the rewarded-video stand-in behaves: normal, instant, none, fail
    int levels = -1;             // with --autoplay: stop after this many settled levels

    // ---- the built-in player's skill and the designers' level set-up ----
    std::string autoplaySkill = "expert";  // novice, casual or expert
    std::optional<int> unlockTo;           // unlock the levels up to this one (and their weapons) first
    std::optional<int> city;               // play in this city, the cities before it passed
    std::optional<int64_t> spend;          // gold to spend first on truck levels and weapon upgrades
    std::string lang;            // "zh" or "en"; empty: the choice stored in the settings, else the desktop's
    bool checkAssets = false;    // check every authored file and exit, without playing

    // ---- the designers' economy and replay tools ----
    std::optional<double> now;   // Unix seconds the wall clock starts at (headless: it follows the frames)
    std::string autoplayBuy = "none";  // what the built-in player buys between levels: none or cheapest
    bool autoplayAds = false;    // the built-in player watches every advert offered (radio, doubled gold)
    std::string record;          // write a replay of the run to this file at exit
    std::string replay;          // play a recorded run again
};

// Bounds of the command line's numbers.
inline constexpr int64_t kMaxFrames = 100000000;     // about 19 days of frames at 60 a second
inline constexpr int kMaxLevels = 100000;
inline constexpr int64_t kMaxSpend = 1000000000000;  // --spend: far above every price list
inline constexpr size_t kMaxArgumentBytes = 4096;    // longer arguments are refused unread

struct ParseResult {
    std::optional<Options> options;  // set when the game should run
    int exitCode = 0;                // otherwise: 0 after --help/--version, 2 for a bad command line
    std::string output;              // text to print (usage, version or the error)
};

ParseResult ParseOptions(const std::vector<std::string>& args);

}  // namespace pellorin
