/*
 * Checks what a start of the game builds in the scene and writes to the profile store. One test
 * computes the field layout directly from a camera and settings; the others boot the whole game
 * through the fixture, run a frame or two and read the result through GameServices. The fixture
 * empties the data folder before each test but not between two boots in the same test, so a second
 * boot reads what the first one stored. Each boot replaces the app, so pointers and references
 * into the earlier world must not be used after it.
 */
#include "tests/unit/game/bootstrap/GameFixture.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/platform/WallClock.h"
#include "game/bootstrap/GameMain.h"
#include "game/settings/GameSetting.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"

using namespace pellorin;
using pellorin::testing::GameFixture;

namespace {
// Copies the store into a sorted map of texts, so two dumps compare equal whatever order the
// entries come in, and a dump stays usable after its world is gone.
std::map<std::string, std::string> StoreDump(engine::World& world) {
    std::map<std::string, std::string> out;
    for (auto& e : pellorin::GameServices::Of(world).Prefs().Store().Entries()) out[e.key] = engine::PrefsValueText(e.value);
    return out;
}
}  // namespace

TEST(PlayFieldLayout, PortraitNineBySixteenWithOrthographicSizeEight) {
    engine::World world;
    auto* cam = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(8.0f);
    // An orthographic size is half the view's height: 2 * 8 = 16 units high, and 16 * 1080 / 1920
    // = 9 wide.
    engine::Vec2 view = cam->ViewSize({1080.0f, 1920.0f});
    EXPECT_FLOAT_EQ(view.y, 16.0f);
    EXPECT_FLOAT_EQ(view.x, 9.0f);
    GameSetting s;
    s.spawnSetting.spawnPosition = {9.5f, -5.0f, 0.0f};
    s.CarPosDelta = {1.8f, -3.0f};
    PlayFieldLayout l = PlayFieldLayout::Compute(view, s);
    // The fences stand 1.2 units outside the view on both sides: 9 / 2 + 1.2 = 5.7.
    EXPECT_FLOAT_EQ(l.failureFenceLeft.x, -5.7f);
    EXPECT_FLOAT_EQ(l.failureFenceRight.x, 5.7f);
    EXPECT_FLOAT_EQ(l.failureFenceLeft.y, 0.0f);
    // The x settings are measured from the view's left edge at -4.5, so 9.5 becomes 5.0 here and
    // the car's 1.8 becomes -2.7. The y values pass through unchanged.
    EXPECT_FLOAT_EQ(l.spawnPoint.x, 5.0f);
    EXPECT_FLOAT_EQ(l.spawnPoint.y, -5.0f);
    EXPECT_FLOAT_EQ(l.carRoot.x, -2.7f);
    EXPECT_FLOAT_EQ(l.carRoot.y, -3.0f);
}

TEST_F(GameFixture, FirstStartLaysOutTheFieldAndBuildsOneTruck) {
    Boot();
    Frames(2);
    GameMain* gm = GameMain::Of(World());
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(pellorin::GameServices::Of(gm->GetWorld()).IsTest());
    engine::Vec2 view = gm->ViewSize();
    EXPECT_FLOAT_EQ(view.x, 9.0f);
    EXPECT_FLOAT_EQ(view.y, 16.0f);
    auto* field = pellorin::GameServices::Of(gm->GetWorld()).GetGameSceneObj();
    ASSERT_NE(field, nullptr);
    // The field is laid out while still inactive, so its positions can be checked before a level
    // starts.
    EXPECT_FALSE(field->ActiveSelf());
    EXPECT_FLOAT_EQ(field->Find("FailureFence/FailureFenceObj_L")->Position().x, -5.7f);
    EXPECT_FLOAT_EQ(field->Find("FailureFence/FailureFenceObj_R")->Position().x, 5.7f);
    const GameSetting& s = pellorin::GameServices::Of(gm->GetWorld()).GetGameSetting();
    // Half of the 9 unit view width is 4.5, the same shift from the left edge as in the layout
    // test.
    EXPECT_FLOAT_EQ(field->Find("SpawnPoint")->Position().x, s.spawnSetting.spawnPosition.x - 4.5f);
    EXPECT_FLOAT_EQ(pellorin::GameServices::Of(gm->GetWorld()).GetCarRoot()->Position().x, -4.5f + s.CarPosDelta.x);
    EXPECT_EQ(pellorin::GameServices::Of(gm->GetWorld()).GetCarRoot()->ChildCount(), 1u);
}

TEST_F(GameFixture, ChangingTheSkinTwiceInOneFrameLeavesOneTruck) {
    Boot();
    Frames(1);
    GameMain* gm = GameMain::Of(World());
    int skin = pellorin::GameServices::Of(gm->GetWorld()).Profile().CurCarSkinId();
    // Only an owned skin can be applied; the default skin is owned.
    EXPECT_TRUE(pellorin::GameServices::Of(gm->GetWorld()).ApplyCarSkin(skin));
    // No frame runs between the two calls, so both changes fall into one frame. The trucks are
    // counted only after the next one.
    EXPECT_TRUE(pellorin::GameServices::Of(gm->GetWorld()).ApplyCarSkin(skin));
    EXPECT_FALSE(pellorin::GameServices::Of(gm->GetWorld()).ApplyCarSkin(skin + 1));
    Frames(1);
    EXPECT_EQ(pellorin::GameServices::Of(gm->GetWorld()).GetCarRoot()->ChildCount(), 1u);
}

