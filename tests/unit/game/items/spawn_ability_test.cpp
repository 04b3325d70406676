/*
 * Checks how a spawn point gives abilities to what it spawns, first by direct spawns in a small
 * level world and then in a whole level played in the game. The small tests load a schedule, spawn
 * items one at a time and look for an ability component on the result. They depend on the order of
 * spawning and stepping, since the spawn point remembers when it last gave an ability. The level
 * test gathers abilities and enemies frame by frame in Refs and checks at the end what is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/items/AbsEnemyAbility.h"
#include "game/items/EnemyItem.h"
#include "game/items/ParachuteAbility.h"
#include "game/items/SeparateAbility.h"
#include "game/weapons/AutoPlayer.h"
#include "tests/unit/game/level/LevelTestSupport.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace {

using level_test::LevelWorld;
using pellorin::AbilityData;
using pellorin::AbilityType;
using pellorin::AbsEnemyAbility;
using pellorin::EnemyItem;
using pellorin::ItemData;

// Abilities are drawn from the given list, so a list with a single entry makes the drawn kind
// certain and the interval the one thing that can hold it back.
void Load(pellorin::SpawnPoint& sp, const std::vector<ItemData>& items,
          const std::vector<AbilityData>& abilities) {
    sp.SetSpawnData(&items, pellorin::ItemSpawnSetting{}, 1.0f, 1.0f, engine::MinMaxCurve{}, abilities);
}

AbilityData Entry(AbilityType type, float interval, int weight = 1) {
    AbilityData a;
    a.type = type;
    a.interval = interval;
    a.Weight = weight;
    return a;
}

// Null comes back both for a missing item and for an item without an ability. A test that expects
// no ability should therefore check the item itself first.
AbsEnemyAbility* AbilityOf(pellorin::AbstractItem* item) {
    return item ? item->GetComponent<AbsEnemyAbility>() : nullptr;
}

struct KindCase {
    AbilityType type;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    bool (*is)(AbsEnemyAbility*);
};

TEST(SpawnAbilityTest, ASpawnedEnemyGetsTheDrawnKindOfAbility) {
    const KindCase cases[] = {
        {AbilityType::Normal,
         [](AbsEnemyAbility* a) { return dynamic_cast<pellorin::NormalAbility*>(a) != nullptr; }},
        {AbilityType::Parachute,
         [](AbsEnemyAbility* a) { return dynamic_cast<pellorin::ParachuteAbility*>(a) != nullptr; }},
        {AbilityType::Separate,
         [](AbsEnemyAbility* a) { return dynamic_cast<pellorin::SeparateAbility*>(a) != nullptr; }},
    };
    for (const KindCase& c : cases) {
        // A new world for each kind, so an ability recorded for one can't affect the draw for the
        // next.
        LevelWorld w;
        // The bare test world has no tween system; what the menus fail to animate there is not ours.
        const int exceptionsBefore = w.world.CaughtExceptions();
        const std::vector<ItemData> items(1);
        Load(*w.spawn, items, {Entry(c.type, 0.0f)});
        pellorin::AbstractItem* item = w.spawn->SpawnOne(items[0]);
        AbsEnemyAbility* a = AbilityOf(item);
        ASSERT_NE(a, nullptr) << pellorin::ToString(c.type);
        EXPECT_TRUE(c.is(a)) << pellorin::ToString(c.type);
        EXPECT_EQ(a->enemy.Get(), item);
        // Gives the new ability a frame to run in, so an exception thrown there is counted too.
        w.world.StepFrames(1);
        EXPECT_EQ(w.world.CaughtExceptions(), exceptionsBefore) << pellorin::ToString(c.type);
    }
}

// The interval is 2 seconds: 60 frames make 1 second, which is too early, the 120 frames at scale
// 0 add nothing, and 66 more bring game time to 2.1. If real time counted, the third spawn would
// come at 3 seconds and get the ability. If a refused spawn restarted the interval, the last one
// would come too early.
TEST(SpawnAbilityTest, AnAbilityAttachedLessThanItsIntervalAgoInGameTimeIsNotGivenAgain) {
    LevelWorld w;
    const std::vector<ItemData> items(1);
    const float interval = 2.0f;
    Load(*w.spawn, items, {Entry(AbilityType::Parachute, interval)});

    EXPECT_NE(AbilityOf(w.spawn->SpawnOne(items[0])), nullptr);
    w.world.StepFrames(60);  // 1 s
    EXPECT_EQ(AbilityOf(w.spawn->SpawnOne(items[0])), nullptr);
    // Game time stands still at time scale 0: real time passing does not count.
    w.world.SetTimeScale(0.0f);
    w.world.StepFrames(120);
    EXPECT_EQ(AbilityOf(w.spawn->SpawnOne(items[0])), nullptr);
    w.world.SetTimeScale(1.0f);
    w.world.StepFrames(66);  // 2.1 s of game time since the first
    EXPECT_NE(AbilityOf(w.spawn->SpawnOne(items[0])), nullptr);
}

TEST(SpawnAbilityTest, PropsGetNoAbility) {
    LevelWorld w;
    ItemData prop;
    prop.type = pellorin::GameItemType::SlowProp;
    const std::vector<ItemData> items{prop};
    Load(*w.spawn, items, {Entry(AbilityType::Parachute, 0.0f)});
    pellorin::AbstractItem* item = w.spawn->SpawnOne(items[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(AbilityOf(item), nullptr);
    // A prop must not use up the interval either, or the next enemy could go without its ability.
    EXPECT_TRUE(w.spawn->abilityRecord.empty());
}

// ---------------------------------------------------------------- a whole level with abilities

class AbilityLevelTest : public pellorin::testing::GameFixture {};

// The sixth level's list names both abilities: parachutes open while nobody plays, then the built-in
// player pushes animals (tearing parachutes away and splitting animals) until the level ends.
TEST_F(AbilityLevelTest, ALevelWithAbilitiesPlaysThroughWithoutErrors) {
    Boot(true);
    Frames(1);
    auto* controller = pellorin::GameMain::Of(World())->GetLogicController();
    const pellorin::LevelData& level = controller->GetCurCity().levelSetting->levels.at(6);
    ASSERT_FALSE(level.abilitys.empty());
    std::vector<engine::Ref<pellorin::AbstractItem>> spawned;
    // Added before the game starts so that no spawn is missed: an enemy this list does not know is
    // taken for a split-off copy below.
    controller->AddOnSpawnHandler(pellorin::GameLogicController::SpawnHandler(
        [&spawned](pellorin::AbstractItem* item) { spawned.emplace_back(item); }));
    ASSERT_EQ(World().CaughtExceptions(), 0);
    controller->StartGame(6);

    int parachutes = 0, splits = 0, opened = 0;
    std::vector<engine::Ref<AbsEnemyAbility>> seen;
    std::vector<engine::Ref<EnemyItem>> copies;
    // For the first 6 seconds nobody plays, which leaves parachutes time to open before the player
    // starts pushing.
    const int quietFrames = 60 * 6;
    for (int f = 0; f < 60 * 30 && controller->InPlayGame; ++f) {
        if (f == quietFrames)
            if (auto* player = World().FindComponent<pellorin::AutoPlayer>(true)) player->SetEnabled(true);
        Frames(1);
        for (AbsEnemyAbility* a : World().FindComponents<AbsEnemyAbility>()) {
            // Each ability is counted once, however many frames it lives.
            if (std::find(seen.begin(), seen.end(), engine::Ref<AbsEnemyAbility>(a)) != seen.end()) continue;
            seen.emplace_back(a);
            parachutes += dynamic_cast<pellorin::ParachuteAbility*>(a) != nullptr;
            splits += dynamic_cast<pellorin::SeparateAbility*>(a) != nullptr;
        }
        // Adds one per open parachute per frame, so the sum says only whether one ever opened, not
        // how many did.
        for (auto* p : World().FindComponents<pellorin::ParachuteAbility>()) opened += p->isActive ? 1 : 0;
        for (EnemyItem* e : World().FindComponents<EnemyItem>()) {
            const engine::Ref<pellorin::AbstractItem> r(e);
            // Copies do not pass through the spawn handler, so an enemy that is in neither list
            // must have come from a split.
            if (std::find(spawned.begin(), spawned.end(), r) == spawned.end() &&
                std::find(copies.begin(), copies.end(), engine::Ref<EnemyItem>(e)) == copies.end())
                copies.emplace_back(e);
        }
    }
    EXPECT_FALSE(controller->InPlayGame);  // the level came to its end
    EXPECT_EQ(World().CaughtExceptions(), 0);
    EXPECT_GT(parachutes, 0);
    EXPECT_GT(splits, 0);
    EXPECT_GT(opened, 0);
    // Whatever split off during the level went with the level's end.
    Frames(1);
    for (const auto& c : copies) EXPECT_FALSE(c);
}

}  // namespace
