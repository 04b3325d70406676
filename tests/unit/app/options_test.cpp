// The command line's numbers and outside text: plain messages, arguments quoted at most once, cut and
// escaped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/Options.h"
#include "app/Printable.h"

namespace pellorin {
namespace {

// The search resumes one character after a hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The tests compare the result with 1 to demand that a text is there and is not
// repeated.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Options, NumbersAreCheckedWithPlainMessages) {
    // The message is looked for as a part of the output, so the --autoplay-buy row demands no more
    // than that the option is named.
    struct Case {
        std::vector<std::string> args;
        std::string message;  // "" when accepted
    };
    // Twenty nines exceed what 64 bits can hold (at most 18446744073709551615), yet they must be
    // reported as out of bounds and not as something other than a number; the sign decides which
    // bound is named. The seed takes the whole unsigned 64-bit range, so its largest value passes
    // and the next one is refused.
    const Case cases[] = {
        {{"--levels", "0"}, "--levels must be at least 1"},
        {{"--levels", "100001"}, "--levels must be at most 100000"},
        {{"--levels", "3"}, ""},
        {{"--frames", "99999999999999999999"}, "--frames must be at most 100000000"},
        {{"--frames", "-99999999999999999999"}, "--frames must be at least 0"},
        {{"--frames", "100000000"}, ""},
        {{"--frames", "0x10"}, "--frames takes a whole number, got \"0x10\""},
        {{"--frames", ""}, "--frames takes a whole number"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "18446744073709551616"}, "--seed must be at most 18446744073709551615"},
        {{"--play-level", "-1"}, "--play-level must be at least 0"},
        {{"--play-level", "2"}, ""},
        // The wall clock's start: whole seconds within 2000 and 2200.
        {{"--now", "946684800"}, ""},
        {{"--now", "946684799"}, "--now must be at least 946684800"},
        {{"--now", "7258118401"}, "--now must be at most 7258118400"},
        {{"--now", "1.5"}, "--now takes a whole number, got \"1.5\""},
        {{"--autoplay-buy", "dearest"}, "--autoplay-buy"},
    };
    for (const Case& c : cases) {
        ParseResult r = ParseOptions(c.args);
        // Both elements are indexed without a check, so a row needs an option and a value.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        if (c.message.empty()) {
            EXPECT_TRUE(r.options.has_value()) << r.output;
            continue;
        }
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_LT(r.output.size(), 200u) << "no usage or bound of hundreds of digits after a value error";
    }
    // Acceptance alone would not show that a value landed in its own field, so three different
    // numbers are given at once.
    ParseResult ok = ParseOptions({"--frames", "7", "--levels", "2", "--seed", "9", "--check-assets"});
    ASSERT_TRUE(ok.options);
    EXPECT_EQ(ok.options->frames, 7);
    EXPECT_EQ(ok.options->levels, 2);
    EXPECT_TRUE(ok.options->seedGiven);
    EXPECT_TRUE(ok.options->checkAssets);
}

TEST(Options, EmptyPathsAreRefusedNotTakenAsNotGiven) {
    // --data-dir '' would otherwise open the user's own saved game.
    for (const char* option : {"--data-dir", "--cache-dir", "--report", "--screenshot", "--record"}) {
        ParseResult r = ParseOptions({option, ""});
        EXPECT_EQ(r.exitCode, 2) << option;
        EXPECT_NE(r.output.find(std::string(option) + " takes a path, got an empty one"), std::string::npos)
            << r.output;
    }
    // The files of these are checked for existence: an empty one is refused all the same.
    for (const char* option : {"--script", "--assets"}) EXPECT_EQ(ParseOptions({option, ""}).exitCode, 2) << option;
    // A single space is not empty: it is accepted as a path and kept untrimmed.
    ParseResult given = ParseOptions({"--data-dir", " ", "--report", "r.json"});
    ASSERT_TRUE(given.options) << given.output;
    EXPECT_EQ(given.options->dataDir, " ");
}

TEST(Options, HugeAndBinaryArgumentsAreCutAndEscaped) {
    // 10 * 1024 * 1024 is 10485760, the byte count the message must give in place of the argument
    // itself.
    const std::string huge(10 * 1024 * 1024, 'a');
    // The first entry is spelled out as a vector because the loop takes its element type from it;
    // the bare brace lists after it have no type of their own.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{huge}, {"--script", huge}, {"--window", huge}}) {
        ParseResult r = ParseOptions(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_LT(r.output.size(), 300u);
        EXPECT_NE(r.output.find("(10485760 bytes)"), std::string::npos) << r.output;
    }
    // A control byte, the terminal sequence for red text, and two bytes that cannot occur in
    // UTF-8. The ESC must come out as the four visible characters \x1B, with the harmless rest of
    // the sequence unchanged.
    const std::string garbage = "\x01\x1b[31m\xff\xfe";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--window", garbage}, {garbage}, {"--frames", garbage}}) {
        ParseResult r = ParseOptions(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\xff'), std::string::npos);
        EXPECT_EQ(Count(r.output, "\\x1B[31m"), 1u) << r.output;
    }
}

