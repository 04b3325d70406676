/*
 * Tests two lookups by key: an item's settings asset by its kind, and a UI object built from a
 * JSON template by its configured name. The item tests read the shared test bundle, and the one
 * that needs a damaged list works on a copy. The template tests write small JSON files to a
 * temporary folder, register names for them with LoadConfig and then call LoadPrefab, so the
 * config has to come first. Checks that an object is gone step a frame beforehand, which gives its
 * destruction time to finish.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "game/level/GameItemFactory.h"
#include "game/ui/PrefabManager.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using pellorin::GameItemFactory;
using pellorin::GameItemType;

// ---------------------------------------------------------------- item factory

TEST(GameItemFactoryTest, EachKindTakesItsOwnSettingsAsset) {
    const auto& items = *level_test::TestBundle().gameSetting->gameitems;
    ASSERT_EQ(items.enemies.size(), 6u);
    // The cast relies on the enemy kinds being numbered from 0 in list order, so kind 3 has to
    // give enemies[3].
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType(k)), items.enemies[size_t(k)])
            << "Enemy" << k + 1;
    EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType::SlowProp), items.slowProp);
    EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType::RescueProp), items.rescueProp);
    EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType::BombProp), items.bombProp);
    EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType::DoubleBonus), items.doubleBonus);
    // 10 and -1 match no kind and give null, whereas a known kind whose asset is missing throws.
    EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType(10)), nullptr);
    EXPECT_EQ(GameItemFactory::SettingOf(items, GameItemType(-1)), nullptr);
}

TEST(GameItemFactoryTest, AnEnemyKindBeyondTheEnemyListIsAnOutOfRangeError) {
    // A copy, because the resize and reset below would otherwise change the bundle that other
    // tests share.
    pellorin::GameItemsManager items = *level_test::TestBundle().gameSetting->gameitems;
    items.enemies.resize(2);
    // With two enemies left, Enemy2 is index 1 and still fits, while Enemy6 is index 5 and lies
    // past the end.
    EXPECT_NO_THROW(GameItemFactory::SettingOf(items, GameItemType::Enemy2));
    EXPECT_THROW(GameItemFactory::SettingOf(items, GameItemType::Enemy6), std::out_of_range);
    items.doubleBonus.reset();
    EXPECT_THROW(GameItemFactory::SettingOf(items, GameItemType::DoubleBonus), std::invalid_argument);
}

// ---------------------------------------------------------------- template manager

class Marker : public engine::Component {
  public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// The world is declared last and so destroyed first, while the registry that its template library
// was given a pointer to still exists.
class PrefabManagerTest : public ::testing::Test {
  protected:
    PrefabManagerTest() {
        std::filesystem::create_directories(dir.path() / "templates");
        std::ofstream(dir.path() / "templates/panel.json")
            << R"({"name": "MainPanel", "components": [{"type": "Marker"}]})";
        std::ofstream(dir.path() / "templates/bare.json") << R"({"name": "Bare"})";
        registry.Register<Marker>("Marker");
        world.AddSubsystem<engine::TemplateLibrary>(engine::AssetRoot(dir.path()), &registry);
    }
    // Names are not checked here, so a test can hand LoadConfig the same name twice.
    static pellorin::UIPrefabSetting Setting(
        std::initializer_list<std::pair<const char*, const char*>> models) {
        pellorin::UIPrefabSetting s;
        for (auto [name, path] : models) {
            pellorin::UIPrefabModel m;
            m.prefabName = name;
            m.prefabPath = path;
            s.models.push_back(m);
        }
        return s;
    }
    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
    engine::ComponentRegistry registry;
    engine::World world;
};

TEST_F(PrefabManagerTest, TwoLoadsMakeOneInstanceAndTheCallbackHearsBoth) {
    pellorin::PrefabManager<Marker> mgr(world);
    mgr.LoadConfig(Setting({{"MainPanel", "templates/panel.json"}}));
    std::vector<std::pair<Marker*, std::string>> heard;
    mgr.SetOnLoadedPrefab(
        [&](Marker* m, const pellorin::PrefabModel& model) { heard.emplace_back(m, model.prefabPath); });
    Marker* a = mgr.LoadPrefab("MainPanel");
    Marker* b = mgr.LoadPrefab("MainPanel");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // One awake after two loads shows that the second load reused the instance instead of building
    // another.
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(world.FindComponents<Marker>().size(), 1u);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], std::make_pair(a, std::string("templates/panel.json")));
}

TEST_F(PrefabManagerTest, RemovingMakesTheNextLoadAFreshInstance) {
    pellorin::PrefabManager<Marker> mgr(world);
    mgr.LoadConfig(Setting({{"MainPanel", "templates/panel.json"}}));
    // A Ref turns false once its component is destroyed; a raw pointer would dangle after the
    // frame step below.
    engine::Ref<Marker> first = mgr.LoadPrefab("MainPanel");
    mgr.RemovePrefab("MainPanel");
    mgr.RemovePrefab("MainPanel");  // nothing cached: nothing happens
    world.StepFrames(1);
    EXPECT_FALSE(first);
    Marker* second = mgr.LoadPrefab("MainPanel");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(world.FindComponents<Marker>().size(), 1u);
}

TEST_F(PrefabManagerTest, UnknownAndDuplicateNamesAreErrors) {
    pellorin::PrefabManager<Marker> mgr(world);
    try {
        mgr.LoadPrefab("ShopPanel");
        FAIL() << "no error";
    } catch (const pellorin::PrefabNotFoundError& e) {
        EXPECT_STREQ(e.what(), "prefab ShopPanel is not exit!");
    }
    EXPECT_EQ(mgr.Cached("ShopPanel"), nullptr);
    EXPECT_THROW(
        mgr.LoadConfig(Setting(
            {{"A", "templates/panel.json"}, {"A", "templates/bare.json"}, {"B", "templates/bare.json"}})),
        pellorin::DuplicatePrefabError);
    // A failed LoadConfig is not rolled back: the models registered before the duplicate stay
    // usable.
    EXPECT_TRUE(mgr.HasModel("A"));
    EXPECT_FALSE(mgr.HasModel("B"));  // loading stopped at the duplicate
}

// The bare template has a name but no Marker, so the load has no component to return, and the
// half-useful object must not stay in the world.
TEST_F(PrefabManagerTest, ATemplateWithoutTheComponentGivesNothingAndLeavesNoObject) {
    pellorin::PrefabManager<Marker> mgr(world);
    mgr.LoadConfig(Setting({{"Bare", "templates/bare.json"}}));
    EXPECT_EQ(mgr.LoadPrefab("Bare"), nullptr);
    world.StepFrames(1);
    EXPECT_EQ(world.Find("Bare"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "templates/bare.json"), 1u);
}

}  // namespace
