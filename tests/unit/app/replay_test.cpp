// Replay files: every event comes back exactly as it was recorded (a pointer's float position to the
// bit, a key name with a space), a malformed line is no event, the whole file round-trips with its
// saved game, and an edited, cut or foreign file is refused with a message saying why. The settings
// digest follows every byte of the settings and templates and nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Replay.h"

namespace pellorin {
namespace {

namespace fs = std::filesystem;

TEST(ReplayEvents, EveryKindComesBackAsItWasRecorded) {
    // A row lists the members in order and leaves the rest at their defaults. 9000000000 is beyond
    // 32 bits, and -1.0000000001 would become -1 if it passed through a float or were printed with
    // six digits.
    const ReplayEvent cases[] = {
        {'d', 0, 0, 270.5f, 480.0f},
        {'m', 17, 3, 0.1f, -12.345678f},  // floats with no short decimal form
        {'u', 9000000000LL, 1, 1e-7f, 16383.999f},
        {'c', 5, 2},
        {'k', 40, 0, 0, 0, 0.0, "AC Back"},
        {'f', 41, 0, 0, 0, 1.0},
        {'f', 42, 0, 0, 0, 0.0},
        {'a', 43, 0, 0, 0, 1.0},
        {'w', 44, 0, 0, 0, 86400.25},
        {'w', 45, 0, 0, 0, -1.0000000001},
        {'o', 46, 0, 0, 0, 0.0, "FarmPanel"},
    };
    for (const ReplayEvent& e : cases) {
        // The text goes into the trace, so a failure shows the line that did not parse back.
        const std::string line = EventText(e);
        SCOPED_TRACE(line);
        const std::optional<ReplayEvent> back = ParseEventText(line);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, e);
    }
}

TEST(ReplayEvents, AMalformedLineIsNoEvent) {
    // Most rows are one step away from the sound line "12 d 0 1 2": a number missing or added, a
    // negative or non-numeric start, a doubled letter. The words nan and inf need a row because
    // common number parsers accept them. For 'f', 0 and 1 come back in the test above while 2 is
    // refused here.
    for (const char* line : {"", "12", "12 d", "12 d 0 1", "12 d 0 1 2 3", "-1 d 0 1 2", "x d 0 1 2", "12 dd 0 1 2",
                             "12 d 0 nan 2", "12 d 0 inf 2", "12 f 2", "12 f", "12 w abc", "12 k", "12 z 1",
                             "12 c 1 2"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseEventText(line));
    }
}

// The values are picked to expose lossy storage: the seed is 2^64 - 1, which a double would round
// up to 2^64, the saved game mixes a float, an integer and a text with quotes inside, and the last
// event falls on frame 600, equal to the frame count.
Replay Sample() {
    Replay r;
    r.version = "1.2.3";
    r.settingsDigest = "0123456789abcdef";
    r.testConfig = true;
    r.seed = 18446744073709551615ull;  // all 64 bits
    r.now = 1798329600.0;
    r.viewportWidth = 618;
    r.viewportHeight = 1100;
    r.options = {{"play_level", 2}};
    r.store = {{"Gold", 0.1f}, {"PlayTimes", int32_t(-7)}, {"AnimalRecord", std::string("{\"0\":{\"count\":3}}")}};
    r.frames = 600;
    r.events = {{'d', 0, 0, 1.5f, 2.5f}, {'u', 600, 0, 1.5f, 2.5f}};
    r.results = engine::Json::array({{{"id", 2}, {"pass", true}}});
    return r;
}

TEST(ReplayFile, RoundTripsWithItsSavedGame) {
    const Replay r = Sample();
    const ReplayRead read = ParseReplay(ReplayText(r));
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& b = *read.replay;
    EXPECT_EQ(b.version, r.version);
    EXPECT_EQ(b.settingsDigest, r.settingsDigest);
    EXPECT_EQ(b.testConfig, r.testConfig);
    EXPECT_EQ(b.seed, r.seed);
    EXPECT_EQ(b.now, r.now);
    EXPECT_EQ(b.viewportWidth, 618);
    EXPECT_EQ(b.viewportHeight, 1100);
    EXPECT_EQ(b.options, r.options);
    EXPECT_EQ(b.frames, r.frames);
    EXPECT_EQ(b.events, r.events);
    EXPECT_EQ(b.results, r.results);
    // A fatal check, because the loop below indexes both lists by the same position; it also makes
    // the order of the entries count.
    ASSERT_EQ(b.store.size(), r.store.size());
    for (size_t i = 0; i < r.store.size(); ++i) {
        EXPECT_EQ(b.store[i].key, r.store[i].key);
        EXPECT_EQ(b.store[i].value, r.store[i].value) << "kinds and values exact, the float too";
    }
}

TEST(ReplayFile, AnEditedCutOrForeignFileIsRefusedWithItsReason) {
    const std::string good = ReplayText(Sample());
    // The header is the first line, so the body starts just behind the first line break.
    const size_t body = good.find('\n') + 1;
    std::string edited = good;
    // The quoted key takes 6 characters. With a colon and at most one space behind it, position 8
    // is the seed's first or second digit, 1 or 8, so writing 7 there does change the body.
    edited[good.find("\"seed\"") + 8] = '7';  // one digit of the body
    std::string header = good;
    // Just the first word is replaced; the rest of the header and the body stay as written, so the
    // refusal can come from the kind of file alone.
    header.replace(0, good.find(' '), "other-replay");
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"one digit changed", edited, "does not match its digest"},
        {"cut short", good.substr(0, good.size() / 2), "does not match its digest"},
        {"empty", "", "no header line"},
        {"another kind of file", header, "not a replay"},
        {"another format", "pellorin-replay 2 0000000000000000\n{}\n", "format 2"},
        {"the body alone", good.substr(body), "not a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRead read = ParseReplay(c.text);
        EXPECT_FALSE(read.replay);
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

// An empty text means the replay may be played. The two refusals change one value at a time, so
// each message is tied to its own cause, and the first names the recording version, not the
// running one.
TEST(ReplayFile, OnlyTheVersionAndSettingsThatRecordedItPlayIt) {
    const Replay r = Sample();
    EXPECT_EQ(ReplayRefusal(r, "1.2.3", "0123456789abcdef"), "");
    EXPECT_NE(ReplayRefusal(r, "1.2.4", "0123456789abcdef").find("recorded by version 1.2.3"), std::string::npos);
    EXPECT_NE(ReplayRefusal(r, "1.2.3", "fedcba9876543210").find("other settings"), std::string::npos);
}

class SettingsDigestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // clearing it first drops what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("pellorin_digest_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Write("settings/game_setting.json", "{\"a\": 1}");
        Write("templates/ui/Panel.json", "{}");
        Write("sprites/x.svg", "<svg/>");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Missing folders are made on the way. The stream is a temporary that closes at the end of its
    // statement, so the text is in the file before a digest is taken.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(SettingsDigestTest, FollowsTheSettingsAndTemplatesAndNothingElse) {
    const std::string first = SettingsDigest(dir);
    EXPECT_EQ(SettingsDigest(dir), first) << "the same files, the same digest";
    Write("sprites/x.svg", "<svg width='2'/>");
    EXPECT_EQ(SettingsDigest(dir), first) << "a picture does not change the play";
    Write("settings/game_setting.json", "{\"a\": 2}");
    // The second digest becomes the new baseline, so the template's edit below is judged apart
    // from the settings' edit.
    const std::string second = SettingsDigest(dir);
    EXPECT_NE(second, first);
    // As JSON this equals "{}", so a changed digest shows that the bytes count and not the parsed
    // value.
    Write("templates/ui/Panel.json", "{ }");
    EXPECT_NE(SettingsDigest(dir), second);
    // A file moved to another name is another set of settings, even with the same bytes.
    Write("settings/game_setting.json", "{\"a\": 1}");
    Write("templates/ui/Panel.json", "{}");
    // The files were rewritten in between, so getting the first digest back shows that it does not
    // depend on when they were written.
    EXPECT_EQ(SettingsDigest(dir), first);
    fs::rename(dir / "templates/ui/Panel.json", dir / "templates/ui/Other.json");
    EXPECT_NE(SettingsDigest(dir), first);
}

}  // namespace
}  // namespace pellorin
