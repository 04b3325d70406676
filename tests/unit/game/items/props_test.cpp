// The props used through weapon contacts: slow motion, double bonus, the rescue wave, the bomb and its
// wave, the screen effects, and what a prop that falls out does (nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "game/features/ContinueFailFeature.h"
#include "game/features/MultiScoreFeature.h"
#include "game/features/RescueFeature.h"
#include "game/features/TimeScaleFeature.h"
#include "tests/unit/game/items/PropsTestSupport.h"

using namespace pellorin;
using props_test::PropWorld;

namespace {

// The scene's setting carries the speed the game returns to, and tests that also need the running
// clock at this value set it through the controller. Had it been 1, a return to the plain default
// scale would look the same as a return to the setting.
constexpr float kGameSpeed = 0.8f;  // not 1, so that "back to the game speed" is seen

// ---------------------------------------------------------------- what uses a prop

struct UseCase {
    const char* name;
    ColliderType other;
    // True when the contact should start the prop's effect. Removal is a separate question: the
    // failure fence takes the prop away although this is false.
    bool used;
};

class PropUse : public ::testing::TestWithParam<UseCase> {};

// One contact per row, judged by what it leaves behind: the prop, the time scale, the screen
// effect, the hit points and the score. The last two must stay put in all rows.
TEST_P(PropUse, WeaponsAndForcePlanesUseASlowPropFencesOnlyRemoveIt) {
    const UseCase& c = GetParam();
    PropWorld w;
    w.OwnSetting().GameSpeed = kGameSpeed;
    // The running scale is set along with the setting, so the rows that do not use the prop must
    // still read 0.8 afterwards and not some default.
    w.controller->SetTimeScale(kGameSpeed);
    // Held by a Ref because the contact may remove the object; a raw pointer could dangle by the
    // time the test looks at it.
    engine::Ref<SlowProp> prop(w.Prop<SlowProp>(GameItemType::SlowProp));
    const float slow = prop->GetSetting<SlowPropSetting>()->slowSpeed;
    w.Touch(prop.Get(), c.other);
    // A prop counts as gone if its object was removed or if it is only marked destroyed. The null
    // test has to come first, since the flag can't be read through an empty Ref.
    const bool gone = !prop || prop->destroyed;
    EXPECT_EQ(gone, c.used || c.other == ColliderType::failureFence);
    EXPECT_FLOAT_EQ(w.world.TimeScale(), c.used ? slow : kGameSpeed);
    EXPECT_EQ(w.ScreenEffects(), c.used ? 1u : 0u);
    EXPECT_EQ(w.Hp(), PropWorld::kHp) << "props never cost hit points";
    EXPECT_EQ(w.Score(), 0) << "and never score";
}

// The lambda turns each row's name into the last part of the test name, such as
// Props/PropUse.<test>/Swipe. Names must therefore be unique within the list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Props, PropUse,
                         ::testing::Values(UseCase{"Swipe", ColliderType::skill, true},
                                           UseCase{"Pat", ColliderType::patSkill, true},
                                           UseCase{"Basket", ColliderType::basketSkill, true},
                                           UseCase{"ForcePlane", ColliderType::forcePlane, true},
                                           UseCase{"FailureFence", ColliderType::failureFence, false},
                                           UseCase{"SuccessFence", ColliderType::successFence, false},
                                           UseCase{"OtherEnemy", ColliderType::Enemy, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Props, APropStillInTheSpawnAreaIsNotUsed) {
    PropWorld w;
    auto* prop = w.Prop<SlowProp>(GameItemType::SlowProp);
    // Cleared by hand, so the swipe below meets a prop that differs from the used one only in this
    // flag.
    prop->leftSpawnPoint = false;
    w.Touch(prop, ColliderType::skill);
    EXPECT_FALSE(prop->destroyed);
    // The flag on the prop alone would not show an effect that had started without consuming it,
    // so the missing feature is checked as well.
    EXPECT_EQ(w.Features().GetFeatureObj(FeatureManager::FeatureType::TimeScale), nullptr);
}

struct FallCase {
    const char* name;
    GameItemType type;
};

class PropFall : public ::testing::TestWithParam<FallCase> {};

// Each prop type is dropped on the failure fence, then the test looks for traces at once and again
// half a second later, because not every effect shows at the moment of contact.
TEST_P(PropFall, APropFallingOutCostsNothingStartsNothingAndGoes) {
    PropWorld w;
    engine::Ref<PropItem> prop(w.Prop<PropItem>(GetParam().type));
    w.Touch(prop.Get(), ColliderType::failureFence);
    // Stricter than the destroyed flag: the object itself has to be gone, as a lit bomb is marked
    // destroyed while it is still in the scene.
    EXPECT_FALSE(prop) << "removed from the scene (a bomb too: it would fall for the rest of the run)";
    EXPECT_EQ(w.Hp(), PropWorld::kHp);
    for (auto t : {FeatureManager::FeatureType::TimeScale, FeatureManager::FeatureType::MultiScore,
                   FeatureManager::FeatureType::Rescue})
        EXPECT_EQ(w.Features().GetFeatureObj(t), nullptr);
    // A lit bomb shakes before it explodes, so a wave started by mistake would show up only after
    // some time has passed.
    w.Seconds(0.5f);
    EXPECT_TRUE(w.world.FindComponents<BombWave>(true).empty());
    EXPECT_EQ(w.ScreenEffects(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Props, PropFall,
                         ::testing::Values(FallCase{"Slow", GameItemType::SlowProp},
                                           FallCase{"Resuce", GameItemType::RescueProp},
                                           FallCase{"Bomb", GameItemType::BombProp},
                                           FallCase{"DoubleBonus", GameItemType::DoubleBonus}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- slow motion

TEST(Props, SlowMotionSlowsTheGameForItsDurationThenTheGameSpeedReturns) {
    // Follows a single slow prop over its whole life, with one look half a second before the end
    // and one half a second after it.
    PropWorld w;
    w.OwnSetting().GameSpeed = kGameSpeed;
    w.controller->SetTimeScale(kGameSpeed);
    auto* prop = w.Prop<SlowProp>(GameItemType::SlowProp);
    // Copied by value, because the numbers are needed long after the contact has taken the prop
    // and whatever it gives access to.
    const SlowPropSetting s = *prop->GetSetting<SlowPropSetting>();
    // The first wait is the duration less half a second, so a very short duration would leave
    // nothing to measure. The next check keeps the slow scale distinguishable from the normal one.
    ASSERT_GT(s.duration, 1.0f);
    ASSERT_NE(s.slowSpeed, kGameSpeed);
    w.Touch(prop, ColliderType::skill);
    EXPECT_FLOAT_EQ(w.world.TimeScale(), s.slowSpeed);
    // Scaling the 0.02 step with the clock keeps 50 physics steps in each real second. At a scale
    // of 0.5 the step would be 0.01.
    EXPECT_FLOAT_EQ(w.world.Time().fixedDeltaTime, s.slowSpeed * 0.02f) << "the physics step follows";
    ASSERT_TRUE(PropEffects::Of(w.world).slow);
    // Real time: the slow game does not stretch the feature.
    w.Seconds(s.duration - 0.5f);
    EXPECT_FLOAT_EQ(w.world.TimeScale(), s.slowSpeed);
    EXPECT_TRUE(PropEffects::Of(w.world).slow);
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(w.world.TimeScale(), kGameSpeed);
    EXPECT_FLOAT_EQ(w.controller->currentTimeScale, kGameSpeed);
    // The slot in PropEffects reads as empty once the effect object is gone, so it needs no
    // separate reset to be checked.
    EXPECT_FALSE(PropEffects::Of(w.world).slow);
    EXPECT_EQ(w.ScreenEffects(), 0u);
}

// The second contact comes one second before the first effect would end and has to restart the
// full duration. With a duration of 5 the contact is at 4, the check at 6 falls after the old end
// at 5 and before the new one at 9, and the last check is at 11. The duration must exceed 2
// seconds for the middle check to fall inside the restarted run.
TEST(Props, ASecondSlowPropWhileSlowMotionRunsRestartsItWithoutASecondEffect) {
    PropWorld w;
    w.OwnSetting().GameSpeed = kGameSpeed;
    auto* first = w.Prop<SlowProp>(GameItemType::SlowProp, {0.0f, 0.0f});
    const float duration = first->GetSetting<SlowPropSetting>()->duration;
    w.Touch(first, ColliderType::skill);
    w.Seconds(duration - 1.0f);
    auto* second = w.Prop<SlowProp>(GameItemType::SlowProp, {3.0f, 0.0f});
    w.Touch(second, ColliderType::skill);
    EXPECT_EQ(w.ScreenEffects(), 1u);
    w.Seconds(2.0f);  // past the first one's end
    EXPECT_LT(w.world.TimeScale(), kGameSpeed);
    EXPECT_EQ(w.ScreenEffects(), 1u);
    w.Seconds(duration);
    EXPECT_FLOAT_EQ(w.world.TimeScale(), kGameSpeed);
    EXPECT_EQ(w.ScreenEffects(), 0u);
}

TEST(Props, TheLevelsEndDuringSlowMotionLeavesSlowMotionAndRemovesTheEffect) {
    PropWorld w;
    w.OwnSetting().GameSpeed = kGameSpeed;
    w.Touch(w.Prop<SlowProp>(GameItemType::SlowProp), ColliderType::skill);
    // The time scale has to be back when this call returns, before any frame is stepped. The
    // effect object takes longer and is checked only after the two frames below.
    w.Features().CloseDownAll();
    EXPECT_FLOAT_EQ(w.world.TimeScale(), kGameSpeed);
    w.world.StepFrames(2);  // the stopped timer reports stop, then goes
    EXPECT_EQ(w.ScreenEffects(), 0u);
}

// ---------------------------------------------------------------- double bonus

TEST(Props, DoubleBonusAddsItsMultipleToScoreGainsForItsDuration) {
    PropWorld w;
    auto* prop = w.Prop<MultiBonusProp>(GameItemType::DoubleBonus);
    // A copy again, since the multiple and the duration are read after the prop has been used up.
    const MultiBonusPropSetting s = *prop->GetSetting<MultiBonusPropSetting>();
    ASSERT_GT(s.multiple, 0.0f);
    w.Touch(prop, ColliderType::patSkill);
    EXPECT_EQ(w.ScreenEffects(), 1u);
    // The level's factors are 0: a gain of 10 is 10 × (multiple + 1).
    w.controller->BonusPoints(10);
    // The cast drops the fraction. A multiple of 1 turns 10 points into 20, while a multiple of
    // 0.25 gives 12.5 and so 12.
    EXPECT_EQ(w.Score(), int64_t(10.0f * (s.multiple + 1.0f)));
    w.Seconds(s.duration - 0.5f);
    w.controller->BonusPoints(10);
    // Truncation happens once per gain, hence twice the truncated value: at 0.25 the total is 24,
    // not 25.
    EXPECT_EQ(w.Score(), 2 * int64_t(10.0f * (s.multiple + 1.0f)));
    w.Seconds(1.0f);
    // Only the difference counts here, so the raised gains from before the end do not enter the
    // last check.
    const int64_t before = w.Score();
    w.controller->BonusPoints(10);
    EXPECT_EQ(w.Score() - before, 10);
    EXPECT_EQ(w.ScreenEffects(), 0u);
}

// ---------------------------------------------------------------- rescue wave

struct RescueLevel {
    // Weight, rescue weight and interval differ within each entry, so a field left unchanged or
    // restored from the wrong source shows in the comparisons.
    std::vector<ItemData> items;
    RescueLevel() {
        ItemData a;
        a.type = GameItemType::Enemy1;
        a.Weight = 5;
        a.RescueWeight = 9;
        a.interval = 1.5f;
        ItemData b;
        b.type = GameItemType::Enemy2;
        b.Weight = 3;
        b.RescueWeight = 2;
        b.interval = 0.5f;
        ItemData prop;
        prop.type = GameItemType::SlowProp;
        prop.Weight = 4;
        // With 0 here the wave's draw is left to the two enemies, which the spawn check during the
        // wave relies on: it looks for an EnemyItem.
        prop.RescueWeight = 0;
        prop.interval = 3.0f;
        items = {a, b, prop};
    }
};

// Puts the same items into the level and the spawn point, and gives each its own interval and
// probability: 0.25 and 1 for the wave, 1.5 and 0.6 for the normal schedule. It must run before
// the rescue prop is touched, because the contact switches from one to the other.
void PrepareRescueLevel(PropWorld& w, const std::vector<ItemData>& items) {
    w.Scene().level.Items = items;
    w.Scene().level.RescueInterval = 0.25f;
    w.Scene().level.RescueProbability = 1.0f;
    engine::MinMaxCurve curve;
    curve.constantMax = 2.0f;
    // Loaded from the level's own vector rather than from the parameter, so the schedule's source
    // belongs to the scene and not to the caller.
    w.spawnPoint->SetSpawnData(&w.Scene().level.Items, w.Setting().spawnSetting, 1.5f, 0.6f, curve, {});
    // Set after the schedule is loaded and different from the wave's Normal mode, so both the
    // switch and the way back can be seen.
    w.spawnPoint->intervalMode = SpawnIntervalMode::ProgressCurve;
}

// Compares the whole schedule twice, once right after the contact and once after the duration, and
// spawns an item in each state to see whether it carries the punishment mark.
TEST(Props, RescueSwitchesTheSpawnPointToTheWaveAndBackAfterItsDuration) {
    PropWorld w;
    const RescueLevel level;
    PrepareRescueLevel(w, level.items);
    SpawnPoint& sp = *w.spawnPoint;
    auto* prop = w.Prop<RescueProp>(GameItemType::RescueProp);
    const float duration = prop->GetSetting<RescuePropSetting>()->duration;
    w.Touch(prop, ColliderType::skill);

    EXPECT_EQ(sp.intervalMode, SpawnIntervalMode::Normal);
    EXPECT_FLOAT_EQ(sp.intervalBase, 0.25f);
    EXPECT_FLOAT_EQ(sp.probability, 1.0f);
    ASSERT_EQ(sp.itemData.size(), level.items.size());
    for (size_t i = 0; i < level.items.size(); ++i) {
        EXPECT_EQ(sp.itemData[i].type, level.items[i].type);
        EXPECT_EQ(sp.itemData[i].Weight, level.items[i].RescueWeight) << i;
        // The items' own intervals of 1.5, 0.5 and 3 give way to 0 during the wave, and the loop
        // after the wave expects them back entry by entry.
        EXPECT_EQ(sp.itemData[i].interval, 0.0f) << i;
    }
    EXPECT_EQ(w.ScreenEffects(), 1u);

    // Everything spawned meanwhile is a punishment item.
    sp.Spawn();
    auto spawned = w.world.FindComponents<EnemyItem>(true);
    // Without this check the loop over the marks would pass on an empty list and prove nothing.
    ASSERT_FALSE(spawned.empty());
    for (EnemyItem* e : spawned) EXPECT_TRUE(e->isPunishItem);

    // The extra 0.2 seconds carry the test clear of the end, so it does not depend on the exact
    // frame in which the feature closes.
    w.Seconds(duration + 0.2f);
    EXPECT_EQ(sp.intervalMode, SpawnIntervalMode::ProgressCurve);
    EXPECT_FLOAT_EQ(sp.intervalBase, 1.5f);
    EXPECT_FLOAT_EQ(sp.probability, 0.6f);
    ASSERT_EQ(sp.itemData.size(), level.items.size());
    for (size_t i = 0; i < level.items.size(); ++i) {
        EXPECT_EQ(sp.itemData[i].Weight, level.items[i].Weight) << i;
        EXPECT_EQ(sp.itemData[i].interval, level.items[i].interval) << i;
    }
    EXPECT_EQ(w.ScreenEffects(), 0u);
    // The restored probability of 0.6 would let the next call spawn nothing at times, so it is
    // raised once it has been checked.
    sp.probability = 1.0f;
    sp.Spawn();
    int fresh = 0;
    // Enemies from the wave may still be in the scene and keep their mark, so the unmarked ones
    // alone are counted.
    for (EnemyItem* e : w.world.FindComponents<EnemyItem>(true))
        if (!e->isPunishItem) ++fresh;
    EXPECT_EQ(fresh, 1) << "after the wave, spawned items score again";
}

// An ended wave must forget the schedule it saved. If it restored on closing as well, the last
// call would bring back three items with 1.5 and 0.6 in place of the single Enemy3 with 0.9 and
// 0.4.
TEST(Props, AnEndedRescueWaveDoesNotWriteItsOldScheduleOverTheNextLevels) {
    PropWorld w;
    const RescueLevel level;
    PrepareRescueLevel(w, level.items);
    auto* prop = w.Prop<RescueProp>(GameItemType::RescueProp);
    const float duration = prop->GetSetting<RescuePropSetting>()->duration;
    w.Touch(prop, ColliderType::skill);
    w.Seconds(duration + 0.2f);
    // The next level's schedule, then that level's end closes every feature.
    std::vector<ItemData> next(1);
    next[0].type = GameItemType::Enemy3;
    w.spawnPoint->SetSpawnData(&next, w.Setting().spawnSetting, 0.9f, 0.4f, engine::MinMaxCurve{}, {});
    w.Features().CloseDownAll();
    ASSERT_EQ(w.spawnPoint->itemData.size(), 1u);
    EXPECT_EQ(w.spawnPoint->itemData[0].type, GameItemType::Enemy3);
    EXPECT_FLOAT_EQ(w.spawnPoint->intervalBase, 0.9f);
    EXPECT_FLOAT_EQ(w.spawnPoint->probability, 0.4f);
}

// ---------------------------------------------------------------- bomb and wave

TEST(Props, TheBombExplodesIntoAGrowingFadingWaveThatDestroysEveryEnemyItReaches) {
    PropWorld w;
    // A streak that starts hurting only from its tenth miss: the three losses cost their plain points
    // and each counts as a miss.
    w.Features().StartUpContinueFail(2.0f, 10.0f);
    auto* bomb = w.Prop<BombProp>(GameItemType::BombProp, {0.0f, 0.0f});
    const BombWaveSetting ws = *bomb->GetSetting<BombPropSetting>()->bombWave;
    ASSERT_GT(ws.sizeTo, ws.sizeFrom);
    const float reach = ws.sizeTo * 0.5f;  // the wave's disc has radius 0.5 at scale 1
    engine::Ref<EnemyItem> near1(w.Enemy({reach * 0.3f, 0.0f}, 0));
    engine::Ref<EnemyItem> near2(w.Enemy({0.0f, -reach * 0.6f}, 1));
    // The distance from the bomb is the root of 0.25 + 0.16, about 0.64 of the reach, so this
    // enemy lies well inside although neither axis shows it alone.
    engine::Ref<EnemyItem> near3(w.Enemy({-reach * 0.5f, reach * 0.4f}, 2));
    engine::Ref<EnemyItem> far(w.Enemy({reach + 4.0f, 0.0f}, 0));
    // At about 0.71 of the reach the prop is covered by the wave too, so its survival can't be put
    // down to distance.
    engine::Ref<SlowProp> prop(w.Prop<SlowProp>(GameItemType::SlowProp, {reach * 0.5f, reach * 0.5f}));
    // Added up now, because the three enemies no longer exist when the loss is compared.
    const int32_t lost = near1->Stage()->point + near2->Stage()->point + near3->Stage()->point;
    // Starts the list afresh, so that the count of three at the end covers only what happens from
    // the contact on.
    w.hpEvents.clear();

    engine::Ref<BombProp> ref(bomb);
    w.Touch(bomb, ColliderType::forcePlane);
    ASSERT_TRUE(ref) << "the bomb shakes before it goes off";
    // Marked destroyed while the object still exists: the flag says the bomb has been used, and
    // the Ref tells when it really leaves the scene.
    EXPECT_TRUE(bomb->destroyed);
    EXPECT_TRUE(bomb->IsTriggered());
    int frames = 0;
    // Waits for the wave to appear instead of assuming how long the shake lasts. The limit of 60
    // frames turns a bomb that never explodes into a failed check rather than an endless loop.
    while (w.world.FindComponents<BombWave>(true).empty() && frames < 60) {
        w.world.StepFrames(1);
        ++frames;
    }
    EXPECT_FALSE(ref) << "the explosion removes the bomb";
    auto waves = w.world.FindComponents<BombWave>(true);
    ASSERT_EQ(waves.size(), 1u);
    engine::Ref<BombWave> wave(waves[0]);
    EXPECT_NEAR(wave->Owner().Position().x, 0.0f, 0.05f) << "where the bomb was";
    EXPECT_NEAR(wave->Owner().Position().y, 0.0f, 0.05f);
    w.world.StepFrames(1);
    const float startScale = wave->Owner().LocalScale().x;
    EXPECT_GE(startScale, ws.sizeFrom);
    // Growth may have begun by now, so a tenth of the way is allowed. From 1 to 5, for example,
    // the scale has to lie from 1 up to but not including 1.4.
    EXPECT_LT(startScale, ws.sizeFrom + 0.1f * (ws.sizeTo - ws.sizeFrom)) << "grows from sizeFrom";
    auto* sr = wave->GetComponent<engine::SpriteRenderer>();
    const float startAlpha = sr->GetColor().a;

    w.Seconds(ws.duration * 0.5f);
    ASSERT_TRUE(wave);
    EXPECT_GT(wave->Owner().LocalScale().x, startScale);
    EXPECT_LT(wave->Owner().LocalScale().x, ws.sizeTo);
    // The tiny allowance accepts an unchanged alpha, since InExpo hardly moves early on: at half
    // time it has covered 2 to the power of -5, about 3 percent.
    EXPECT_LT(sr->GetColor().a, startAlpha + 1e-6f);
    EXPECT_GT(sr->GetColor().a, 0.5f) << "InExpo: the fade comes at the end";

    // One frame was already spent on the starting values, so stopping two frames short of the
    // second half lands about one frame before the end, while the wave still exists.
    w.Seconds(ws.duration * 0.5f - 2.0f / 60.0f);
    ASSERT_TRUE(wave);
    EXPECT_NEAR(wave->Owner().LocalScale().x, ws.sizeTo, 0.05f * ws.sizeTo);
    EXPECT_LT(sr->GetColor().a, 0.5f * startAlpha) << "faded out towards the end";
    w.Seconds(0.1f);
    EXPECT_FALSE(wave) << "removed when it has grown";
    EXPECT_FALSE(near1);
    EXPECT_FALSE(near2);
    EXPECT_FALSE(near3);
    EXPECT_TRUE(far);
    EXPECT_TRUE(prop && !prop->destroyed) << "props are not affected by the wave";
    EXPECT_EQ(w.Hp(), PropWorld::kHp - lost) << "each at its points through the normal loss formula";
    // One event per enemy in reach: none is hit twice as the wave grows over it, and neither the
    // far enemy nor the prop adds one.
    ASSERT_EQ(w.hpEvents.size(), 3u);
    for (const auto& e : w.hpEvents) EXPECT_FALSE(e.isBomb);
    auto* streak = w.Features().GetFeature<ContinueFailFeature>(FeatureManager::FeatureType::ContinueFail);
    EXPECT_EQ(streak->failCount, 3) << "every enemy the wave takes is a miss";
}

TEST(Props, TheWaveReachesAnEnemyStillInTheSpawnArea) {
    PropWorld w;
    auto* bomb = w.Prop<BombProp>(GameItemType::BombProp, {0.0f, 0.0f});
    engine::Ref<EnemyItem> enemy(w.Enemy({0.5f, 0.0f}));
    // The enemy is left in its fresh state on purpose of the check: the flag that keeps a weapon
    // from using a prop must not shield an enemy from the wave.
    ASSERT_FALSE(enemy->leftSpawnPoint);
    w.Touch(bomb, ColliderType::skill);
    // Long enough for the shake and for the wave to grow over an enemy half a unit away.
    w.Seconds(1.0f);
    EXPECT_FALSE(enemy);
}

TEST(Props, ABombLitWhenTheLevelEndsGoesWithoutAWave) {
    PropWorld w;
    engine::Ref<BombProp> bomb(w.Prop<BombProp>(GameItemType::BombProp));
    engine::Ref<EnemyItem> enemy(w.Enemy({0.5f, 0.0f}));
    w.Touch(bomb.Get(), ColliderType::skill);
    // The level is marked as settled before its items are destroyed, so the bomb is removed in a
    // level that has already ended.
    w.Scene().SetHadSettle(true);
    w.Scene().DestroyItems();
    w.Seconds(0.5f);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(w.world.FindComponents<BombWave>(true).empty());
    // The search above finds only a wave that still exists. The enemy, half a unit from the bomb,
    // would also give away one that had come and gone within the half second.
    EXPECT_TRUE(enemy);
}

TEST(Props, TheBombLightGrowsWhenTheBombIsLit) {
    PropWorld w;
    auto* bomb = w.Prop<BombProp>(GameItemType::BombProp);
    engine::SceneObject* light = bomb->Owner().Find(BombProp::kBombLightName);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->LocalScale().x, 0.0f);
    // The light has to jump from 0 to 1 within the contact itself, as no frame is stepped before
    // the check.
    w.Touch(bomb, ColliderType::skill);
    EXPECT_FLOAT_EQ(light->LocalScale().x, 1.0f);
}

// ---------------------------------------------------------------- screen effects

TEST(Props, TheScreenEffectCoversTheViewFadesInAndFollowsTheCamera) {
    PropWorld w;
    w.Touch(w.Prop<RescueProp>(GameItemType::RescueProp), ColliderType::skill);
    auto effects = w.world.FindComponents<PropScreenEffect>(true);
    ASSERT_EQ(effects.size(), 1u);
    PropScreenEffect& fx = *effects[0];
    ASSERT_TRUE(fx.spriteRender_1 && fx.spriteRender_2 && fx.spriteRender_3);
    const engine::Vec2 view = w.camera->ViewSize();
    // Only the second and third sprites are stretched over the view; the first keeps a scale of
    // its own, which is checked further down.
    for (auto* sr : {fx.spriteRender_2.Get(), fx.spriteRender_3.Get()}) {
        // Covered size is sprite size times scale, so a sprite 4 units wide at scale 3 covers 12.
        const engine::Vec2 covered{sr->Size().x * sr->Owner().LocalScale().x,
                                   sr->Size().y * sr->Owner().LocalScale().y};
        EXPECT_NEAR(covered.x, view.x * PropScreenEffect::kCoverMargin, 1e-3f);
        EXPECT_NEAR(covered.y, view.y * PropScreenEffect::kCoverMargin, 1e-3f);
    }
    w.Seconds(PropScreenEffect::kFadeSeconds + 0.05f);
    EXPECT_FLOAT_EQ(fx.spriteRender_1->GetColor().a, fx.sprite1Fade);
    EXPECT_FLOAT_EQ(fx.spriteRender_2->GetColor().a, fx.sprite2Fade);
    EXPECT_FLOAT_EQ(fx.spriteRender_3->GetColor().a, fx.sprite3Fade);
    // Samples half a second frame by frame, since a single look could miss a pulse that leaves the
    // range from 0.5 to 0.55.
    for (int i = 0; i < 30; ++i) {
        w.world.StepFrames(1);
        const float s = fx.spriteRender_1->Owner().LocalScale().x;
        EXPECT_GE(s, 0.5f - 1e-4f);
        EXPECT_LE(s, 0.55f + 1e-4f);
    }
    // The rescue's camera shake is over by now; a camera moved elsewhere is followed.
    w.camera->Owner().SetPosition({1.5f, -2.0f});
    w.world.StepFrames(1);
    EXPECT_FLOAT_EQ(fx.Owner().Position().x, 1.5f);
    EXPECT_FLOAT_EQ(fx.Owner().Position().y, -2.0f);
}

TEST(Props, EachKindShowsItsOwnEffectOnce) {
    PropWorld w;
    w.Touch(w.Prop<SlowProp>(GameItemType::SlowProp, {-3.0f, 0.0f}), ColliderType::skill);
    w.Touch(w.Prop<MultiBonusProp>(GameItemType::DoubleBonus, {0.0f, 0.0f}), ColliderType::skill);
    w.Touch(w.Prop<MultiBonusProp>(GameItemType::DoubleBonus, {3.0f, 0.0f}), ColliderType::skill);
    // Three contacts but two effects: the second double bonus prop finds its kind already showing
    // and adds no picture.
    EXPECT_EQ(w.ScreenEffects(), 2u);
    EXPECT_TRUE(PropEffects::Of(w.world).slow);
    EXPECT_TRUE(PropEffects::Of(w.world).multiBonus);
    EXPECT_NE(PropEffects::Of(w.world).slow.Get(), PropEffects::Of(w.world).multiBonus.Get());
}

TEST(Props, TheRescueShakeLeavesTheCameraAtItsRestPosition) {
    PropWorld w;
    w.Touch(w.Prop<RescueProp>(GameItemType::RescueProp), ColliderType::skill);
    bool moved = false;
    // The shake is sampled each frame because the camera may pass through its rest position, so
    // one look could miss the movement.
    for (int i = 0; i < 10; ++i) {
        w.world.StepFrames(1);
        if (w.camera->Owner().Position() != engine::Vec2{0.0f, 0.0f}) moved = true;
    }
    EXPECT_TRUE(moved);
    w.Seconds(0.5f);
    // Compared exactly, not nearly: a small remainder left by each shake would add up over a run.
    EXPECT_EQ(w.camera->Owner().Position(), (engine::Vec2{0.0f, 0.0f}));
}

// A player who asked for less motion keeps a still screen: neither the rescue nor the bomb shakes the
// camera, and the rescue's picture over the field does not pulse.
TEST(Props, WithLessMotionNothingShakesTheScreenOrPulses) {
    for (GameItemType kind : {GameItemType::RescueProp, GameItemType::BombProp}) {
        SCOPED_TRACE(kind == GameItemType::RescueProp ? "rescue" : "bomb");
        PropWorld w;
        // Set before the contact, because the shake and the effect start from there.
        GameServices::Of(w.world).SetReduceMotion(true);
        if (kind == GameItemType::RescueProp)
            w.Touch(w.Prop<RescueProp>(kind), ColliderType::skill);
        else
            w.Touch(w.Prop<BombProp>(kind, {0.0f, 0.0f}), ColliderType::forcePlane);
        // One second covers the bomb's shake and its explosion as well as the rescue's shake, and
        // each frame is checked so that a brief jolt can't slip through.
        for (int i = 0; i < 60; ++i) {
            w.world.StepFrames(1);
            ASSERT_EQ(w.camera->Owner().Position(), (engine::Vec2{0.0f, 0.0f})) << "frame " << i;
            // In the bomb round this slot stays empty and only the camera is checked. In the
            // rescue round the first sprite must hold 0.5, the low end of its usual pulse.
            if (engine::SceneObject* fx = PropEffects::Of(w.world).rescue.Get())
                if (auto* effect = fx->GetComponent<PropScreenEffect>(); effect && effect->spriteRender_1)
                    ASSERT_FLOAT_EQ(effect->spriteRender_1->Owner().LocalScale().x, 0.5f) << "frame " << i;
        }
    }
}

}  // namespace
