// The remembered window: reading window.json (sound, missing, damaged), writing it back, and the
// command line winning over it; the keys that switch the full screen.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <fstream>

#include "app/Options.h"
#include "app/WindowState.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace pellorin {
namespace {

// The file is cut to nothing first and closed when the statement ends, so the tests can reuse one
// file for row after row and read it at once.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A row with a state demands an empty problem whatever its last column holds; a row without one
// demands that the problem contains that column.
struct ReadCase {
    const char* name;
    const char* text;
    std::optional<WindowState> state;  // expected when sound
    const char* problem;               // expected part of the problem otherwise
};

TEST(WindowStateTest, ReadsSoundFilesAndNamesWhatIsWrongWithDamagedOnes) {
    // The smallest size accepted is 90x160, and 89 and 159 are refused just below it. The huge
    // height does not fit in 32 bits, yet it must be reported as out of range and not as something
    // other than a whole number. In the row with extra members "x" stands without "y", which gives
    // no position and is no damage either.
    const ReadCase cases[] = {
        {"window", R"({"width": 720, "height": 1280, "fullscreen": false})", WindowState{720, 1280, false, std::nullopt}, ""},
        {"full screen", R"({"width": 600, "height": 900, "fullscreen": true})", WindowState{600, 900, true, std::nullopt}, ""},
        {"no full-screen member", R"({"width": 90, "height": 160})", WindowState{90, 160, false, std::nullopt}, ""},
        {"extra members", R"({"width": 540, "height": 960, "fullscreen": false, "x": 3})",
         WindowState{540, 960, false, std::nullopt}, ""},
        {"empty file", "", std::nullopt, "is not JSON"},
        {"cut short", R"({"width": 540, "hei)", std::nullopt, "is not JSON"},
        {"not an object", "[540, 960]", std::nullopt, "must hold an object"},
        {"no width", R"({"height": 960})", std::nullopt, "\"width\" is missing"},
        {"no height", R"({"width": 540})", std::nullopt, "\"height\" is missing"},
        {"width as text", R"({"width": "540", "height": 960})", std::nullopt, "\"width\" must be a whole number"},
        {"fractional height", R"({"width": 540, "height": 960.5})", std::nullopt,
         "\"height\" must be a whole number"},
        {"too narrow", R"({"width": 89, "height": 960})", std::nullopt, "\"width\" must be between 90 and 16384, got 89"},
        {"too short", R"({"width": 540, "height": 159})", std::nullopt, "\"height\" must be between 160"},
        {"negative", R"({"width": -540, "height": 960})", std::nullopt, "got -540"},
        {"huge", R"({"width": 540, "height": 99999999999})", std::nullopt, "\"height\" must be between"},
        {"full screen as text", R"({"width": 540, "height": 960, "fullscreen": "yes"})", std::nullopt,
         "\"fullscreen\" must be true or false"},
    };
    prefs_test::TempDir dir;
    const auto file = dir.path() / kWindowStateFile;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(file, c.text);
        // ReadWindowState reports damage without the step LoadRememberedWindow adds, which moves
        // the damaged file aside.
        WindowStateRead read = ReadWindowState(file);
        EXPECT_EQ(read.state, c.state);
        if (c.state) {
            EXPECT_EQ(read.problem, "");
        } else {
            EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        }
    }
}

// Having no file is the state of a first run, so it must differ from damage: no window in both
// cases, but no message here.
TEST(WindowStateTest, AMissingFileRemembersNothingAndIsNoProblem) {
    prefs_test::TempDir dir;
    WindowStateRead read = LoadRememberedWindow(dir.path());
    EXPECT_FALSE(read.state);
    EXPECT_EQ(read.problem, "");
}

TEST(WindowStateTest, ADamagedFileIsKeptAsideWithAMessageAndTheNextWriteStartsAfresh) {
    prefs_test::TempDir dir;
    const auto file = dir.path() / kWindowStateFile;
    WriteText(file, "{\"width\": 720, \"height\"");
    WindowStateRead read = LoadRememberedWindow(dir.path());
    EXPECT_FALSE(read.state);
    // The message has three parts, checked one by one: the full path with what is wrong, the size
    // used instead, and the name under which the file is kept.
    EXPECT_NE(read.problem.find(file.string() + " is not JSON"), std::string::npos) << read.problem;
    EXPECT_NE(read.problem.find("default size"), std::string::npos) << read.problem;
    EXPECT_NE(read.problem.find("window.json.damaged"), std::string::npos) << read.problem;
    // The file is moved and not copied; left in place, it would be found damaged again at the next
    // start.
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ifstream aside(dir.path() / "window.json.damaged");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function.
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{\"width\": 720, \"height\"");

    // The result is an optional error, so false means that the write succeeded. The new file goes
    // under the original name and leaves the way free for a normal load.
    ASSERT_FALSE(WriteWindowState(file, {600, 1000, true, std::nullopt}));
    EXPECT_EQ(LoadRememberedWindow(dir.path()).state, (WindowState{600, 1000, true, std::nullopt}));
}

