/*
 * Follows an enemy that can split, from its waiting effect through the first push to the life of
 * the copy. The push makes the copy at once, while the ability and its effect leave the first
 * enemy only with the next frame. For a set time the copy ignores weapons and fences, and
 * afterwards it behaves like an ordinary enemy. The tests step frames to just before or just after
 * these changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Particles.h"
#include "tests/unit/game/items/AbilitiesTestSupport.h"

namespace {

using abilities_test::AbilityWorld;
using pellorin::AbilityType;
using pellorin::EnemyItem;
using pellorin::SeparateAbility;

std::vector<EnemyItem*> Enemies(AbilityWorld& w) {
    return w.world.FindComponents<EnemyItem>();
}

// Returns the first enemy that is not the given one, so the answer is definite only while there
// are two. Null means that no split has happened.
EnemyItem* TheOther(AbilityWorld& w, EnemyItem* e) {
    for (EnemyItem* x : Enemies(w))
        if (x != e) return x;
    return nullptr;
}

// Rounds up so that the frames never fall short of the time: 0.51 seconds is 30.6 frames and
// becomes 31.
int FramesFor(float seconds) {
    return int(std::ceil(seconds * 60.0f));
}

TEST(SplitTest, TheWaitingEffectShowsOnTheEnemyInTheSettingsColour) {
    AbilityWorld w;
    EnemyItem* e = w.EnemyWith(AbilityType::Separate, false);
    auto* split = e->GetComponent<SeparateAbility>();
    ASSERT_NE(split, nullptr);
    ASSERT_FALSE(w.Separate().abilityParticle.particleObj.empty());
    engine::SceneObject* aura = split->particleObj.Get();
    ASSERT_NE(aura, nullptr);
    // As a child of the enemy, the effect moves along with it.
    EXPECT_EQ(aura->Parent(), &e->Owner());
    auto* ps = aura->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startColor, w.Separate().abilityParticle.color);
}

TEST(SplitTest, TheFirstPushMakesOneCopyThatFliesOffWithTheSettingsVelocity) {
    AbilityWorld w;
    const auto& s = w.Separate();
    EnemyItem* e = w.EnemyWith(AbilityType::Separate, false, {1.0f, 2.0f});
    // Taken before the push, because the component that holds it is gone when the test asks
    // whether the effect went too.
    engine::Ref<engine::SceneObject> aura = e->GetComponent<SeparateAbility>()->particleObj;
    // Turned away from 0 so that the copy's upright start can be told from a copied rotation.
    e->Owner().SetRotation(30.0f);
    ASSERT_EQ(Enemies(w).size(), 1u);

    e->BeAttacked({3.0f, 0.0f});
    // A second push before the frame is over does not split again.
    e->BeAttacked({3.0f, 0.0f});
    ASSERT_EQ(Enemies(w).size(), 2u);
    EnemyItem* copy = TheOther(w, e);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->setting, e->setting);
    EXPECT_EQ(copy->Owner().Position(), e->Owner().Position());
    EXPECT_FLOAT_EQ(copy->Owner().Rotation(), 0.0f);
    EXPECT_EQ(AbilityWorld::Body(*copy)->Velocity(), s.velocity);
    // Without an ability of its own the copy can't split in turn, which keeps one enemy from
    // becoming many.
    EXPECT_EQ(copy->GetComponent<pellorin::AbsEnemyAbility>(), nullptr);
    // The split effect, where the enemy was.
    engine::SceneObject* puff =
        w.world.Find(engine::TemplateLibrary::Of(w.world).Load(s.particle).value("name", ""));
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->Position(), e->Owner().Position());
    // Listed with the level's enemies, so the level's end removes it.
    EXPECT_TRUE(std::any_of(w.Scene().enemies.begin(), w.Scene().enemies.end(),
                            [copy](const engine::Ref<pellorin::AbstractItem>& r) { return r == copy; }));

    // Gravity would change the velocity over the next 11 frames, and the comparison with the
    // setting would fail for a reason that has nothing to do with the split.
    AbilityWorld::Body(*copy)->SetGravityScale(0.0f);
    w.world.StepFrames(1);
    EXPECT_EQ(e->GetComponent<SeparateAbility>(), nullptr);
    EXPECT_FALSE(aura);
    w.world.StepFrames(10);
    EXPECT_NEAR(AbilityWorld::Body(*copy)->Velocity().x, s.velocity.x, 1e-3f);
    EXPECT_NEAR(AbilityWorld::Body(*copy)->Velocity().y, s.velocity.y, 1e-3f);

    // Pushing the first enemy again does not split it again.
    e->BeAttacked({-3.0f, 1.0f});
    w.world.StepFrames(1);
    EXPECT_EQ(Enemies(w).size(), 2u);
    EXPECT_EQ(w.NewExceptions(), 0);
}

// The copy meets a swipe that pushes: nothing while protected, then the persisting contact pushes it.
TEST(SplitTest, TheCopyIgnoresWeaponsUntilItsProtectionEndsThenReacts) {
    AbilityWorld w;
    const float protect = w.Separate().protectDuration;
    // At least 0.1 seconds, or 6 frames, because the first wait below is the protection time less
    // 6 frames.
    ASSERT_GT(protect, 0.1f);
    EnemyItem* e = w.EnemyWith(AbilityType::Separate, false);
    w.Other(pellorin::ColliderType::skill, {0.0f, 0.0f}, {0.0f, 4.0f}, 20.0f);
    w.world.StepFrames(1);
    e->BeAttacked({0.5f, 0.0f});
    EnemyItem* copy = TheOther(w, e);
    ASSERT_NE(copy, nullptr);
    AbilityWorld::Body(*copy)->SetGravityScale(0.0f);
    int pushes = 0;
    // Attached to the copy after the split, so the push that caused the split is not counted.
    copy->AddOnAttacked(EnemyItem::AttackedHandler([&pushes] { ++pushes; }));

    // The two waits straddle the end of the protection. For 0.5 seconds the checks fall at frame
    // 24 and at frame 36, 6 frames to either side of frame 30.
    w.world.StepFrames(FramesFor(protect) - 6);
    EXPECT_FALSE(copy->leftSpawnPoint);
    EXPECT_EQ(pushes, 0);
    EXPECT_FALSE(copy->canSuccessTrigger);

    w.world.StepFrames(12);
    EXPECT_TRUE(copy->leftSpawnPoint);
    EXPECT_GE(pushes, 1);
    EXPECT_TRUE(copy->canSuccessTrigger);
}

// The copy sits in the fence from its first moment until after its protection ends and must cost
// nothing. Only a fresh entry counts, so the test moves it out and back in.
TEST(SplitTest, TheCopyPassesAFailureFenceWhileProtectedAndIsLostToItAfterwards) {
    AbilityWorld w;
    const float protect = w.Separate().protectDuration;
    EnemyItem* e = w.EnemyWith(AbilityType::Separate, false);
    w.Other(pellorin::ColliderType::failureFence, {0.0f, 0.0f}, {0.0f, 0.0f}, 3.0f);
    w.world.StepFrames(1);
    e->BeAttacked({0.5f, 0.0f});
    e->Owner().SetPosition({50.0f, 0.0f});  // the first enemy out of the way
    EnemyItem* copy = TheOther(w, e);
    ASSERT_NE(copy, nullptr);
    // The Ref tells whether the copy still exists; the raw pointer may be used only after that has
    // been checked.
    engine::Ref<EnemyItem> kept = copy;
    auto* body = AbilityWorld::Body(*copy);
    body->SetGravityScale(0.0f);
    // The split gave the copy a velocity. Stopped and without gravity, it stays in the fence for
    // the whole wait.
    body->SetVelocity({0.0f, 0.0f});

    w.world.StepFrames(FramesFor(protect) + 6);
    ASSERT_TRUE(kept);
    EXPECT_EQ(w.Hp(), AbilityWorld::kHp);
    EXPECT_TRUE(copy->leftSpawnPoint);

    // Out and in again: now the fence counts.
    copy->Owner().SetPosition({30.0f, 0.0f});
    // A few frames outside let the old contact end, so that coming back is a new one.
    w.world.StepFrames(3);
    ASSERT_TRUE(kept);
    copy->Owner().SetPosition({0.0f, 0.0f});
    w.world.StepFrames(3);
    EXPECT_FALSE(kept);
    EXPECT_LT(w.Hp(), AbilityWorld::kHp);
}

TEST(SplitTest, TheEnemyGoingBeforeAnyPushLeavesNoCopyAndNoError) {
    AbilityWorld w;
    EnemyItem* e = w.EnemyWith(AbilityType::Separate, false);
    // Removed without a push, the enemy must take the waiting ability along and not split on the
    // way out.
    e->DestroyItem();
    w.world.StepFrames(2);
    EXPECT_TRUE(Enemies(w).empty());
    EXPECT_EQ(w.NewExceptions(), 0);
}

}  // namespace
