// Settings assets: the authored production and test trees load and are sane; ids come from list
// positions; defaults; bad files give errors that name the file and the member.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/assets/Template.h"
#include "engine/render/RenderComponents.h"
#include "game/bootstrap/GameComponents.h"
#include "game/settings/SettingsLoader.h"
#include "game/settings/SysDefine.h"

namespace pellorin {
namespace {

namespace fs = std::filesystem;

// Reads the authored tree in place. Tests that need a broken or changed file don't go through
// here: they build a TempAssets folder, so the game's own files stay as they are.
engine::AssetRoot GameAssets() {
    return engine::AssetRoot(PELLORIN_DEFAULT_ASSETS);
}

// A private asset folder for one test, removed afterwards.
class TempAssets {
  public:
    // The folder is named after the running test and the process, so tests run at the same time in
    // separate processes don't meet in one folder. GoogleTest gives a null test info outside a
    // test, so make a TempAssets inside a test body. Two of them alive at once in one test would
    // share a folder, and the second would empty the first.
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have names with a slash, which would turn one folder name into a
        // nested path. The cast is needed because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        root_ = fs::temp_directory_path() / ("pellorin_settings_" + name + "_" + std::to_string(::getpid()));
        // Clears what a crashed run with the same process id may have left behind; a folder that
        // isn't there is no error. Without this, an old file could satisfy a reference that the
        // test expects to be missing.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~TempAssets() {
        // The error code overload reports a failed removal here instead of throwing, since an
        // exception leaving a destructor ends the whole test program.
        std::error_code ec;
        // remove_all deletes a symbolic link itself and doesn't follow it, so folders added by
        // LinkGameFolder lose their link here and the game's own assets stay.
        fs::remove_all(root_, ec);
    }
    // Replaces the whole file if it exists and makes the folders above it first, so a test can
    // name a nested path directly.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root_ / rel).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a loader opens the file. Binary mode keeps the bytes as the test wrote them.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    // Links a folder of the game's own assets into this one.
    void LinkGameFolder(const std::string& rel) const {
        // Link only folders that the test just reads: a Write below a linked folder would land in
        // the game's own assets. The link call makes no parent folders and throws if the name is
        // taken, so link a top-level folder, once per TempAssets.
        fs::create_directory_symlink(fs::path(PELLORIN_DEFAULT_ASSETS) / rel, root_ / rel);
    }
    // Copies a folder of the game's own assets, so the test may change the copies.
    void CopyGameFolder(const std::string& rel) const {
        // Without the recursive option the subfolders, such as settings/items and settings/farm,
        // would be left out. The copies are plain files, so WriteJson may replace them.
        fs::copy(fs::path(PELLORIN_DEFAULT_ASSETS) / rel, root_ / rel, fs::copy_options::recursive);
    }
    // Works with WriteJson as a pair: read a copied file, change one member, write it back. The
    // rest of the file keeps its authored values.
    engine::Json ReadJson(const std::string& rel) const { return engine::LoadJsonFile(root_ / rel); }
    void WriteJson(const std::string& rel, const engine::Json& j) const { Write(rel, j.dump(2)); }
    engine::AssetRoot Root() const { return engine::AssetRoot(root_); }
    // Gives the full path in the form the loader's errors carry it, so a test can compare it
    // directly with AssetError::File().
    std::string File(const std::string& rel) const { return (root_ / rel).string(); }

