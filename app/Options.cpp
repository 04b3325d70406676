/*
 * Turns the command line into an Options value, or into a text and an exit code when the game
 * should not start. ParseOptions refuses oversized arguments, declares the options to CLI11, lets
 * it parse, and then checks what CLI11 was not asked to: empty paths, number ranges and the window
 * size. Those checks throw the same CLI::ValidationError as the library's validators, so one set
 * of handlers words all the failures. The options are handed over only after the last check, so a
 * refused command line leaves none half filled.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <regex>

#include "app/Printable.h"
#include "engine/core/CacheFiles.h"
#include "engine/core/UserFolders.h"
#include "engine/platform/AppInfo.h"

namespace pellorin {

namespace {

// A whole number in [min, max] from an option's text; the message says what the option takes.
template <class T>
T WholeNumber(const std::string& option, const std::string& text, T min, T max) {
    // from_chars leaves v untouched when it fails, so v means something only when ec reports no
    // error.
    T v{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text has to be consumed, so "12abc", "+5" and " 5" are refused. A number too big
    // for T still counts as a number here, so that it gets the message about the limit; from_chars
    // has then read all its digits. For an unsigned T, "-5" is no number at all.
    const bool number = !text.empty() && ptr == end && (ec == std::errc() || ec == std::errc::result_out_of_range);
    if (!number)
        throw CLI::ValidationError(option + " takes a whole number, got " + Quoted(text));
    if (ec == std::errc::result_out_of_range || v > max) {
        // Out of range does not say which end was passed, so the sign decides: 99999999999 for an
        // int reports the maximum, while -99999999999 falls through to the minimum below.
        const bool negative = !text.empty() && text[0] == '-';
        if (!negative) throw CLI::ValidationError(option + " must be at most " + std::to_string(max));
    }
    if (ec == std::errc::result_out_of_range || v < min)
        throw CLI::ValidationError(option + " must be at least " + std::to_string(min));
    return v;
}

// Where the game keeps its files, for this user, and what its exit statuses mean.
std::string HelpFooter() {
    // Shows the folder as resolved for this user and environment, next to the general rule; an
    // empty path means none could be worked out.
    auto here = [](const std::filesystem::path& folder) {
        return folder.empty() ? std::string(" (HOME is not set: give the folder)") : " (here " + folder.string() + ")";
    };
    // The status list is a promise to scripts. ParseOptions itself sets 2 for a bad command line,
    // so a change there has to be made here as well.
    return "Files:\n"
           "  data folder    $XDG_DATA_HOME/pellorin, else ~/.local/share/pellorin" +
           here(engine::UserDataFolder("pellorin")) +
           ",\n"
           "                 or --data-dir: the saved game (prefs.sqlite3) and the analytics\n"
           "  log            pellorin.log in the data folder\n"
           "  config folder  $XDG_CONFIG_HOME/pellorin, else ~/.config/pellorin" +
           here(engine::UserConfigFolder("pellorin")) +
           ",\n"
           "                 or the --data-dir: the window's size and state (window.json)\n"
           "  cache folder   $XDG_CACHE_HOME/pellorin, else ~/.cache/pellorin" +
           here(engine::UserCacheFolder("pellorin")) +
           ",\n"
           "                 or --cache-dir: rendered sounds and sprites, always safe to delete\n"
           "\n"
           "Exit status:\n"
           "  0  success\n"
           "  1  a script expectation failed, or a headless run did not finish what it was asked\n"
           "  2  bad command line, script or authored data, or a --report or --screenshot that cannot be written\n"
           "  3  the data folder cannot be used (another copy of the game runs on it, it cannot be read or\n"
           "     written, or a save failed)\n";
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    // A huge argument is refused before anything echoes it.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].size() > kMaxArgumentBytes) {
            // The position counts from 1, so args[0] is reported as argument 1.
            result.exitCode = 2;
            result.output = "pellorin: argument " + std::to_string(i + 1) + " is longer than " +
                            std::to_string(kMaxArgumentBytes) + " bytes: " + Quoted(args[i], 40) +
                            "\nRun with --help for the options.\n";
            return result;
        }
    // CLI11 keeps references to the fields of o and to the text variables below and writes through
    // them during parse, so they must live as long as app does.
    Options o;
    // Numbers are taken as text and checked here, so the messages stay plain.
    std::string frames, levels, seed, playLevelText, unlockToText, cityText, spendText, nowText;
    CLI::App app{"Pellorin: push the farm animals into the truck.", "pellorin"};
    app.set_version_flag("--version", "pellorin " + engine::AppInfo::Version());
    std::string window;
    // The option pointers are kept because count() later tells an option that was given from one
    // left out, which the value alone cannot.
    auto* dataDirOpt = app.add_option("--data-dir", o.dataDir,
                   "Folder of the saved game, log and analytics, and of the window's state (default: $XDG_DATA_HOME/pellorin)");
    auto* cacheDirOpt = app.add_option("--cache-dir", o.cacheDir,
                   "Folder of the rendered sounds kept between runs (default: $XDG_CACHE_HOME/pellorin or "
                   "~/.cache/pellorin)");
    app.add_flag("--test-config", o.testConfig, "Use the test settings and the test save keys");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random numbers, for repeatable runs")->type_name("UINT");
    // The folder must already exist, or parse throws. The validator's own description is blanked
    // so that the help shows only the type name set below.
    auto* assetsOpt = app.add_option("--assets", o.assetsDir, "Folder of the game's assets")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    app.add_flag("--headless", o.headless, "Run without a window and without sound, on the manual clock");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after this many frames (at most 100000000)")->type_name("UINT");
    auto* screenshotOpt = app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
    auto* scriptOpt = app.add_option("--script", o.script, "Drive the game with the commands of FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    auto* play = app.add_option("--play-level", playLevelText,
                                "Start level ID of the current city at once, skipping the menus")->type_name("UINT");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player play the levels");
    auto* reportOpt = app.add_option("--report", o.report, "Write a JSON report of the settled levels and frame times at exit");
    // A value outside the list is refused during parse, so o.ads holds one of these names or its
    // default.
    app.add_option("--ads", o.ads,
                   "Rewarded videos: instant (complete at once), none (never load), fail (every load fails)")
        ->check(CLI::IsMember({"normal", "instant", "none", "fail"}));
    auto* levelsOpt = app.add_option("--levels", levels, "With --autoplay: stop after this many settled levels")->type_name("UINT");
    // The built-in player's skill, and a profile that has come as far as a level.
    app.add_option("--autoplay-skill", o.autoplaySkill,
                   "How the built-in player plays: novice, casual or expert (default)")
        ->check(CLI::IsMember({"novice", "casual", "expert"}));
    auto* unlock = app.add_option("--unlock-to", unlockToText,
                                  "Before play, unlock the levels of the current city up to ID and the weapons "
                                  "they bring, as passing the levels before it does")->type_name("UINT");
    auto* cityOpt = app.add_option("--city", cityText,
                                   "Before play, pass every level of the cities before city ID and make it the city "
                                   "in play (--play-level and --unlock-to then count in its levels)")
                        ->type_name("UINT");
    auto* spendOpt = app.add_option("--spend", spendText,
                                    "Before play, add GOLD gold and spend it on truck levels and upgrades of the "
                                    "special weapon, cheapest first, as the built-in player buys")
                         ->type_name("UINT");
    app.add_option("--lang", o.lang,
                   "Language of the texts: zh (Chinese) or en (English); default: the settings screen's "
                   "choice, else the desktop's (LC_ALL, LC_MESSAGES, LANG)")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_flag("--check-assets", o.checkAssets,
                 "Check every settings file, template and sprite, then exit: 0 when all are sound, 2 "
                 "with the first fault");
    auto* nowOpt = app.add_option("--now", nowText,
                   "Start the wall clock at this Unix time in seconds (headless, it then moves with the frames)")
                       ->type_name("SECONDS");
    // The two names are the ones ParseBuyPolicy knows; a new policy has to be added in both
    // places.
    app.add_option("--autoplay-buy", o.autoplayBuy,
                   "What the built-in player buys between levels: none (default) or cheapest (the cheapest "
                   "useful upgrade first, while the gold reaches it)")
        ->check(CLI::IsMember({"none", "cheapest"}))
        ->type_name("POLICY");
    app.add_flag("--autoplay-ads", o.autoplayAds,
                 "The built-in player watches every advert offered: the radio, the doubled settlement, the "
                 "tripled offline income");
    auto* recordOpt = app.add_option("--record", o.record, "Write a replay of this run to FILE at exit")->type_name("FILE");
    auto* replayOpt = app.add_option("--replay", o.replay, "Play the recorded run in FILE again")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    // A run either records or replays; giving both is a parse error. The same holds for --window
    // and --fullscreen below.
    recordOpt->excludes(replayOpt);
    auto* win = app.add_option("--window", window, "Window size WxH in pixels (default: the size of the last run, else 540x960)")->type_name("WxH");
    auto* full = app.add_flag("--fullscreen", o.fullscreen, "Fill the screen (F11 or Alt+Enter switches while playing)");
    win->excludes(full);
    // Paths read as the kind of path they take, not TEXT (the checks above add no name of their own).
    for (CLI::Option* dir : {dataDirOpt, cacheDirOpt, assetsOpt}) dir->type_name("DIR");
    for (CLI::Option* file : {screenshotOpt, scriptOpt, reportOpt}) file->type_name("FILE");
    // The footer is built on each parse, not only for --help, because the handler for other parse
    // errors prints the help too.
    app.footer(HelpFooter());

    // CLI11's vector overload takes the arguments last first and consumes them from the back:
    // {"--seed", "7"} is passed as {"7", "--seed"}. In the given order, values would come before
    // their options.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // The existence and membership checks run inside this call, so the checks after it see
        // only values that passed them.
        app.parse(reversed);
        // An empty path would read as "not given" further on (--data-dir '' as the user's own save).
        for (const CLI::Option* path :
             {dataDirOpt, cacheDirOpt, assetsOpt, screenshotOpt, scriptOpt, reportOpt, recordOpt, replayOpt})
            if (path->count() > 0 && path->as<std::string>().empty())
                throw CLI::ValidationError(path->get_name() + " takes a path, got an empty one");
        // Testing count() rather than the text means --seed '' is refused as no number instead of
        // being ignored. seedGiven is kept apart from the value because 0 is a valid seed.
        if (seedOpt->count() > 0) {
            o.seed = WholeNumber<uint64_t>("--seed", seed, 0, UINT64_MAX);
            o.seedGiven = true;
        }
        if (framesOpt->count() > 0) o.frames = WholeNumber<int64_t>("--frames", frames, 0, kMaxFrames);
        // At least 1, unlike the options around it, where 0 is accepted.
        if (levelsOpt->count() > 0) o.levels = WholeNumber<int>("--levels", levels, 1, kMaxLevels);
        // Only the form and range of an ID are checked here; whether such a level or city exists
        // is not known at this point.
        if (play->count() > 0) o.playLevel = WholeNumber<int>("--play-level", playLevelText, 0, INT32_MAX);
        if (unlock->count() > 0) o.unlockTo = WholeNumber<int>("--unlock-to", unlockToText, 0, INT32_MAX);
        if (cityOpt->count() > 0) o.city = WholeNumber<int>("--city", cityText, 0, INT32_MAX);
        if (spendOpt->count() > 0) o.spend = WholeNumber<int64_t>("--spend", spendText, 0, kMaxSpend);
        if (nowOpt->count() > 0) {
            // Whole seconds from 2000 to 2200: a clock anywhere else would only find damage in the saves.
            constexpr int64_t kFirst = 946684800, kLast = 7258118400;
            // The conversion is exact, since whole numbers of this size are far below 2^53.
            o.now = double(WholeNumber<int64_t>("--now", nowText, kFirst, kLast));
        }
        // The pattern must match the whole text, so "540x960px", "540X960" and "5x960" are
        // refused. At most five digits a side also keeps std::stoi from overflowing: the largest
        // value is 99999.
        if (!window.empty()) {
            std::smatch m;
            if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
                throw CLI::ValidationError("--window takes WxH, for example 540x960, got " + Quoted(window));
            o.windowWidth = std::stoi(m[1]);
            o.windowHeight = std::stoi(m[2]);
            o.windowGiven = true;
        }
    } catch (const CLI::CallForHelp&) {
        // Help and version arrive as exceptions derived from CLI::ParseError, as ValidationError
        // does, so these handlers must stand before the general one or it would report them as
        // errors. They leave exitCode as it was.
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = app.version() + "\n";
        return result;
    } catch (const CLI::ValidationError& e) {
        // A value the option does not take: the one line says why.
        result.exitCode = 2;
        // Reached from WholeNumber, the path and window checks and CLI11's validators alike. The
        // message can quote what the user typed, so it is made printable and limited to 300.
        result.output = "pellorin: " + Printable(e.what(), 300) + "\nRun with --help for the options.\n";
        return result;
    } catch (const CLI::ParseError& e) {
        // CLI11's own messages may carry an argument: it is escaped and cut like ours.
        result.exitCode = 2;
        // Unknown options, missing values and excluded pairs end here. The command line's shape is
        // wrong rather than one value, so the full help follows the message.
        result.output = "pellorin: " + Printable(e.what(), 300) + "\n\n" + app.help();
        return result;
    }
    // Reached only when nothing threw; the early returns above leave options unassigned.
    result.options = o;
    return result;
}

}  // namespace pellorin