TEST_F(GameFixture, NewProfileKeysAreStoredAndReadBackUnchanged) {
    // Every start books the offline time; with the wall clock standing still it books the same one.
    struct StillClock {
        // Tied to a local object so that the clock is released however the test ends. It is
        // declared before the first boot and lives past the second, so both see the same time.
        StillClock() { engine::WallClock::Freeze(engine::WallClock::UnixMillis()); }
        ~StillClock() { engine::WallClock::Freeze(std::nullopt); }
    } stillClock;
    Boot(/*testConfig=*/false);
    Frames(1);
    auto first = StoreDump(World());
    // Indexing a missing key adds an empty text, so an absent key fails its own check and also the
    // comparison of whole dumps at the end.
    EXPECT_EQ(first["isNewUser"], "0");
    EXPECT_EQ(first["UnlockedCity"], "0");
    EXPECT_EQ(first["CurCityId"], "0");
    EXPECT_EQ(first["UnlockedCityLevel"], R"({"0":0})");
    EXPECT_EQ(first["SkillsLevel"], R"({"0":{"sizeLv":1,"durationLv":1}})");
    EXPECT_EQ(first["CurSkillId"], "0");
    const auto& defaults = pellorin::GameServices::Of(World()).GetGameSetting().userDefault;
    // Compared as a number, so the check does not depend on how the store writes a float.
    EXPECT_EQ(std::stof(first["Gold"]), float(defaults.gold));
    EXPECT_EQ(first["CarId"], std::to_string(defaults.carLvId));
    EXPECT_EQ(first["CurCarSkinId"], std::to_string(defaults.carSkinId));
    for (auto& [k, v] : first) EXPECT_EQ(k.find("_Test"), std::string::npos) << k;

    Boot(false);
    Frames(1);
    // Compares the whole map: the second start may not add, drop or alter a single key.
    EXPECT_EQ(StoreDump(World()), first);
}

TEST_F(GameFixture, TestConfigurationKeepsItsOwnKeys) {
    Boot(false);
    Frames(1);
    auto production = StoreDump(World());
    Boot(true);
    Frames(1);
    auto both = StoreDump(World());
    // With a stored "Gold", for example, the test boot must leave "Gold" as it was and add
    // "Gold_Test" beside it. The twin's value is not compared.
    for (auto& [k, v] : production) {
        EXPECT_EQ(both[k], v) << "plain key changed: " << k;
        EXPECT_TRUE(both.count(k + "_Test")) << "no test twin for " << k;
    }
}

TEST_F(GameFixture, ReloadingTheProfileRefreshesTheDataManagersCopy) {
    Boot();
    Frames(1);
    GameMain* gm = GameMain::Of(World());
    UserData& cached = pellorin::GameServices::Of(gm->GetWorld()).Profile();
    UserData& reloaded = (*pellorin::GameServices::Of(gm->GetWorld()).GetUserData(true));
    // Only the addresses are compared; the earlier reference is not read after the reload.
    EXPECT_NE(&cached, &reloaded);
    EXPECT_EQ(pellorin::GameServices::Of(gm->GetWorld()).GetDataMgr().user.get(), &reloaded);
}

TEST_F(GameFixture, TheBackgroundIsTheCityInPlaysAndChangesOnlyWithIt) {
    Boot();
    Frames(2);
    GameServices& services = pellorin::GameServices::Of(World());
    engine::SceneObject* field = services.GetGameSceneObj();
    ASSERT_TRUE(field && field->Parent());
    engine::SceneObject* holder = nullptr;
    // The background's holder is a sibling of the field, so it is searched for among the children
    // of the field's parent.
    for (engine::SceneObject* o : field->Parent()->Children())
        if (o->Name() == "Background") holder = o;
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 1u);
    // Kept to compare identity: the same pointer later means the background was not rebuilt.
    const engine::SceneObject* first = holder->Child(0);
    // Other changes of the profile leave it be.
    UserData& user = services.Profile();
    user.SetGold(user.Gold() + 10.0f);
    // Unlocking a city does not move the player there, so the background has to stay.
    user.UnlockCity(1);
    Frames(1);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->Child(0), first);
    // A move to another city brings that city's background, and only that one.
    user.SwitchCity(1);
    Frames(1);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_NE(holder->Child(0), first);
    const engine::SceneObject* second = holder->Child(0);
    // Switching to the city already in play must keep the existing object.
    user.SwitchCity(1);
    Frames(1);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->Child(0), second);
}