  private:
    // Set once in the constructor. Everything below it is deleted with the object, so paths from
    // File and Root are of use only while the TempAssets lives.
    fs::path root_;
};

// ---------------------------------------------------------------------------------------------- authored

TEST(SettingsBundle, ProductionAndTestTreesLoadComplete) {
    // Both variants go through the same checks, so a limit below must fit the test tree as well as
    // the production tree.
    for (bool isTest : {false, true}) {
        SCOPED_TRACE(isTest ? "test" : "production");
        SettingsBundle b = LoadSettingsBundle(GameAssets(), isTest);
        EXPECT_EQ(b.isTest, isTest);
        // ASSERT and not EXPECT, because the lines below follow these pointers: a null has to end
        // the test instead of crashing the program.
        ASSERT_TRUE(b.gameSetting && b.citySetting && b.goldStoreSetting && b.uiPrefabSetting &&
                    b.audioSetting);
        const GameSetting& g = *b.gameSetting;
        ASSERT_TRUE(g.gameitems && g.abilitys && g.FindWeapon<SwipeSkillSetting>() &&
                    g.FindWeapon<PatSkillSetting>() && g.FindWeapon<BasketSkillSetting>() &&
                    g.checkInSetting && g.eventPrizeSetting);
        // The loop below indexes the list up to 5, so a shorter list must stop the test here.
        ASSERT_EQ(g.gameitems->enemies.size(), 6u);
        // The order matters: bombProp is tested before bombWave is read through it.
        ASSERT_TRUE(g.gameitems->slowProp && g.gameitems->rescueProp && g.gameitems->bombProp &&
                    g.gameitems->doubleBonus && g.gameitems->bombProp->bombWave);
        for (size_t k = 0; k < 6; ++k) {
            const EnemySetting& e = *g.gameitems->enemies[k];
            // The position in the list is the kind. Kind k is matched by animal k on the first
            // city's farm, and by animal 6 * c + k on the farm of city c, which the city loop
            // below checks.
            EXPECT_EQ(e.ProductId, int(k)) << "enemy kind " << k << " stands for farm animal " << k;
            // Later stages are bigger and worth more.
            EXPECT_LT(e.stage1.size, e.stage2.size);
            EXPECT_LT(e.stage2.size, e.stage3.size);
            EXPECT_LT(e.stage1.point, e.stage2.point);
            EXPECT_LT(e.stage2.point, e.stage3.point);
            EXPECT_GE(e.stage1.size, 0.8f);
            EXPECT_LE(e.stage3.size, 3.0f);  // a third of the field's width at most
        }
        // Swipe, pat and basket are weapons 0, 1 and 2 of the store, each of the type that reads its file.
        ASSERT_EQ(g.weapons.size(), 3u);
        // WeaponOf looks a weapon up by its id and FindWeapon by its C++ type. Comparing the
        // pointers shows that both lead to the same object, not merely to two objects with equal
        // values.
        EXPECT_EQ(g.WeaponOf(0), g.FindWeapon<SwipeSkillSetting>());
        EXPECT_EQ(g.WeaponOf(1), g.FindWeapon<PatSkillSetting>());
        EXPECT_EQ(g.WeaponOf(2), g.FindWeapon<BasketSkillSetting>());
        EXPECT_EQ(g.WeaponOf(0)->type, "Swipe");
        EXPECT_EQ(g.WeaponOf(1)->type, "Pat");
        EXPECT_EQ(g.WeaponOf(2)->type, "Basket");
        // Every weapon has a name and a line for the weapon screen.
        for (int32_t id : {0, 1, 2}) {
            EXPECT_FALSE(g.WeaponOf(id)->title.empty()) << id;
            EXPECT_FALSE(g.WeaponOf(id)->description.empty()) << id;
        }
        EXPECT_FLOAT_EQ(g.comboSetting.holdTime, 1.5f);

        const GoldStoreSetting& s = *b.goldStoreSetting;
        // The truck levels must grow strictly in both capacity and price, so two neighbours with
        // the same capacity fail just as a drop does.
        ASSERT_GE(s.carLevel.size(), 10u);
        for (size_t i = 0; i < s.carLevel.size(); ++i) {
            EXPECT_EQ(s.carLevel[i].id, int(i));
            // Level 0 has no level before it to compare with, and i - 1 would wrap around for an
            // unsigned index.
            if (i > 0) {
                EXPECT_GT(s.carLevel[i].capacity, s.carLevel[i - 1].capacity);
                EXPECT_GT(s.carLevel[i].price, s.carLevel[i - 1].price);
            }
        }
        EXPECT_GE(s.carSkins.size(), 4u);
        EXPECT_EQ(s.skills.size(), 3u);
        // Three cities, each with its own six farm animals (one per enemy kind, in the kinds' order),
        // its own seed (seedId = index: the offline income reads the seeds by city index), its own
        // picture and an offline multiplier growing with the city; later farms cost and pay more.
        EXPECT_EQ(s.farmAnimal.size(), 18u);
        // The loop below reads cities 0 to 2 by index, and for c above 0 also the city before, so
        // the count must be right first.
        ASSERT_EQ(b.citySetting->cities.size(), 3u);
        for (size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE("city " + std::to_string(c));
            const CityData& city = b.citySetting->cities[c];
            EXPECT_EQ(city.seedId, int(c));
            // The offline multiplier is the city's index plus one: 1, 2 and 3 for the three
            // cities.
            EXPECT_EQ(city.offlineMultiplier, int(c) + 1);
            EXPECT_FALSE(city.UIImage.empty());
            // The picture's path is made from the index, so city 1 must name
            // templates/background/City1.json.
            EXPECT_EQ(city.BGPrefabPath, "templates/background/City" + std::to_string(c) + ".json");
            ASSERT_TRUE(city.farm && city.levelSetting);
            EXPECT_EQ(city.levelSetting->levels.size(), 12u);
            ASSERT_EQ(city.farm->animals.size(), 6u);
            for (size_t k = 0; k < 6; ++k) {
                // A farm holds ids, not animals. The id can be used as an index into the store's
                // list because ids are list positions.
                const FarmAnimal& a = s.farmAnimal[size_t(city.farm->animals[k])];
                // Each city takes the next block of six ids. For city 2 and kind 3 the id is 6 * 2
                // + 3 = 15.
                EXPECT_EQ(a.id, int(6 * c + k));
                EXPECT_EQ(a.img_stage1, s.farmAnimal[k].img_stage1) << "kind " << k << " keeps its look";
                if (c > 0) {
                    // The animal of the same kind one city earlier: for city 2 and kind 3 that is
                    // animal 9, which must be cheaper and earn less than animal 15.
                    const FarmAnimal& before = s.farmAnimal[size_t(b.citySetting->cities[c - 1].farm->animals[k])];
                    EXPECT_GT(a.price, before.price);
                    EXPECT_GT(a.income, before.income);
                }
            }
            // UnlockLevel is a level index, so 0 is met from the city's first level and a new farm
            // is not left without an animal to buy.
            EXPECT_EQ(s.farmAnimal[size_t(city.farm->animals[0])].UnlockLevel, 0) << "a farm starts with its chicken";
        }
        // One seed per city, matching the seedId values 0 to 2 checked above.
        EXPECT_EQ(s.animalSeed.size(), 3u);
    }
}

// Compares the two trees position by position, so a level added to one tree has to be added to the
// other too.
TEST(SettingsBundle, TestVariantIsShorterAndCheaper) {
    SettingsBundle prod = LoadSettingsBundle(GameAssets(), false);
    SettingsBundle test = LoadSettingsBundle(GameAssets(), true);
    // The loops index both trees with the same number; different sizes would read past the end of
    // the shorter one.
    ASSERT_EQ(prod.citySetting->cities.size(), test.citySetting->cities.size());
    for (size_t c = 0; c < prod.citySetting->cities.size(); ++c) {
        // These are references into the loaded settings. They stay good because prod and test keep
        // their bundles until the end of the test.
        const auto& pl = prod.citySetting->cities[c].levelSetting->levels;
        const auto& tl = test.citySetting->cities[c].levelSetting->levels;
        ASSERT_EQ(pl.size(), tl.size());
        for (size_t i = 0; i < tl.size(); ++i) {
            // Two bounds at once: no test level runs longer than 22 seconds, and each is shorter
            // than its production twin.
            EXPECT_LE(tl[i].TotalTime, 22) << "city " << c << " " << tl[i].name;
            EXPECT_LT(tl[i].TotalTime, pl[i].TotalTime) << "city " << c << " " << tl[i].name;
        }
    }
    // Truck level 1 stands for the prices here; the other prices of the two trees are not
    // compared.
    EXPECT_LT(test.goldStoreSetting->carLevel[1].price, prod.goldStoreSetting->carLevel[1].price);
}

// Production only: the clock must be at least 45 seconds here, while test levels are held to 22 at
// most.
TEST(SettingsBundle, ProductionLevelsAreSane) {
    SettingsBundle b = LoadSettingsBundle(GameAssets(), false);
    const GameSetting& g = *b.gameSetting;
    size_t before = 0;  // levels of the cities before: the numbers count every city's
    for (size_t c = 0; c < b.citySetting->cities.size(); ++c) {
    SCOPED_TRACE("city " + std::to_string(c));
    const auto& levels = b.citySetting->cities[c].levelSetting->levels;
    ASSERT_GE(levels.size(), 12u);
    // Starts empty for each city, so each city on its own must use all ten item types, the six
    // enemies and the four props, by its last level.
    std::set<GameItemType> seen;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& l = levels[i];
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.id, int(i));
        // The number in the name runs on across cities while the id starts again at 0. With twelve
        // levels in the first city, the first level of the second has id 0 and the number 12 + 0 +
        // 1 = 13.
        EXPECT_EQ(l.name, "第" + std::to_string(before + i + 1) + "关");
        EXPECT_GE(l.TotalTime, 45);
        // The upper limit grows by five seconds per city: 90, 95 and 100.
        EXPECT_LE(l.TotalTime, 90 + 5 * int(c));
        EXPECT_GT(float(l.TotalTime), g.SpawnOverTime);
        // DangerousTime and the pause after it must be over before the last SpawnOverTime seconds
        // of the clock begin. A level with DangerousTime 0 still has to be long enough for the
        // pause and that last stretch together.
        EXPECT_LT(l.DangerousTime + g.DangerousPauseTime, float(l.TotalTime) - g.SpawnOverTime);
        ASSERT_FALSE(l.Items.empty());
        for (const ItemData& it : l.Items) {
            // Props have no place in the enemy list, so only enemy types are checked. An enemy's
            // index must be below the list's size: Enemy6 has index 5 and needs six entries.
            if (IsEnemyType(it.type)) {
                EXPECT_LT(EnemyIndex(it.type), int(g.gameitems->enemies.size()));
            }
            EXPECT_GT(it.Weight, 0);
            seen.insert(it.type);
        }
        // The interval curve speeds spawning up, and never reaches 0 (a spawn every frame).
        EXPECT_EQ(l.intervalCurve.mode, engine::MinMaxCurveMode::Curve);
        // The curve is read at a time in seconds, not at a share of the level, so its end is at
        // TotalTime.
        float start = l.intervalCurve.Evaluate(0.0f), end = l.intervalCurve.Evaluate(float(l.TotalTime));
        EXPECT_LT(end, start);
        // Samples the curve at each whole second, both ends included, because comparing start and
        // end alone would miss a dip in between. A step of 1 is exact in float, so the last second
        // isn't lost to rounding.
        for (float t = 0; t <= float(l.TotalTime); t += 1.0f) EXPECT_GT(l.intervalCurve.Evaluate(t), 0.3f);
        // Levels are compared within a city only. A later city's first level may be shorter or
        // slower than the last level of the city before.
        if (i > 0) {
            EXPECT_GE(l.TotalTime, levels[i - 1].TotalTime);
            EXPECT_LE(l.Interval, levels[i - 1].Interval);
        }
        // Applies to the first two levels of the first city alone; later cities have the opposite
        // rule below.
        if (i < 2 && c == 0) {
            for (const ItemData& it : l.Items) {
                EXPECT_TRUE(IsEnemyType(it.type)) << "no props in the first levels";
            }
        }
        // A later city's player knows every prop: they are all there from its first level.
        if (c > 0) EXPECT_GE(l.Items.size(), 8u);
    }
    // By the end every enemy kind and every prop has been introduced.
    EXPECT_EQ(seen.size(), 10u);
    // Counted per city, like the item types: two levels with a DangerousTime above 0 in one city
    // don't make up for another city without them.
    int withDanger = 0;
    for (const LevelData& l : levels) withDanger += l.DangerousTime > 0 ? 1 : 0;
    EXPECT_GE(withDanger, 2);
    // Has to come after the level loop, which uses the count of the earlier cities only. It is 0
    // for city 0, 12 for city 1 and 24 for city 2 with the authored levels.
    before += levels.size();
    }
}

