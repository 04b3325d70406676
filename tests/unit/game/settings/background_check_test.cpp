#include "game/settings/BackgroundCheck.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/SpriteAsset.h"
#include "game/settings/SettingsLoader.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The game's assets, with a copy of the background templates this test may change.
class BackgroundAssets {
  public:
    BackgroundAssets() {
        const fs::path game(PELLORIN_DEFAULT_ASSETS);
        for (const auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "templates") fs::create_symlink(e.path(), dir.path() / e.path().filename());
        fs::create_directory(dir.path() / "templates");
        for (const auto& e : fs::directory_iterator(game / "templates"))
            if (e.path().filename() != "background")
                fs::create_symlink(e.path(), dir.path() / "templates" / e.path().filename());
        fs::copy(game / "templates/background", dir.path() / "templates/background");
    }
    engine::AssetRoot Root() const { return engine::AssetRoot(dir.path()); }
    std::string CityFile() const { return (dir.path() / "templates/background/City0.json").string(); }
    engine::Json City() const { return engine::LoadJsonFile(CityFile()); }
    void SetCity(const engine::Json& j) const { std::ofstream(CityFile()) << j.dump(2); }

    prefs_test::TempDir dir;
};

TEST(BackgroundCheck, TheGameBackgroundsCoverTheView) {
    const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    for (bool test : {false, true}) {
        const pellorin::SettingsBundle b = pellorin::LoadSettingsBundle(assets, test);
        for (const pellorin::CityData& city : b.citySetting->cities)
            EXPECT_NO_THROW(pellorin::CheckBackgroundTemplate(assets, city.BGPrefabPath)) << city.BGPrefabPath;
    }
}

TEST(BackgroundCheck, SettingsRefuseALayerTooShortForTheViewPlusOneTile) {
    BackgroundAssets a;
    const struct {
        int keep;        // tiles left on the field layer (one view wide)
        float scale;     // x scale of every field tile
        bool accepted;
    } cases[] = {{4, 1.0f, true}, {3, 1.0f, true}, {2, 1.0f, false}, {1, 1.0f, false}, {0, 1.0f, false},
                 {2, 2.0f, true}, {3, 0.5f, false}};
    const engine::Json original = a.City();
    for (const auto& c : cases) {
        engine::Json city = original;
        engine::Json& field = city["children"][2];
        ASSERT_EQ(field["name"], "Field");
        engine::Json& tiles = field["children"];
        while (tiles.size() > size_t(c.keep)) tiles.erase(tiles.size() - 1);
        for (engine::Json& t : tiles) t["transform"]["scale"] = {c.scale, 1.0f};
        a.SetCity(city);
        SCOPED_TRACE(std::to_string(c.keep) + " tiles at scale " + std::to_string(c.scale));
        if (c.accepted) {
            EXPECT_NO_THROW(pellorin::LoadSettingsBundle(a.Root(), false));
            continue;
        }
        try {
            pellorin::LoadSettingsBundle(a.Root(), false);
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.File(), a.CityFile());
            EXPECT_EQ(e.JsonPath(), "/children/2");
            EXPECT_NE(std::string(e.what()).find("\"Field\" has " + std::to_string(c.keep) + " tiles"),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot cover the view"), std::string::npos) << e.what();
        }
    }
}

TEST(BackgroundCheck, AScrollingTileWithoutASizeIsRefusedAtItsPath) {
    BackgroundAssets a;
    engine::Json city = a.City();
    city["children"][2]["children"][1]["components"][0].erase("size");
    a.SetCity(city);
    try {
        pellorin::CheckBackgroundTemplate(a.Root(), "templates/background/City0.json");
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/children/2/children/1");
    }
}

// The scrolling layers of a background as text, one line a layer and one a tile: what sets where the
// layers lie and how they scroll (kind, direction, sorting layer, order, size, flip, scale), not the
// pictures they show.
std::string LayerLayout(const engine::Json& bg) {
    std::ostringstream out;
    for (const engine::Json& layer : bg.value("children", engine::Json::array())) {
        out << layer.value("name", std::string()) << ":";
        for (const engine::Json& c : layer.value("components", engine::Json::array())) out << " " << c.dump();
        out << "\n";
        for (const engine::Json& tile : layer.value("children", engine::Json::array())) {
            out << "  " << tile.value("transform", engine::Json::object()).dump();
            for (engine::Json c : tile.value("components", engine::Json::array())) {
                c.erase("sprite");
                out << " " << c.dump();
            }
            out << "\n";
        }
    }
    return out.str();
}

// The pictures the tiles of a background show.
std::set<std::string> TileSprites(const engine::Json& bg) {
    std::set<std::string> sprites;
    for (const engine::Json& layer : bg.value("children", engine::Json::array()))
        for (const engine::Json& tile : layer.value("children", engine::Json::array()))
            for (const engine::Json& c : tile.value("components", engine::Json::array()))
                if (c.value("type", std::string()) == "SpriteRenderer")
                    sprites.insert(c.value("sprite", std::string()));
    return sprites;
}

