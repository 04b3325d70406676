#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <regex>

#include "engine/platform/AppInfo.h"

namespace pellorin {

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    CLI::App app{"Pellorin: push the farm animals into the truck.", "pellorin"};
    app.set_version_flag("--version", "pellorin " + engine::AppInfo::Version());
    std::string window;
    app.add_option("--data-dir", o.dataDir,
                   "Folder of the saved game, log and analytics (default: the user's data folder)");
    app.add_option("--cache-dir", o.cacheDir,
                   "Folder of the rendered sounds kept between runs (default: $XDG_CACHE_HOME/pellorin or "
                   "~/.cache/pellorin)");
    app.add_flag("--test-config", o.testConfig, "Use the test settings and the test save keys");
    app.add_option("--seed", o.seed, "Seed of the random numbers, for repeatable runs")
        ->each([&](const std::string&) { o.seedGiven = true; });
    app.add_option("--assets", o.assetsDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    app.add_flag("--headless", o.headless, "Run without a window and without sound, on the manual clock");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
    app.add_option("--script", o.script, "Drive the game with the commands of FILE")
        ->check(CLI::ExistingFile);
    int playLevel = -1;
    auto* play = app.add_option("--play-level", playLevel,
                                "Start level ID of the current city at once, skipping the menus")
                     ->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player play the levels");
    app.add_option("--report", o.report, "Write a JSON report of the settled levels and frame times at exit");
    app.add_option("--ads", o.ads,
                   "Rewarded videos: instant (complete at once), none (never load), fail (every load fails)")
        ->check(CLI::IsMember({"normal", "instant", "none", "fail"}));
    app.add_option("--levels", o.levels, "With --autoplay: stop after this many settled levels")
        ->check(CLI::PositiveNumber);
    // The built-in player's skill, and a profile that has come as far as a level.
    app.add_option("--autoplay-skill", o.autoplaySkill,
                   "How the built-in player plays: novice, casual or expert (default)")
        ->check(CLI::IsMember({"novice", "casual", "expert"}));
    int unlockTo = -1;
    auto* unlock = app.add_option("--unlock-to", unlockTo,
                                  "Before play, unlock the levels of the current city up to ID and the weapons "
                                  "they bring, as passing the levels before it does")
                       ->check(CLI::NonNegativeNumber);

    app.add_option("--lang", o.lang,
                   "Language of the texts: zh (Chinese) or en (English); default: the settings screen's "
                   "choice, else the desktop's (LC_ALL, LC_MESSAGES, LANG)")
        ->check(CLI::IsMember({"zh", "en"}));
    auto* win = app.add_option("--window", window, "Window size WxH in pixels (default: the size of the last run, else 540x960)");
    auto* full = app.add_flag("--fullscreen", o.fullscreen, "Fill the screen (F11 or Alt+Enter switches while playing)");
    win->excludes(full);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    ParseResult result;
    try {
        app.parse(reversed);
        if (!window.empty()) {
            std::smatch m;
            if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
                throw CLI::ValidationError("--window",
                                           "expected WxH, for example 540x960, got \"" + window + "\"");
            o.windowWidth = std::stoi(m[1]);
            o.windowHeight = std::stoi(m[2]);
            o.windowGiven = true;
        }
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = app.version() + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.output = std::string("pellorin: ") + e.what() + "\n\n" + app.help();
        return result;
    }
    if (play->count() > 0) o.playLevel = playLevel;
    if (unlock->count() > 0) o.unlockTo = unlockTo;
    result.options = o;
    return result;
}

}  // namespace pellorin