TEST(Options, HelpNamesTheKindOfEveryValueTheExitStatusesAndTheFolders) {
    // The folders are this user's: the help says where they are here.
    const char* names[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    std::vector<std::optional<std::string>> saved;
    // The values are copied, since the pointer from getenv need not survive the setenv calls
    // below. An unset variable is kept apart from an empty one so that it can be unset again.
    for (const char* name : names) {
        const char* old = std::getenv(name);
        saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", "/d/share", 1);
    ::setenv("XDG_CONFIG_HOME", "/d/config", 1);
    ::setenv("XDG_CACHE_HOME", "/d/cache", 1);
    const ParseResult r = ParseOptions({"--help"});
    // The environment belongs to the whole process, so it is put back before the first ASSERT: a
    // failing one leaves the function and would hand these folders to later tests.
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
        else ::unsetenv(names[i]);
    // Help yields no options although its exit code is 0, so a caller cannot take a missing
    // options value for an error.
    ASSERT_FALSE(r.options.has_value());
    EXPECT_EQ(r.exitCode, 0);
    const std::string& help = r.output;

    const std::pair<const char*, const char*> kinds[] = {
        {"--seed", "UINT"},     {"--frames", "UINT"},     {"--levels", "UINT"},     {"--play-level", "UINT"},
        {"--unlock-to", "UINT"}, {"--window", "WxH"},     {"--data-dir", "DIR"},    {"--cache-dir", "DIR"},
        {"--assets", "DIR"},    {"--script", "FILE"},     {"--report", "FILE"},     {"--screenshot", "FILE"},
    };
    // The two leading spaces and the one behind the kind tie the match to the option's own entry,
    // not to a mention of it in another text.
    for (const auto& [option, kind] : kinds)
        EXPECT_EQ(Count(help, "  " + std::string(option) + " " + kind + " "), 1u) << option << "\n" << help;
    // TEXT is left only where the choices follow it.
    for (size_t at = help.find(" TEXT"); at != std::string::npos; at = help.find(" TEXT", at + 1))
        EXPECT_EQ(help.compare(at, 7, " TEXT:{"), 0) << help.substr(at > 30 ? at - 30 : 0, 60);

    // The leading line break pins a status to the start of its line.
    for (const char* line : {"\n  0  success", "\n  1  a script expectation failed", "\n  2  bad command line",
                             "\n  3  the data folder cannot be used"})
        EXPECT_EQ(Count(help, line), 1u) << line << "\n" << help;
    for (const char* folder : {"(here /d/share/pellorin)", "(here /d/config/pellorin)", "(here /d/cache/pellorin)",
                               "pellorin.log in the data folder"})
        EXPECT_EQ(Count(help, folder), 1u) << folder << "\n" << help;
}

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsUtf8) {
    EXPECT_EQ(Quoted("plain"), "\"plain\"");
    EXPECT_EQ(Quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(Quoted("\x1b[2J\x7f\n"), "\"\\x1B[2J\\x7F\\x0A\"");
    EXPECT_EQ(Quoted("草地 ok"), "\"草地 ok\"");
    // These are the first two bytes of a three-byte character; without the third, both are
    // escaped.
    EXPECT_EQ(Quoted("\xe8\x8d"), "\"\\xE8\\x8D\"");  // a cut UTF-8 sequence
    EXPECT_EQ(Quoted("\xc0\xaf"), "\"\\xC0\\xAF\"");  // an overlong form
    // The limit counts bytes of the input, not of the escaped output, and the size given after a
    // cut is that of the whole input.
    EXPECT_EQ(Quoted("abcdef", 3), "\"abc…\" (6 bytes)");
    // Four bytes hold one whole character of three and the first byte of the next, which is
    // escaped.
    EXPECT_EQ(Quoted("草草", 4), "\"草\\xE8…\" (6 bytes)");  // never half a character raw
    EXPECT_EQ(Printable("line\none", 100), "line\\x0Aone");
    // Unlike Quoted, Printable marks a cut without giving the size.
    EXPECT_EQ(Printable("abcdef", 2), "ab…");
}

}  // namespace
}  // namespace pellorin