TEST(WindowStateTest, WritingReplacesTheFileWhole) {
    prefs_test::TempDir dir;
    const auto file = dir.path() / kWindowStateFile;
    // The old content is longer than the new one, so a write over it in place would leave its tail
    // behind and break the JSON.
    WriteText(file, R"({"width": 1000, "height": 2000, "fullscreen": true, "padding": "xxxxxxxxxxxxxxxxxxxx"})");
    ASSERT_FALSE(WriteWindowState(file, {540, 960, false, std::nullopt}));
    EXPECT_EQ(ReadWindowState(file).state, (WindowState{540, 960, false, std::nullopt}));
    // No file with the .new name may stay beside the real one after a successful write.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "window.json.new"));
    // A folder that cannot be written says so.
    EXPECT_TRUE(WriteWindowState(dir.path() / "missing" / kWindowStateFile, {540, 960, false, std::nullopt}));
}

struct ChooseCase {
    const char* name;
    std::vector<std::string> args;
    std::optional<WindowState> remembered;
    WindowState expected;
};

// The two options differ in reach. --window sets the size and also leaves a remembered full
// screen, while --fullscreen sets just that flag and keeps the remembered size, 720x1280 here, or
// takes 540x960 when there is none.
TEST(WindowStateTest, TheCommandLineWinsOverTheRememberedWindow) {
    const WindowState windowed{720, 1280, false, std::nullopt}, full{600, 1000, true, std::nullopt};
    const ChooseCase cases[] = {
        {"first run", {}, std::nullopt, {540, 960, false, std::nullopt}},
        {"remembered window", {}, windowed, windowed},
        {"remembered full screen", {}, full, full},
        {"--window on a first run", {"--window", "450x800"}, std::nullopt, {450, 800, false, std::nullopt}},
        {"--window over a remembered window", {"--window", "450x800"}, windowed, {450, 800, false, std::nullopt}},
        {"--window leaves the full screen", {"--window", "450x800"}, full, {450, 800, false, std::nullopt}},
        {"--fullscreen on a first run", {"--fullscreen"}, std::nullopt, {540, 960, true, std::nullopt}},
        {"--fullscreen keeps the window's size for later", {"--fullscreen"}, windowed, {720, 1280, true, std::nullopt}},
        {"other options keep the remembered window", {"--seed", "3"}, full, full},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments go through the real parser, so the rows also cover how it marks a size as
        // given by the user and not left at its default.
        ParseResult parsed = ParseOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.output;
        EXPECT_EQ(ChooseWindow(*parsed.options, c.remembered), c.expected);
    }
}