// Gathers the template paths that the settings name and validates each one. A setting with a new
// template member must be added to the gathering here, or its template goes unchecked.
TEST(SettingsBundle, NamedTemplatesAreValidTemplates) {
    // The registry is shared by the whole process. The render and game components are registered
    // before the first Validate, so their types are known when the templates are checked.
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    RegisterGameComponents(registry);
    for (bool isTest : {false, true}) {
        SettingsBundle b = LoadSettingsBundle(GameAssets(), isTest);
        const GameSetting& g = *b.gameSetting;
        // A set, since several settings may name the same template: each path is validated once,
        // and the count at the end is of different paths.
        std::set<std::string> paths;
        auto item = [&](const AbstractItemSetting& s) {
            paths.insert(s.itemPerfab);
            paths.insert(s.particle.particleObj);
        };
        // A prop has what an item has and a screen effect besides, so it goes through item first.
        // Enemies and the bomb wave use item directly.
        auto prop = [&](const PropSetting& s) {
            item(s);
            paths.insert(s.screenEffect);
        };
        for (const auto& e : g.gameitems->enemies) item(*e);
        prop(*g.gameitems->slowProp);
        prop(*g.gameitems->rescueProp);
        prop(*g.gameitems->bombProp);
        prop(*g.gameitems->doubleBonus);
        item(*g.gameitems->bombProp->bombWave);
        paths.insert(g.abilitys->parachute.parachuteObj);
        paths.insert(g.abilitys->parachute.abilityParticle.particleObj);
        paths.insert(g.abilitys->separate.abilityParticle.particleObj);
        paths.insert(g.abilitys->separate.particle);
        paths.insert(g.FindWeapon<SwipeSkillSetting>()->skillParticle);
        paths.insert(g.FindWeapon<SwipeSkillSetting>()->burnPahParticle);
        paths.insert(g.FindWeapon<PatSkillSetting>()->skillPrefab);
        paths.insert(g.FindWeapon<BasketSkillSetting>()->skillPrefab);
        for (const CarSkin& skin : b.goldStoreSetting->carSkins) paths.insert(skin.CarPerfab);
        for (const CityData& city : b.citySetting->cities) paths.insert(city.BGPrefabPath);
        paths.erase("");
        engine::TemplateLibrary library(GameAssets());
        // EXPECT lets the loop go on after a bad template, so one run names all the bad paths of a
        // variant.
        for (const std::string& p : paths) EXPECT_NO_THROW(library.Validate(p)) << p;
        // Guards the test itself: if the gathering above came back nearly empty, the loop would
        // pass without having checked much.
        EXPECT_GE(paths.size(), 25u);
    }
}

// ---------------------------------------------------------------------------------------------- defaults

