// The check of authored data before play: templates and sprites reached through references, with the
// file and JSON path of the fault and of the reference that led to it; the game's own assets pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/bootstrap/GameComponents.h"
#include "game/settings/AssetCheck.h"

namespace pellorin {
namespace {

namespace fs = std::filesystem;

// Picture and Spawner hold one file reference each, to a sprite and to a template, which is all
// the walk from file to file needs.
struct Picture : engine::Component {
    std::string sprite;
};
struct Spawner : engine::Component {
    std::string prefab;
};

const char* kGoodSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";

// Writes a sound chain of three files, scene to item to sprite, and registers the two components
// that link them. A test then breaks or adds a file and looks at the message from Check. The
// folder name carries the process id, so test processes running side by side do not share a tree.
class AssetCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pellorin_assetcheck_" + std::to_string(::getpid()));
        fs::remove_all(root);
        registry.Register<Picture>(
            "Picture", [](Picture& p, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
                p.sprite = r.FileRef("sprite", ctx.assets, "");
            });
        registry.Register<Spawner>(
            "Spawner", [](Spawner& s, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
                s.prefab = r.FileRef("prefab", ctx.assets);
            });
        // A scene that spawns an item, which shows a picture.
        Write("templates/scene.json",
              R"({"name": "Scene", "components": [{"type": "Spawner", "prefab": "templates/item.json"}]})");
        Write(
            "templates/item.json",
            R"({"name": "Item", "children": [{"name": "Art", "components": [{"type": "Picture", "sprite": "sprites/item.svg"}]}]})");
        Write("sprites/item.svg", kGoodSvg);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // Opening truncates, so a test replaces a file of the sound tree as a whole.
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // The check from the scene; the message of its fault, "" when sound.
    std::string Check(AssetCheckOptions options = {}) {
        // Turns the outcome into a string so that tests can compare it: the check throws at a
        // fault, and a return without a throw gives "". An exception of another type is not caught
        // and fails the test. The counts go into the result member, which is not reset here, so
        // the tests read them after their first Check.
        try {
            CheckReferencedAssets(engine::AssetRoot(root), registry, {{"", "", "templates/scene.json"}},
                                  options, result);
        } catch (const engine::AssetError& e) {
            return e.what();
        }
        return "";
    }
    fs::path root;
    engine::ComponentRegistry registry;
    AssetCheckResult result;
};

// Two templates, the scene and the item it spawns, and one sprite, found on a child of the item.
TEST_F(AssetCheckTest, FollowsTemplatesToTheirSprites) {
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(result.templates, 2u);
    EXPECT_EQ(result.sprites, 1u);
}

// A fault inside a template is reported at its own JSON path, with the reference that led there. A
// sprite that is missing or cannot be drawn is reported at the reference in item.json. Of the two
// scale cases, 1e39 is beyond the largest float (about 3.4e38) and fails at /scale/0 as not
// finite, while 1e20 fits a float but breaks the bounds, which are reported for the scale as a
// whole.
TEST_F(AssetCheckTest, FaultsNameTheFilePathAndWhereTheyWereReferenced) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        std::vector<std::string> expected;  // parts of the one message
    };
    const Case cases[] = {
        {"unknown component",
         "templates/item.json",
         R"({"name": "Item", "components": [{"type": "Sprite"}]})",
         {"item.json: /components/0/type", "unknown component type \"Sprite\"",
          "used by " + (root / "templates/scene.json").string() + ": /components/0/prefab"}},
        {"field of the wrong kind",
         "templates/item.json",
         R"({"name": "Item", "components": [{"type": "Picture", "sprite": 3}]})",
         {"item.json: /components/0/sprite", "expected a string"}},
        {"number too big for a float",
         "templates/item.json",
         R"({"name": "Item", "transform": {"scale": [1e39, 1]}})",
         {"item.json: /transform/scale/0", "finite"}},
        {"scale beyond the bounds",
         "templates/item.json",
         R"({"name": "Item", "transform": {"scale": [1e20, 1]}})",
         {"item.json: /transform/scale", "-1000 to 1000"}},
        {"misspelt field",
         "templates/item.json",
         R"({"name": "Item", "components": [{"type": "Picture", "sprte": "sprites/item.svg"}]})",
         {"item.json: /components/0/sprte", "unknown member \"sprte\" of component \"Picture\""}},
        {"unknown member of an object",
         "templates/item.json",
         R"({"name": "Item", "actve": false})",
         {"item.json: /actve", "unknown member \"actve\""}},
        {"broken JSON", "templates/item.json", "{\"name\": ", {"item.json", "invalid JSON"}},
        {"missing sprite", "sprites/item.svg", "", {}},  // replaced below: the file is removed
        {"garbage sprite",
         "sprites/item.svg",
         "\x01\x02garbage\xff",
         {"item.json: /children/0/components/0/sprite", "sprite \"sprites/item.svg\" cannot be drawn",
          "no <svg> root element"}},
        {"sprite without a size",
         "sprites/item.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>",
         {"/children/0/components/0/sprite", "neither width and height nor a viewBox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the sound tree, so the file broken by the case before is whole again. This also
        // runs Register for both components once more on the same registry.
        SetUp();
        std::vector<std::string> expected = c.expected;
        // Write can change a file but not take it away, so this case is picked out by name and
        // gets its expected parts here; renaming it in the table means renaming it here.
        if (std::string(c.name) == "missing sprite") {
            fs::remove(root / c.file);
            expected = {"item.json: /children/0/components/0/sprite", "\"sprites/item.svg\" does not exist"};
        } else {
            Write(c.file, c.text);
        }
        const std::string message = Check();
        ASSERT_FALSE(message.empty());
        for (const std::string& part : expected) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// The walk from the scene does not reach the broken file, so the plain check passes; everyFile
// finds it.
TEST_F(AssetCheckTest, EveryFileAlsoChecksWhatNothingNames) {
    Write("templates/unused.json", R"({"name": "Unused", "components": [{"type": "NoSuchThing"}]})");
    EXPECT_EQ(Check(), "");
    AssetCheckOptions all;
    all.everyFile = true;
    const std::string message = Check(all);
    EXPECT_NE(message.find("unused.json: /components/0/type"), std::string::npos) << message;
    // The check stops at a fault, so the broken template has to go before the broken sprite can be
    // the one reported.
    fs::remove(root / "templates/unused.json");
    Write("sprites/unused.svg", "not a picture");
    EXPECT_NE(Check(all).find("unused.svg"), std::string::npos);
}

// Sounds named by the data are checked by the synthesiser's own rules, each once, with the reference
// that led to a broken one; --check-assets also checks those nothing names.
TEST_F(AssetCheckTest, SoundsAreCheckedByTheSynthesisersRules) {
    // Borrows Spawner to hold the clip path; the test needs the reference and not a component of
    // its own.
    registry.Register<Spawner>("Noise", [](Spawner& s, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
        s.prefab = r.FileRef("clip", ctx.assets);
    });
    // Names the same clip twice, so that a count of 1 shows the sound is checked once and not once
    // per reference.
    Write("templates/item.json", R"({"name": "Item", "components": [{"type": "Noise", "clip": "audio/hit.json"},
        {"type": "Noise", "clip": "audio/hit.json"}]})");
    const std::string sound =
        R"({"kind": "sound", "voices": [{"wave": "sine", "freq": 440, "duration": 0.01, "gain": 0.5}]})";
    Write("audio/hit.json", sound);
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(result.sounds, 1u);
    // voices is a string where the sound above has an array. The fault is placed in the sound
    // file, and the reference given is the first of the two.
    Write("audio/hit.json", R"({"kind": "sound", "voices": "loud"})");
    const std::string message = Check();
    EXPECT_NE(message.find("hit.json: /voices"), std::string::npos) << message;
    EXPECT_NE(message.find("(sound used by " + (root / "templates/item.json").string() + ": /components/0/clip)"),
              std::string::npos)
        << message;
    // The referenced sound is mended first, so the unused one is the only fault left for everyFile
    // to find.
    Write("audio/hit.json", sound);
    Write("audio/unused.json", R"({"kind": "whistle"})");
    EXPECT_EQ(Check(), "");
    AssetCheckOptions all;
    all.everyFile = true;
    EXPECT_NE(Check(all).find("unused.json"), std::string::npos);
}

TEST_F(AssetCheckTest, RasterisingDrawsEverySpriteOnce) {
    AssetCheckOptions full;
    full.rasterise = true;
    EXPECT_EQ(Check(full), "");
    EXPECT_EQ(result.sprites, 1u);
}

// The shipped assets pass the full check: every template, every component, every sprite rasterised.
TEST(AssetCheckGame, TheGamesOwnAssetsAreSound) {
    auto& registry = engine::ComponentRegistry::Global();
    // The global registry lives as long as the process, so this keeps a repeated run of the test
    // from registering the game's components again.
    static bool registered = false;
    if (!registered) RegisterGameComponents(registry);
    registered = true;
    AssetCheckOptions full;
    full.rasterise = true;
    full.everyFile = true;
    AssetCheckResult r;
    try {
        r = CheckAuthoredAssets(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), registry,
                                {"templates/scene/GameScene.json"}, full);
    } catch (const engine::AssetError& e) {
        FAIL() << e.what();
    }
    // Lower bounds, so that a walk which stops early and finds no fault does not count as a pass,
    // while adding assets needs no change here.
    EXPECT_GT(r.templates, 20u);
    EXPECT_GT(r.sprites, 100u);
}

}  // namespace
}  // namespace pellorin