TEST(WindowStateTest, F11AndAltEnterSwitchTheFullScreen) {
    struct KeyCase {
        SDL_Keycode key;
        uint16_t mod;
        bool toggles;
    };
    // F11 works with Shift held as well. Enter needs Alt, on either side, and the keypad's Enter
    // counts too; Ctrl with Enter or Alt with another key does nothing.
    const KeyCase cases[] = {
        {SDLK_F11, KMOD_NONE, true},       {SDLK_F11, KMOD_LSHIFT, true},     {SDLK_RETURN, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_RALT, true},    {SDLK_KP_ENTER, KMOD_LALT, true},  {SDLK_RETURN, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LCTRL, false},  {SDLK_ESCAPE, KMOD_LALT, false},   {SDLK_F10, KMOD_NONE, false},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(IsFullscreenToggleKey(c.key, c.mod), c.toggles) << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

// Where the window opens for the displays a player may have. The rectangles are the displays' usable
// areas in window units, as SDL gives them: a 3840x2160 display at scale 2 offers 1920x1080 of them
// (the drawable then has twice the pixels each way).
TEST(WindowPlacementTest, TheWindowOpensWholeOnADisplayThatIsThere) {
    const WindowState first{};  // nothing remembered: the defaults
    // WindowState has its position as an optional, so a size without a place stays distinct from a
    // place at 0,0.
    auto remembered = [](int w, int h, int x, int y) {
        WindowState s{w, h, false, std::nullopt};
        s.position = WindowPosition{x, y};
        return s;
    };
    struct Case {
        const char* name;
        std::vector<DesktopRect> displays;
        WindowState wanted;
        bool firstWindow;
        WindowBorders borders;
        DesktopRect expected;
    };
    // A first window takes nine tenths of the usable height at 9:16 and is centred: 738 gives 664
    // by 374, at x = (1366 - 374) / 2 = 496 and y = (738 - 664) / 2 = 37. Other windows shrink
    // only when they do not fit: under a title bar of 30, 738 leaves 708, so 540x960 becomes
    // 398x708. A remembered place is moved just as far as needed: 500 + 960 passes 1080, so y
    // becomes 120. A place on no display is dropped and the window centred.
    const Case cases[] = {
        {"1366x768 with a panel, first window", {{0, 0, 1366, 738}}, first, true, {}, {496, 37, 374, 664}},
        {"1920x1080, first window", {{0, 0, 1920, 1050}}, first, true, {}, {694, 52, 532, 945}},
        {"3840x2160 at scale 2, first window", {{0, 0, 1920, 1080}}, first, true, {}, {686, 54, 547, 972}},
        {"800x600, first window", {{0, 0, 800, 600}}, first, true, {}, {248, 30, 304, 540}},
        {"1366x768, --window 540x960 with a title bar", {{0, 0, 1366, 738}}, WindowState{540, 960, false, std::nullopt}, false,
         {30, 0, 0, 0}, {484, 30, 398, 708}},
        {"a second display at an offset keeps the window there", {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}},
         remembered(540, 960, 2200, 50), false, {}, {2200, 0, 432, 768}},
        {"a remembered window that fits stays where it was", {{0, 0, 1920, 1080}}, remembered(540, 960, 100, 60),
         false, {}, {100, 60, 540, 960}},
        {"partly below the bottom edge: moved up", {{0, 0, 1920, 1080}}, remembered(540, 960, 300, 500), false, {},
         {300, 120, 540, 960}},
        {"the display it was on is gone: centred on the one there", {{0, 0, 1366, 738}},
         remembered(540, 960, 2500, 100), false, {}, {475, 0, 415, 738}},
        {"off-screen to the upper left", {{0, 0, 1366, 738}}, remembered(300, 500, -4000, -3000), false, {},
         {533, 119, 300, 500}},
        {"no display known: as wanted", {}, remembered(540, 960, 10, 20), false, {}, {10, 20, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopRect r = PlaceWindow(c.wanted, c.firstWindow, c.displays, c.borders);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // With no display known, the wanted rectangle comes back unchanged and there is nothing it
        // could be checked against.
        if (c.displays.empty()) continue;
        // Whole on one display, decorations included, at the shape asked for (a pixel's rounding).
        bool whole = false;
        // The outer frame must fit inside a single display; a window spread over two of them does
        // not count as whole. The borders are added on all four sides because the rectangle itself
        // covers the content alone.
        for (const DesktopRect& d : c.displays)
            whole = whole || (r.x - c.borders.left >= d.x && r.y - c.borders.top >= d.y &&
                              r.x + r.w + c.borders.right <= d.x + d.w && r.y + r.h + c.borders.bottom <= d.y + d.h);
        EXPECT_TRUE(whole);
        // A first window is held to 9:16, others to the shape they asked for. Rounding to whole
        // units shifts the ratio a little: 374 / 664 is 0.5633 against 0.5625, well within the
        // tolerance.
        const double shape = c.firstWindow ? 9.0 / 16.0 : double(c.wanted.width) / c.wanted.height;
        EXPECT_NEAR(double(r.w) / r.h, shape, 0.005);
    }
}

TEST(WindowPlacementTest, ThePlaceIsRememberedAndAFileWithoutOneOpensCentred) {
    prefs_test::TempDir dir;
    const auto file = dir.path() / kWindowStateFile;
    WindowState s{600, 1000, false, std::nullopt};
    // Coordinates left of or above the primary display are negative, so unlike the size a place
    // may not be refused for being below zero.
    s.position = WindowPosition{-1200, 40};  // a display left of the primary one
    ASSERT_EQ(WriteWindowState(file, s), std::nullopt);
    EXPECT_EQ(ReadWindowState(file).state, s);
    // A place of the wrong kind is named as any other damage.
    WriteText(file, R"({"width": 540, "height": 960, "x": "left", "y": 3})");
    // Width and height are sound in both texts, so the problem can come from the place alone:
    // first a wrong kind of value, then a number too large for the range.
    EXPECT_NE(ReadWindowState(file).problem.find("\"x\" must be a whole number"), std::string::npos);
    WriteText(file, R"({"width": 540, "height": 960, "x": 1, "y": 1000000000000})");
    EXPECT_NE(ReadWindowState(file).problem.find("\"y\" must be between"), std::string::npos);
    // --window asks for a size: the window opens centred whatever place was remembered.
    Options o;
    // The options are filled in by hand, so windowGiven has to be set along with the size: it is
    // what tells a requested size from the defaults.
    o.windowGiven = true;
    o.windowWidth = 450;
    o.windowHeight = 800;
    // The remembered state passed in does have a position, -1200,40, so an empty one shows that it
    // was dropped on purpose. Keeping it would put a window of a new size at a place chosen for
    // the old one.
    EXPECT_EQ(ChooseWindow(o, s).position, std::nullopt);
}

}  // namespace
}  // namespace pellorin