TEST(SettingsDefaults, RecordsStartWithTheirStatedDefaults) {
    // Exact comparison of floats is fine in this test: the defaults are constants that no
    // arithmetic has rounded.
    BGSetting bg;
    EXPECT_EQ(bg.LayerSpeed1, 1.0f);
    EXPECT_EQ(bg.LayerSpeed2, 1.0f);
    EXPECT_EQ(bg.LayerSpeed3, 1.0f);

    // A level file may leave these members out, so a changed default changes every level that
    // relies on it. The test below reads the same defaults through the loader.
    LevelData level;
    EXPECT_EQ(level.TotalTime, 60);
    EXPECT_EQ(level.bonusMultiplier, 1.0f);
    EXPECT_EQ(level.multiplier, 1.0f);
    EXPECT_EQ(level.sourceMultiplier, 1.0f);
    EXPECT_EQ(level.comboMultiple, 1.0f);
    EXPECT_EQ(level.Interval, 1.0f);
    EXPECT_EQ(level.Probability, 1.0f);
    EXPECT_EQ(level.RescueInterval, 1.0f);
    EXPECT_EQ(level.RescueProbability, 1.0f);
    EXPECT_EQ(level.DangerousTime, 0.0f);
    EXPECT_EQ(level.intervalCurve.mode, engine::MinMaxCurveMode::Constant);
    // A constant curve gives the same value at any time, so 12.5 is as good as another moment to
    // see the default of 0.
    EXPECT_EQ(level.intervalCurve.Evaluate(12.5f), 0.0f);
    // The default score factor per point without features: (0 + 1) × (1 + 1) × 1.
    EXPECT_EQ((0.0f + 1.0f) * (level.bonusMultiplier + 1.0f) * level.sourceMultiplier, 2.0f);

    ItemData item;
    EXPECT_EQ(item.type, GameItemType::Enemy1);
    EXPECT_EQ(item.interval, 0.0f);
    EXPECT_EQ(item.Weight, 1);
    EXPECT_EQ(item.RescueWeight, 1);
    EXPECT_EQ(AbilityData().Weight, 1);
    EXPECT_EQ(CityData().offlineMultiplier, 1);

    EXPECT_EQ(SysDefine::FixedDeltaTime, 0.02f);
    // Compares the characters. EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(SysDefine::UIMASK_RGBA_MIDDLELUCENCY, "#00000080");
}

// The loader's side of the defaults: the file gives just the level's name, which is required, and
// one item without members.
TEST(SettingsDefaults, OmittedMembersReadAsDefaults) {
    TempAssets dir;
    dir.Write("levels.json", R"({"levels": [{"name": "L", "Items": [{}]}]})");
    auto levels = LoadLevelSetting(dir.Root(), "levels.json");
    // at() throws on an empty list, which fails the test cleanly, where operator[] would be
    // undefined.
    const LevelData& l = levels->levels.at(0);
    EXPECT_EQ(l.TotalTime, 60);
    EXPECT_EQ(l.multiplier, 1.0f);
    EXPECT_EQ(l.DangerousTime, 0.0f);
    // Leaving the whole curve out is accepted and reads as a constant 0. A curve that is written
    // out but evaluates to 0 is refused, as the error cases further down show.
    EXPECT_EQ(l.intervalCurve.Evaluate(3.0f), 0.0f);
    EXPECT_TRUE(l.abilitys.empty());
    ASSERT_EQ(l.Items.size(), 1u);
    EXPECT_EQ(l.Items[0].type, GameItemType::Enemy1);
    EXPECT_EQ(l.Items[0].Weight, 1);
    EXPECT_EQ(l.Items[0].RescueWeight, 1);
}

TEST(SettingsDefaults, EnumsReadByNameOrValue) {
    TempAssets dir;
    // Mixes the two spellings in both lists, so names and numbers are read for item types and for
    // ability types.
    dir.Write("levels.json", R"({"levels": [{"name": "L", "Items": [{"type": "DoubleBonus"}, {"type": 5}],
        "abilitys": [{"type": "Separate", "interval": 2}, {"type": 1, "interval": 0, "Weight": 3}]}]})");
    auto levels = LoadLevelSetting(dir.Root(), "levels.json");
    const LevelData& l = levels->levels.at(0);
    EXPECT_EQ(l.Items[0].type, GameItemType::DoubleBonus);
    // The values count from 0, so 5 is the sixth enemy kind.
    EXPECT_EQ(l.Items[1].type, GameItemType::Enemy6);
    EXPECT_EQ(l.abilitys[0].type, AbilityType::Separate);
    EXPECT_EQ(l.abilitys[1].type, AbilityType::Parachute);
    EXPECT_EQ(l.abilitys[1].Weight, 3);
}

// ---------------------------------------------------------------------------------------------- ids

TEST(SettingsIds, CityAndLevelIdsAreListPositions) {
    TempAssets dir;
    dir.Write("farm.json", R"({"offlineDurationLimitMax": 100, "offlineDurationLimitMin": 10})");
    // The ids 4, 4 and 11 include a duplicate and a gap. The loader must replace them by 0, 1 and
    // 2, because other code uses an id as an index.
    dir.Write("levels.json",
              R"({"levels": [{"id": 4, "name": "a", "Items": [{"type": "Enemy1"}]},
                             {"id": 4, "name": "b", "Items": [{"type": "Enemy1"}]},
                             {"id": 11, "name": "c", "Items": [{"type": "Enemy1"}]}]})");
    std::string city = R"({"id": ID, "name": "N", "BGPrefabPath": "", "seedId": 0,
                           "levelSetting": "levels.json", "farm": "farm.json"})";
    // The search is case-sensitive, so it replaces the placeholder ID and leaves "id" and "seedId"
    // alone.
    auto withId = [&](int id) { return std::regex_replace(city, std::regex("ID"), std::to_string(id)); };
    // The ids 3, 7 and 9 are in rising order but match no position, so keeping them from the file
    // would fail the test.
    dir.Write("city.json", "{\"citys\": [" + withId(3) + "," + withId(7) + "," + withId(9) + "]}");

    // Loads the city tree by itself, without the gold store, which is why a small farm without
    // animals is enough here.
    auto cities = LoadCitySetting(dir.Root(), "city.json");
    ASSERT_EQ(cities->cities.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cities->cities[size_t(i)].id, i);
    const auto& levels = cities->cities[0].levelSetting->levels;
    ASSERT_EQ(levels.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(levels[size_t(i)].id, i);
    // The same level file named by three cities is read once and shared.
    EXPECT_EQ(cities->cities[0].levelSetting, cities->cities[2].levelSetting);
}