std::vector<fs::path> BackgroundTemplates(const fs::path& assets) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(assets / "templates/background"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every background a city may name, named by a city yet or not, lays its layers out as the first
// city's does, so the play field, the fence and the truck stand where they stand there; its tiles
// cover the view; and each layer shows its own picture, not the first city's.
TEST(BackgroundCheck, EveryBackgroundHasTheFirstCitysLayersAndItsOwnPictures) {
    const fs::path root(PELLORIN_DEFAULT_ASSETS);
    const engine::AssetRoot assets(root);
    const engine::Json first = engine::LoadJsonFile(root / "templates/background/City0.json");
    const std::set<std::string> firstSprites = TileSprites(first);
    const std::vector<fs::path> files = BackgroundTemplates(root);
    ASSERT_GE(files.size(), 3u);
    std::set<std::string> seen;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string rel = "templates/background/" + file.filename().string();
        EXPECT_NO_THROW(pellorin::CheckBackgroundTemplate(assets, rel));
        const engine::Json bg = engine::LoadJsonFile(file);
        EXPECT_EQ(LayerLayout(bg), LayerLayout(first));
        const std::set<std::string> sprites = TileSprites(bg);
        EXPECT_EQ(sprites.size(), firstSprites.size());
        for (const std::string& sprite : sprites) {
            EXPECT_TRUE(fs::is_regular_file(root / sprite)) << sprite;
            EXPECT_EQ(seen.count(sprite), 0u) << sprite << " shown by two backgrounds";
            seen.insert(sprite);
        }
    }
}

// Where two copies of a picture laid side by side show a seam: rasterised `height` pixels high as the
// game does, the rows where its last column does not go on into its first (premultiplied colour or
// coverage jumps). Returns the longest run of such rows, in the picture's own units; -1 when it cannot
// be drawn. A thing cut off by a side, or a band whose two sides stand at different heights, makes a
// run as tall as itself; a sharp edge that happens to cross the side makes a pixel or two.
float LongestSeam(const fs::path& file, int height) {
    const std::optional<engine::Vec2> natural = engine::ReadImageNaturalSize(file);
    SDL_Surface* raw = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
        raw = IMG_LoadSizedSVG_RW(rw, 0, height);
        SDL_RWclose(rw);
    }
    if (!natural || !raw) return -1.0f;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return -1.0f;
    const auto pixel = [s](int x, int y) {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    };
    int longest = 0, run = 0;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* a = pixel(s->w - 1, y);
        const Uint8* b = pixel(0, y);
        int jump = std::abs(int(a[3]) - int(b[3]));
        for (int c = 0; c < 3; ++c)
            jump = std::max(jump, std::abs(int(a[c]) * a[3] - int(b[c]) * b[3]) / 255);
        run = jump > 16 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const float rows = float(s->h);
    SDL_FreeSurface(s);
    return float(longest) * natural->y / rows;
}

// The measure on small pictures: the faults it is there to find, and their mended twins.
TEST(BackgroundCheck, TheSeamMeasureFindsWhereAPictureDoesNotGoOnIntoItsNextCopy) {
    prefs_test::TempDir dir;
    const auto svg = [&dir](const std::string& body) {
        const fs::path file = dir.path() / "tile.svg";
        std::ofstream(file)
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)"
            << R"(<defs><radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="380" cy="100" r="150">)"
            << R"(<stop offset="0" stop-color="#fff8c8" stop-opacity="0.8"/>)"
            << R"(<stop offset="1" stop-color="#fff8c8" stop-opacity="0"/></radialGradient></defs>)" << body
            << "</svg>";
        return file;
    };
    const std::string sky = R"(<rect width="400" height="400" fill="#3aa6ea"/>)";
    const struct {
        const char* name;
        std::string body;
        bool seam;
    } cases[] = {
        {"one colour", sky, false},
        {"a band across, the same height at both sides",
         R"(<path d="M0 200Q200 120 400 200L400 400L0 400Z" fill="#62b244"/>)", false},
        {"a band whose sides stand at different heights",
         R"(<path d="M0 140L400 260L400 400L0 400Z" fill="#62b244"/>)", true},
        {"a cloud cut off by the right side", sky + R"(<circle cx="390" cy="100" r="60" fill="#ffffff"/>)",
         true},
        {"the cloud drawn again a tile over",
         sky +
             R"(<circle cx="390" cy="100" r="60" fill="#ffffff"/><circle cx="-10" cy="100" r="60" fill="#ffffff"/>)",
         false},
        {"a faint glow cut off by the right side",
         sky + R"svg(<circle cx="380" cy="100" r="150" fill="url(#glow)"/>)svg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float seam = LongestSeam(svg(c.body), 200);
        ASSERT_GE(seam, 0.0f);
        if (c.seam)
            EXPECT_GE(seam, 60.0f);
        else
            EXPECT_LE(seam, 4.0f);
    }
}

// The layers scroll, tile after tile: every background's pictures meet their next copies without a
// seam, rasterised as the game rasterises them, at a small and at a full screen's height.
TEST(BackgroundCheck, EveryScrollingPictureMeetsItsNextCopyWithoutASeam) {
    const fs::path root(PELLORIN_DEFAULT_ASSETS);
    std::set<std::string> sprites;
    for (const fs::path& file : BackgroundTemplates(root))
        for (const std::string& sprite : TileSprites(engine::LoadJsonFile(file))) sprites.insert(sprite);
    ASSERT_GE(sprites.size(), 9u);
    for (const std::string& sprite : sprites)
        for (int height : {480, 960}) {
            const float seam = LongestSeam(root / sprite, height);
            EXPECT_GE(seam, 0.0f) << sprite << " cannot be drawn";
            EXPECT_LE(seam, 40.0f) << sprite << " at " << height << " px high: a seam " << seam << " high";
        }
}

}  // namespace
