/*
 * Tests how a spawn point chooses what to spawn, where and when. The draw tests load a schedule by
 * hand and call the draw methods directly; a successful draw also starts the spacing of the entry
 * or ability drawn, so the order of calls matters, and -1 means that nothing may be drawn. The
 * tick and item tests go through StartGame instead and step frames of 1/60 s, then read
 * lastSpawnTime or the announced items. Two clocks are involved: entry spacing follows game time,
 * which SetTimeScale slows, while ticks follow real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "game/items/EnemyItem.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;
using pellorin::AbilityData;
using pellorin::ItemData;
using pellorin::SpawnPoint;

std::vector<ItemData> Entries(std::initializer_list<std::pair<int, float>> weightAndInterval) {
    std::vector<ItemData> items;
    for (auto [w, interval] : weightAndInterval) {
        ItemData d;
        d.Weight = w;
        d.interval = interval;
        items.push_back(d);
    }
    return items;
}

// Callers pass temporary lists, so the pointer is good only during this call and must not be
// needed by later draws. Both float arguments are 1, which leaves the base interval at 1.
void Load(SpawnPoint& sp, const std::vector<ItemData>& items,
          const std::vector<AbilityData>& abilities = {}) {
    sp.SetSpawnData(&items, pellorin::ItemSpawnSetting{}, 1.0f, 1.0f, engine::MinMaxCurve{}, abilities);
}

// Use intervals of 0 here: a spaced-out entry would drop out after its first win and the share
// would no longer reflect the weights.
double FirstEntryShare(LevelWorld& w, std::initializer_list<std::pair<int, float>> entries, int draws) {
    Load(*w.spawn, Entries(entries));
    int first = 0;
    for (int i = 0; i < draws; ++i) first += w.spawn->DrawEntry() == 0;
    return double(first) / draws;
}

TEST(SpawnDrawTest, WeightsAreBeatenByProductsNotShared) {
    LevelWorld w;
    // Each entry multiplies a draw in [0, 100) by its weight; ties keep the earlier entry.
    EXPECT_NEAR(FirstEntryShare(w, {{1, 0.0f}, {1, 0.0f}}, 200000), 0.505, 0.005);
    // Draws are whole numbers from 0 to 99, and the first entry wins when 3a >= b. For a = 0 to 32
    // that covers 3a + 1 values of b, 1617 pairs in all; the other 67 values of a cover all 100,
    // so 6700 more. That makes 8317 of 10000 pairs, where proportional weights would give 0.75.
    EXPECT_NEAR(FirstEntryShare(w, {{3, 0.0f}, {1, 0.0f}}, 200000), 0.8317, 0.005);
    // A weight of 0 always yields 0, which can at best tie, and a tie goes to the first entry;
    // hence exactly 1.0.
    EXPECT_EQ(FirstEntryShare(w, {{1, 0.0f}, {0, 0.0f}}, 2000), 1.0);
}

TEST(SpawnDrawTest, ASpacedOutEntryLeavesTheDrawToTheOthersForItsIntervalOfGameTime) {
    LevelWorld w;
    Load(*w.spawn, Entries({{100, 5.0f}, {1, 0.0f}}));
    // Winning the draw is what starts the five seconds, so the test draws until entry 0 comes up.
    int k = -1;
    while (k != 0) k = w.spawn->DrawEntry();
    // Half speed: five seconds of game time take ten real ones.
    w.controller->SetTimeScale(0.5f);
    // The last check comes after 9 real seconds, which is 4.5 seconds of game time and still
    // inside the spacing.
    for (int second = 1; second < 10; ++second) {
        w.world.StepFrames(60);
        EXPECT_EQ(w.spawn->DrawEntry(), 1) << "after " << second << " real seconds";
    }
    // 540 + 61 frames are 601, or about 5.008 seconds of game time; the extra frame puts the clock
    // clearly past the limit.
    w.world.StepFrames(61);
    bool firstAgain = false;
    // Entry 0 may still lose a draw: its own number has to be 0 and the other's above 0, about 1
    // in 100. Five tries make a chance failure negligible.
    for (int i = 0; i < 5 && !firstAgain; ++i) firstAgain = w.spawn->DrawEntry() == 0;
    EXPECT_TRUE(firstAgain);
}

TEST(SpawnDrawTest, NothingIsDrawnWhenNoEntryMayBeSpawned) {
    LevelWorld w;
    Load(*w.spawn, {});
    EXPECT_EQ(w.spawn->DrawEntry(), -1);
    // Every entry inside its spacing.
    Load(*w.spawn, Entries({{1, 5.0f}, {1, 5.0f}}));
    // Whichever entry wins first is then spaced out, so the second draw takes the other and the
    // third finds none.
    EXPECT_NE(w.spawn->DrawEntry(), -1);
    EXPECT_NE(w.spawn->DrawEntry(), -1);
    EXPECT_EQ(w.spawn->DrawEntry(), -1);
    // The only eligible entry has no weight and can never beat the spaced-out first one.
    Load(*w.spawn, Entries({{1, 5.0f}, {0, 0.0f}}));
    EXPECT_EQ(w.spawn->DrawEntry(), 0);
    EXPECT_EQ(w.spawn->DrawEntry(), -1);
}

TEST(SpawnDrawTest, AbilitiesInsideTheirSpacingAreSkippedAndThenNoneIsGiven) {
    LevelWorld w;
    std::vector<AbilityData> abilities(2);
    abilities[0].interval = 10.0f;
    abilities[1].interval = 10.0f;
    Load(*w.spawn, Entries({{1, 0.0f}}), abilities);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(w.spawn->DrawAbility());
    // Each is attached at most once within its 10 s; the redraws are bounded by the number of entries,
    // so the second enemy may already go without.
    EXPECT_NE(drawn[0], -1);
    if (drawn[1] != -1) {
        EXPECT_NE(drawn[1], drawn[0]);
    }
    for (size_t i = 2; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], -1);
    // 601 frames are just over 10 s, so an ability is free again.
    w.world.StepFrames(601);
    EXPECT_NE(w.spawn->DrawAbility(), -1);
    Load(*w.spawn, Entries({{1, 0.0f}}), {});
    EXPECT_EQ(w.spawn->DrawAbility(), -1);
}

TEST(SpawnDrawTest, ScatterStaysWithinTheRangeOnEachAxis) {
    LevelWorld w;
    w.spawn->SpawnRange = {0.5f, 0.0f};
    // Both start outside the allowed range of -0.5 to 0.5, so the first position replaces them.
    float minX = 1, maxX = -1;
    for (int i = 0; i < 2000; ++i) {
        engine::Vec3 d = w.spawn->SpawnPosition();
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_LE(std::abs(d.x), 0.5f);
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x);
    }
    EXPECT_LT(minX, -0.45f);
    EXPECT_GT(maxX, 0.45f);
}

TEST(SpawnDrawTest, AMissingItemListKeepsThePreviousSchedule) {
    LevelWorld w;
    Load(*w.spawn, Entries({{7, 0.0f}}));
    // The 9.0 and 0.1 differ from the loaded values on purpose: a null list has to leave the base
    // interval alone as well as the entries.
    w.spawn->SetSpawnData(nullptr, pellorin::ItemSpawnSetting{}, 9.0f, 0.1f, engine::MinMaxCurve{}, {});
    EXPECT_EQ(w.log.Count(engine::LogLevel::Error, "items data is null!!"), 1u);
    ASSERT_EQ(w.spawn->itemData.size(), 1u);
    EXPECT_EQ(w.spawn->weight, 7);
    EXPECT_EQ(w.spawn->intervalBase, 1.0f);
}

// ---------------------------------------------------------------- ticking

TEST(SpawnTickTest, TheDefaultCurveGivesIntervalZeroAndATickEveryFrame) {
    LevelWorld w;
    w.controller->StartGame(level_test::MakeLevel(1));  // spawn chance 0: ticks without items
    w.world.StepFrames(2);
    EXPECT_EQ(w.spawn->realInterval, 0.0f);
    for (int i = 0; i < 10; ++i) {
        w.world.StepFrames(1);
        EXPECT_EQ(w.spawn->lastSpawnTime, w.world.Time().unscaledTime);
    }
}

TEST(SpawnTickTest, TheIntervalFollowsTheCurveInRealTimeAndAPauseStopsTheTicks) {
    LevelWorld w;
    pellorin::LevelData level = level_test::MakeLevel(1);
    level.Interval = 1.5f;
    level.intervalCurve.mode = engine::MinMaxCurveMode::TwoConstants;
    level.intervalCurve.constantMax = 2.0f;
    w.controller->StartGame(level);
    w.controller->SetTimeScale(0.25f);  // ticks are measured in real time
    int ticks = 0;
    double last = w.spawn->lastSpawnTime;
    // 600 frames are 10 real seconds, so ticks fall near 0, 3, 6 and 9 s. Measured in game time at
    // quarter speed, only 2.5 s would pass and there would be a single tick.
    for (int i = 0; i < 600; ++i) {
        w.world.StepFrames(1);
        if (w.spawn->lastSpawnTime != last) ++ticks, last = w.spawn->lastSpawnTime;
    }
    // The base interval times the curve value: 1.5 * 2.0 = 3.0.
    EXPECT_FLOAT_EQ(w.spawn->realInterval, 3.0f);
    EXPECT_EQ(ticks, 4);  // the first tick is due at once, then one every 3 s

    w.controller->PauseGame();
    const double paused = w.spawn->lastSpawnTime;
    // 400 frames are about 6.7 s, longer than the 3 s interval, so a tick is overdue when the game
    // resumes.
    w.world.StepFrames(400);
    EXPECT_EQ(w.spawn->lastSpawnTime, paused);
    w.controller->RestoreGame();
    w.world.StepFrames(1);
    EXPECT_EQ(w.spawn->lastSpawnTime, w.world.Time().unscaledTime);  // overdue: ticks at once
}

}  // namespace

namespace {

// ---------------------------------------------------------------- spawning items

TEST(SpawnItemsTest, SpawnedEnemiesAreThrownListedAnnouncedAndClearedAtTheEnd) {
    LevelWorld w;
    pellorin::LevelData level = level_test::MakeLevel(1);
    level.Probability = 1.0f;
    level.Interval = 0.5f;
    level.intervalCurve.mode = engine::MinMaxCurveMode::TwoConstants;
    level.intervalCurve.constantMax = 1.0f;
    std::vector<pellorin::AbstractItem*> announced;
    // Added before the first frame is stepped, because the first enemy already appears in that
    // frame.
    w.controller->AddOnSpawnHandler(pellorin::GameLogicController::SpawnHandler(
        [&](pellorin::AbstractItem* item) { announced.push_back(item); }));
    w.controller->StartGame(level);
    const engine::Vec2 origin = w.spawnObj->Position();
    const auto& spawnSetting = level_test::TestBundle().gameSetting->spawnSetting;

    w.world.StepFrames(1);
    ASSERT_EQ(announced.size(), 1u);
    pellorin::AbstractItem* first = announced[0];
    ASSERT_NE(dynamic_cast<pellorin::EnemyItem*>(first), nullptr);
    EXPECT_EQ(first->setting, level_test::TestBundle().gameSetting->gameitems->enemies[0]);
    EXPECT_LE(std::abs(first->Owner().Position().x - origin.x), spawnSetting.spawnOffset.x + 1e-4f);
    EXPECT_LE(std::abs(first->Owner().Position().y - origin.y), spawnSetting.spawnOffset.y + 1e-4f);
    auto* body = first->Owner().GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    const engine::Vec2 v = body->Velocity() * body->Mass();  // the impulse, before any physics step
    EXPECT_GE(v.x, spawnSetting.forceXmin - 1e-3f);
    EXPECT_LE(v.x, spawnSetting.forceXmax + 1e-3f);
    EXPECT_GE(v.y, spawnSetting.forceYmin - 1e-3f);
    EXPECT_LE(v.y, spawnSetting.forceYmax + 1e-3f);

    // The interval is 0.5 * 1.0 s and the spawn chance is 1, so 60 frames add two enemies to the
    // first.
    w.world.StepFrames(60);  // one more tick every half second
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(w.Scene().enemies.size(), announced.size());

    // The pointers in announced may not be followed after the settlement; this Ref can still be
    // asked whether the enemy exists.
    engine::Ref<pellorin::AbstractItem> kept = first;
    w.controller->SettleGame(true);
    w.world.StepFrames(1);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(w.Scene().enemies.empty());
}

}  // namespace