// Checks the authored files instead of made-up ones. Code that indexes a list by id, as the farm
// check in the first test does, depends on this.
TEST(SettingsIds, StoreAndPrizeIdsAreListPositions) {
    SettingsBundle b = LoadSettingsBundle(GameAssets(), false);
    const GoldStoreSetting& s = *b.goldStoreSetting;
    for (size_t i = 0; i < s.carSkins.size(); ++i) EXPECT_EQ(s.carSkins[i].id, int(i));
    for (size_t i = 0; i < s.farmAnimal.size(); ++i) EXPECT_EQ(s.farmAnimal[i].id, int(i));
    for (size_t i = 0; i < s.skills.size(); ++i) EXPECT_EQ(s.skills[i].id, int(i));
    for (size_t i = 0; i < s.animalSeed.size(); ++i) EXPECT_EQ(s.animalSeed[i].id, int(i));
    const auto& prizes = b.gameSetting->checkInSetting->prizes;
    for (size_t i = 0; i < prizes.size(); ++i) EXPECT_EQ(prizes[i].id, int(i));
    const auto& events = b.gameSetting->eventPrizeSetting->prizes;
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].id, int(i));
}

// ---------------------------------------------------------------------------------------------- prices

TEST(StoreProducts, PriceFactorOfTheNthUnit) {
    // A seed's factor is the number of the unit itself, so the third costs three times the price.
    // A truck level keeps the factor 1 whatever the number.
    AnimalSeed seed;
    EXPECT_EQ(seed.GetDiscount_WhichNum(3), 3.0f);
    EXPECT_EQ(CarLevel().GetDiscount_WhichNum(7), 1.0f);

    // The results below fit (1 + curve value * priceMultiple) to the power n - 1, where n counts
    // from 1. With priceMultiple 0 the base is 1, so the price never grows.
    FarmAnimal animal;
    animal.countMax = 10;
    animal.priceCurve = engine::AnimationCurve::Constant(1.0f);
    animal.priceMultiple = 0.0f;
    EXPECT_EQ(animal.GetDiscount_WhichNum(5), 1.0f);
    animal.priceMultiple = 0.5f;
    // The curve is 1 at any point, so the base is 1 + 1 * 0.5 = 1.5, and the third unit gives 1.5
    // squared = 2.25.
    EXPECT_FLOAT_EQ(animal.GetDiscount_WhichNum(3), 2.25f);
    // The exponent is 0 for the first unit, so it costs the plain price whatever the multiple.
    EXPECT_FLOAT_EQ(animal.GetDiscount_WhichNum(1), 1.0f);
    // The curve is evaluated at n / countMax.
    animal.priceCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // The fifth of ten units reads the straight line at 5 / 10 = 0.5. The base is 1 + 0.5 * 0.5 =
    // 1.25, and to the fourth power that is about 2.44.
    EXPECT_FLOAT_EQ(animal.GetDiscount_WhichNum(5), std::pow(1.0f + 0.5f * 0.5f, 4.0f));

    // The same price rule, but with a curve that has modes. Setting constantMax alone is enough,
    // because a new curve starts in the constant mode.
    SkillSizeProduct size;
    size.countMax = 4;
    size.priceMultiple = 0.5f;
    size.priceCurve.constantMax = 1.0f;
    EXPECT_FLOAT_EQ(size.GetDiscount_WhichNum(3), 2.25f);
    size.size = 1.5f;
    size.sizeCurve.constantMax = 1.0f;
    // The first unit's size factor is 1, so the first purchase gives exactly the stated size of
    // 1.5.
    EXPECT_FLOAT_EQ(size.CalcSizeDiscount_WhichNum(1) * size.size, 1.5f);
    // The two helpers differ from the third unit on. Linear adds the same step each time, 1 + 0.5
    // * 2 = 2, while increase multiplies, 1.5 * 1.5 = 2.25.
    EXPECT_FLOAT_EQ(DiscountHelper::LinearDiscount(0.5f, 3), 2.0f);
    EXPECT_FLOAT_EQ(DiscountHelper::IncreaseDiscount(0.5f, 3), 2.25f);
}

// ---------------------------------------------------------------------------------------------- errors

// A small valid city tree; each error case breaks one file of it.
void WriteCityTree(const TempAssets& dir) {
    // Both offline limits are given because a farm without them doesn't load; the error case for
    // this file drops one of them.
    dir.Write("settings/farm.json", R"({"offlineDurationLimitMax": 100, "offlineDurationLimitMin": 10})");
    dir.Write("settings/levels.json", R"({"levels": [
        {"name": "第1关", "TotalTime": 30, "Items": [{"type": "Enemy1"}, {"type": "SlowProp", "interval": 5}]}]})");
    // The paths inside the file start at the asset root, not at the folder of city.json, so they
    // repeat "settings/".
    dir.Write("settings/city.json", R"({"citys": [{"name": "N", "BGPrefabPath": "", "seedId": 0,
        "levelSetting": "settings/levels.json", "farm": "settings/farm.json"}]})");
}

// Checks the three parts of an AssetError separately: the file, the JSON path of the member and
// the problem. Together they let an author find the mistake without a debugger.
TEST(SettingsErrors, BrokenFilesNameFileAndMember) {
    struct Case {
        const char* what;
        const char* file;     // file to overwrite
        const char* text;     // its new content
        const char* errFile;  // the file the error must name
        const char* path;     // the JSON path it must name
        const char* problem;  // part of the message
    };
    // Many cases have an empty Items list, which is an error of its own. They rely on the loader
    // reporting their own member first, so moving the check for empty lists ahead of the others
    // breaks them. The path is empty for invalid JSON, as a file that can't be parsed has no
    // member to point at. A missing referenced file is reported at the member that names it, not
    // at the missing file.
    const Case cases[] = {
        {"invalid JSON", "settings/levels.json", R"({"levels": [ {"name": "x",, }]})", "settings/levels.json",
         "", "invalid JSON"},
        {"missing member", "settings/levels.json", R"({"levels": [{"TotalTime": 30, "Items": []}]})",
         "settings/levels.json", "/levels/0/name", "missing member"},
        {"wrong type", "settings/levels.json",
         R"({"levels": [{"name": "x", "TotalTime": "sixty", "Items": []}]})", "settings/levels.json",
         "/levels/0/TotalTime", "expected an integer"},
        {"bad enum name", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1"}, {"type": "Enemy7"}]}]})",
         "settings/levels.json", "/levels/0/Items/1/type", "Enemy7"},
        {"missing referenced file", "settings/city.json",
         R"({"citys": [{"name": "N", "BGPrefabPath": "", "seedId": 0, "levelSetting": "settings/levels.json",
             "farm": "settings/no_such_farm.json"}]})",
         "settings/city.json", "/citys/0/farm", "does not exist"},
        {"error inside a referenced file", "settings/farm.json", R"({"offlineDurationLimitMax": 100})",
         "settings/farm.json", "/offlineDurationLimitMin", "missing member"},
        {"no cities", "settings/city.json", R"({"citys": []})", "settings/city.json", "/citys",
         "at least one"},
        {"zero source multiplier", "settings/levels.json",
         R"({"levels": [{"name": "x", "sourceMultiplier": 0, "Items": []}]})", "settings/levels.json",
         "/levels/0/sourceMultiplier", "above 0"},
        // Bounds that keep the spawn schedule and the clock sound.
        {"level clock of 68 years", "settings/levels.json",
         R"({"levels": [{"name": "x", "TotalTime": 2147483647, "Items": []}]})", "settings/levels.json",
         "/levels/0/TotalTime", "from 1 to 3600"},
        {"probability of 5", "settings/levels.json",
         R"({"levels": [{"name": "x", "Probability": 5, "Items": []}]})", "settings/levels.json",
         "/levels/0/Probability", "from 0 to 1"},
        {"negative rescue probability", "settings/levels.json",
         R"({"levels": [{"name": "x", "ResuceProbability": -0.1, "Items": []}]})", "settings/levels.json",
         "/levels/0/ResuceProbability", "from 0 to 1"},
        {"spawn interval 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "Interval": 0, "Items": []}]})", "settings/levels.json",
         "/levels/0/Interval", "above 0"},
        {"rescue interval 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "ResuceInterval": 0, "Items": []}]})", "settings/levels.json",
         "/levels/0/ResuceInterval", "above 0"},
        {"item spacing of a day", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1", "interval": 86400}]}]})",
         "settings/levels.json", "/levels/0/Items/0/interval", "from 0 to 3600"},
        {"infinite multiplier", "settings/levels.json",
         R"({"levels": [{"name": "x", "bonusMultiplier": 1e39, "Items": []}]})", "settings/levels.json",
         "/levels/0/bonusMultiplier", "finite"},
        // A level with nothing to throw never ends; a spawn interval factor at or below 0 throws an
        // item every frame (only what the curve's value is made of counts).
        {"no items", "settings/levels.json", R"({"levels": [{"name": "x", "Items": []}]})", "settings/levels.json",
         "/levels/0/Items", "at least one item"},
        {"curve key below 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1"}],
             "intervalCurve": {"mode": "Curve", "curveMax": [[0, 1], [10, -0.5]]}}]})",
         "settings/levels.json", "/levels/0/intervalCurve/curveMax", "at time 10, found -0.5"},
        {"curve key of 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1"}],
             "intervalCurve": {"mode": "TwoCurves", "curveMax": [[0, 0]], "curveMin": [[0, -3]]}}]})",
         "settings/levels.json", "/levels/0/intervalCurve/curveMax", "found 0"},
        {"curve multiplier below 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1"}],
             "intervalCurve": {"mode": "Curve", "curveMultiplier": -2, "curveMax": [[0, 1]]}}]})",
         "settings/levels.json", "/levels/0/intervalCurve/curveMultiplier", "found -2"},
        {"constant left at its default 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1"}], "intervalCurve": {"mode": "Constant"}}]})",
         "settings/levels.json", "/levels/0/intervalCurve/constantMax", "found 0"},
        {"two constants, the larger below 0", "settings/levels.json",
         R"({"levels": [{"name": "x", "Items": [{"type": "Enemy1"}],
             "intervalCurve": {"mode": "TwoConstants", "constantMin": 1, "constantMax": -1}}]})",
         "settings/levels.json", "/levels/0/intervalCurve/constantMax", "found -1"},
        // The growth of the levels past the last authored one.
        {"endless pace above 1", "settings/city.json",
         R"({"endlessLevels": {"pace": 1.5}, "citys": [{"name": "N", "BGPrefabPath": "", "seedId": 0,
             "levelSetting": "settings/levels.json", "farm": "settings/farm.json"}]})",
         "settings/city.json", "/endlessLevels/pace", "from 0 to 1"},
        {"endless clock cap of 0", "settings/city.json",
         R"({"endlessLevels": {"maxTotalTime": 0}, "citys": [{"name": "N", "BGPrefabPath": "", "seedId": 0,
             "levelSetting": "settings/levels.json", "farm": "settings/farm.json"}]})",
         "settings/city.json", "/endlessLevels/maxTotalTime", "from 1 to 3600"},
        {"endless interval floor of 0", "settings/city.json",
         R"({"endlessLevels": {"minInterval": 0}, "citys": [{"name": "N", "BGPrefabPath": "", "seedId": 0,
             "levelSetting": "settings/levels.json", "farm": "settings/farm.json"}]})",
         "settings/city.json", "/endlessLevels/minInterval", "above 0"},
        {"endless spread of a whole weight", "settings/city.json",
         R"({"endlessLevels": {"variation": 1}, "citys": [{"name": "N", "BGPrefabPath": "", "seedId": 0,
             "levelSetting": "settings/levels.json", "farm": "settings/farm.json"}]})",
         "settings/city.json", "/endlessLevels/variation", "from 0 to 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop so that it is deleted before the next case. Each case starts from a
        // new folder, and one broken file can't affect another case.
        TempAssets dir;
        WriteCityTree(dir);
        // The tree must load before it is broken. Otherwise a mistake in WriteCityTree could throw
        // the errors, and a case might pass for the wrong reason.
        ASSERT_NO_THROW(LoadCitySetting(dir.Root(), "settings/city.json"));
        dir.Write(c.file, c.text);
        // A plain try block instead of EXPECT_THROW, because the caught error is examined. An
        // exception of another type isn't caught here, so it fails the test and the later cases
        // don't run.
        try {
            LoadCitySetting(dir.Root(), "settings/city.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            // Compares the full path, so naming the right file name in the wrong folder fails too.
            EXPECT_EQ(e.File(), dir.File(c.errFile));
            EXPECT_EQ(e.JsonPath(), c.path);
            // Looks for a part of the message, so its wording may change as long as the telling
            // words or the value found stay in it.
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Unlike the small tree above, this test changes one value in a copy of the real settings, since
// these checks need references that lead to existing files and other settings.
TEST(SettingsErrors, ItemAndPrizeAssetsCheckTheirReferences) {
    struct Case {
        const char* what;
        const char* file;
        // Changes the parsed file in place. The edits use fixed positions, such as prizes[4] for
        // the truck-skin prize, so reordering an authored list means changing the cases that index
        // it.
        std::function<void(engine::Json&)> edit;
        // Can differ from the edited file. With the sixth enemy taken out of game_items.json, the
        // error is reported at the level that uses Enemy6; an animal unlocked too late in the gold
        // store is reported at its farm.
        const char* errFile;
        const char* path;
        const char* problem;
    };
    // Some numbers follow from the authored lists. Animal 6 is the first of city 1, so putting it
    // second as well is a repeat on one farm, while 0 belongs to city 0. Animal 13 is the second
    // of city 2, hence /animals/1, and UnlockLevel 12 is one past the last index of twelve levels.
    const Case cases[] = {
        {"missing sprite", "settings/items/enemy_duck.json",
         [](engine::Json& j) { j["stage2"]["spriteAttacked"] = "sprites/enemies/duck_9_attacked.svg"; },
         "settings/items/enemy_duck.json", "/stage2/spriteAttacked", "does not exist"},
        {"sprite that is not an SVG", "settings/items/enemy_duck.json",
         [](engine::Json& j) { j["spriteBurning"] = "settings/items/enemy_duck.json"; },
         "settings/items/enemy_duck.json", "/spriteBurning", ".svg"},
        {"missing template", "settings/items/prop_slow.json",
         [](engine::Json& j) { j["screenEffect"] = "templates/effects/Nothing.json"; },
         "settings/items/prop_slow.json", "/screenEffect", "does not exist"},
        {"missing enemy asset", "settings/items/game_items.json",
         [](engine::Json& j) { j["enemys"][3] = "settings/items/enemy_horse.json"; },
         "settings/items/game_items.json", "/enemys/3", "does not exist"},
        {"check-in prize of a kind it cannot grant", "settings/prizes/check_in.json",
         [](engine::Json& j) { j["prizes"][1]["type"] = "Offline"; }, "settings/prizes/check_in.json",
         "/prizes/1/type", "Gold or CarSkin"},
        {"more check-ins than prizes", "settings/prizes/check_in.json",
         [](engine::Json& j) { j["Times"] = 99; }, "settings/prizes/check_in.json", "/Times",
         "one prize per check-in"},
        {"boost prize of count 0", "settings/prizes/event_prizes.json",
         [](engine::Json& j) { j["prizes"][3]["count"] = 0; }, "settings/prizes/event_prizes.json",
         "/prizes/3/count", "at least 1"},
        {"truck-skin prize of a skin that does not exist", "settings/prizes/event_prizes.json",
         [](engine::Json& j) { j["prizes"][4]["productId"] = 40; }, "settings/prizes/event_prizes.json",
         "/prizes/4/productId", "truck skin does not exist"},
        {"truck-skin prize of a negative id", "settings/prizes/event_prizes.json",
         [](engine::Json& j) { j["prizes"][4]["productId"] = -1; }, "settings/prizes/event_prizes.json",
         "/prizes/4/productId", "at least 0"},
        {"missing audio clip", "settings/audio_setting.json",
         [](engine::Json& j) { j["PanClips"] = engine::Json::array({"audio/no_such_clip.wav"}); },
         "settings/audio_setting.json", "/PanClips/0", "does not exist"},
        {"panel template missing", "settings/ui_prefab_setting.json",
         [](engine::Json& j) {
             // Replaces the whole list by one panel, which also leaves out OfflinePanel. The
             // missing template must therefore be reported before the loader looks for required
             // panels.
             j["models"] =
                 engine::Json::parse(R"([{"prefabName": "MainPanel", "prefabPath": "templates/ui/None.json",
                 "formType": "Normal", "showMode": "HideOther", "lucenyType": "Lucency"}])");
         },
         "settings/ui_prefab_setting.json", "/models/0/prefabPath", "does not exist"},
        // The game starts on its main screen: a list without it fails the start.
        {"no panels", "settings/ui_prefab_setting.json", [](engine::Json& j) { j["models"] = engine::Json::array(); },
         "settings/ui_prefab_setting.json", "/models", "at least one panel"},
        {"no main screen", "settings/ui_prefab_setting.json",
         [](engine::Json& j) {
             // Builds a new list with the other panels still in it, so the missing main screen is
             // the one thing wrong. Erasing from the list while looping over it would upset the
             // loop.
             engine::Json kept = engine::Json::array();
             for (const engine::Json& m : j["models"])
                 if (m["prefabName"] != "MainPanel") kept.push_back(m);
             // Assigned after the loop, because the loop still refers to the old list's elements.
             j["models"] = kept;
         },
         "settings/ui_prefab_setting.json", "/models", "\"MainPanel\""},
        {"no offline income screen", "settings/ui_prefab_setting.json",
         [](engine::Json& j) {
             // Keeps MainPanel, so the check for the main screen passes and the error has to come
             // from the one for OfflinePanel.
             engine::Json kept = engine::Json::array();
             for (const engine::Json& m : j["models"])
                 if (m["prefabName"] != "OfflinePanel") kept.push_back(m);
             j["models"] = kept;
         },
         "settings/ui_prefab_setting.json", "/models", "\"OfflinePanel\""},
        // Settings that disagree with each other are caught when the tree is loaded as a whole.
        {"level uses an enemy kind without settings", "settings/items/game_items.json",
         [](engine::Json& j) { j["enemys"].erase(5); }, "settings/levels/city0_levels.json",
         "/levels/9/Items/5/type", "Enemy6 needs 6"},
        {"new player's truck level does not exist", "settings/game_setting.json",
         [](engine::Json& j) { j["userDefault"]["carLvId"] = 40; }, "settings/game_setting.json",
         "/userDefault/carLvId", "does not exist"},
        // Every city keeps its own animals, one per enemy kind, unlocked within its own levels.
        {"farm animal that does not exist", "settings/farm/city1_farm.json",
         [](engine::Json& j) { j["animals"][0] = 40; }, "settings/farm/city1_farm.json", "/animals/0",
         "farm animal 40 does not exist"},
        {"farm animal on two farms", "settings/farm/city1_farm.json", [](engine::Json& j) { j["animals"][0] = 0; },
         "settings/farm/city1_farm.json", "/animals/0", "already on the farm of city 0"},
        {"farm animal twice on one farm", "settings/farm/city1_farm.json",
         [](engine::Json& j) { j["animals"][1] = 6; }, "settings/farm/city1_farm.json", "/animals/1",
         "already on this farm"},
        {"farm animal that is not an id", "settings/farm/city2_farm.json",
         [](engine::Json& j) { j["animals"][2] = "sheep"; }, "settings/farm/city2_farm.json", "/animals/2",
         "the id of a farm animal"},
        {"farm without the kind of an enemy", "settings/farm/city2_farm.json",
         [](engine::Json& j) { j["animals"] = engine::Json::array({12, 13, 14}); }, "settings/farm/city2_farm.json",
         "/animals", "no animal on the farm of city 2"},
        {"farm animal unlocked past the city's last level", "settings/gold_store_setting.json",
         [](engine::Json& j) { j["farmAnimal"][13]["UnlockLevel"] = 12; }, "settings/farm/city2_farm.json",
         "/animals/1", "unlocks at level index 12"},
        {"city picture missing", "settings/city_setting.json",
         [](engine::Json& j) { j["citys"][1]["UIImage"] = "sprites/menus/city_9.svg"; }, "settings/city_setting.json",
         "/citys/1/UIImage", "does not exist"},
        {"city seed does not exist", "settings/city_setting.json",
         [](engine::Json& j) { j["citys"][0]["seedId"] = 3; }, "settings/city_setting.json",
         "/citys/0/seedId", "does not exist"},
        {"swipe is not weapon 0", "settings/skills/swipe_skill.json",
         [](engine::Json& j) { j["ProductId"] = 1; }, "settings/skills/swipe_skill.json", "/ProductId",
         "weapon product 0"},
        // The weapon screen's texts: one line each, short enough for their boxes.
        {"weapon title too long", "settings/skills/pat_skill.json",
         [](engine::Json& j) { j["title"] = std::string(49, 'x'); }, "settings/skills/pat_skill.json", "/title",
         "at most 48"},
        {"weapon description of two lines", "settings/skills/basket_skill.json",
         [](engine::Json& j) { j["description"] = "一\n二"; }, "settings/skills/basket_skill.json",
         "/description", "one line"},
        // Numbers the physics must be able to hold.
        {"enemy of size 1e20", "settings/items/enemy_pig.json",
         [](engine::Json& j) { j["stage3"]["size"] = 1e20; }, "settings/items/enemy_pig.json",
         "/stage3/size", "at most 100"},
        {"enemy of mass 0", "settings/items/enemy_pig.json", [](engine::Json& j) { j["mass"] = 0; },
         "settings/items/enemy_pig.json", "/mass", "above 0"},
        {"throw of 1e30", "settings/game_setting.json",
         [](engine::Json& j) { j["spawnSetting"]["forceXmin"] = -1e30; }, "settings/game_setting.json",
         "/spawnSetting/forceXmin", "from -1000 to 1000"},
        {"spawn point far away", "settings/game_setting.json",
         [](engine::Json& j) { j["spawnSetting"]["spawnPosition"] = {1e9, 0, 0}; }, "settings/game_setting.json",
         "/spawnSetting/spawnPosition", "from -100 to 100"},
        {"game speed 50", "settings/game_setting.json", [](engine::Json& j) { j["GameSpeed"] = 50; },
         "settings/game_setting.json", "/GameSpeed", "at most 10"},
        // The rating button's page: a web address the browser can open, or none.
        {"game page without a scheme", "settings/game_setting.json",
         [](engine::Json& j) { j["gamePageUrl"] = "www.example.org"; }, "settings/game_setting.json",
         "/gamePageUrl", "web address"},
        {"game page to a file", "settings/game_setting.json",
         [](engine::Json& j) { j["gamePageUrl"] = "file:///etc/passwd"; }, "settings/game_setting.json",
         "/gamePageUrl", "web address"},
        {"game page with a space", "settings/game_setting.json",
         [](engine::Json& j) { j["gamePageUrl"] = "https://example.org/a game"; }, "settings/game_setting.json",
         "/gamePageUrl", "no spaces"},
        {"game page of a scheme alone", "settings/game_setting.json",
         [](engine::Json& j) { j["gamePageUrl"] = "https://"; }, "settings/game_setting.json", "/gamePageUrl",
         "web address"},
        {"slow motion of 0", "settings/items/prop_slow.json", [](engine::Json& j) { j["slowSpeed"] = 0; },
         "settings/items/prop_slow.json", "/slowSpeed", "above 0"},
        {"bomb wave of 1e6", "settings/items/bomb_wave.json", [](engine::Json& j) { j["sizeTo"] = 1e6; },
         "settings/items/bomb_wave.json", "/sizeTo", "from 0 to 100"},
    };
    // Each case copies the settings afresh, so the edits don't add up from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets dir;
        // Copied, not linked, because WriteJson below replaces one of these files.
        dir.CopyGameFolder("settings");
        // The settings refer to files in these three folders. They are only read, so links do, and
        // a reference that a case leaves alone still finds its file.
        dir.LinkGameFolder("templates");
        dir.LinkGameFolder("sprites");
        dir.LinkGameFolder("audio");
        // Reading, editing and writing back keeps the file valid JSON, so the error comes from the
        // changed value and not from the syntax.
        engine::Json j = dir.ReadJson(c.file);
        c.edit(j);
        dir.WriteJson(c.file, j);
        try {
            // Loads the production variant, whose files the cases edit. The whole bundle is needed
            // because some mistakes show only when two files are compared, such as a farm and the
            // gold store.
            LoadSettingsBundle(dir.Root(), false);
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            // Prints the whole error on a mismatch, so the output shows which other check fired
            // first.
            EXPECT_EQ(e.File(), dir.File(c.errFile)) << e.what();
            EXPECT_EQ(e.JsonPath(), c.path) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pellorin
