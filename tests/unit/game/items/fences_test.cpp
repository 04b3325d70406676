// The truck's success fence and its flash, as the truck templates build them.
#include <gtest/gtest.h>

#include "engine/render/AnimationClip.h"
#include "tests/unit/game/items/ItemsTestSupport.h"

using namespace pellorin;
using items_test::ItemWorld;

namespace {

class TruckFence : public ::testing::TestWithParam<int> {};

// Repeats a delivery on each truck template. Two enemies fall at once, one over the bed and one
// over the cab, so a fence collider that reaches too far shows up as a second flash.
TEST_P(TruckFence, APushedAnimalFallingIntoTheBedIsDeliveredAndTheTruckFlashes) {
    ItemWorld w;
    engine::SceneObject* truck = engine::TemplateLibrary::Of(w.world).Instantiate(
        "templates/truck/Truck_" + std::to_string(GetParam()) + ".json");
    auto* fence = truck->GetComponentInChildren<SuccessFenceCollider>();
    ASSERT_NE(fence, nullptr);
    ASSERT_TRUE(fence->SuccessEffect);
    auto* animation = fence->SuccessEffect->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->GetClip(SuccessFenceCollider::kSuccessClip), nullptr);
    auto* flash = fence->SuccessEffect->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(flash, nullptr);
    w.world.StepFrames(2);
    // The flash must wait for a delivery. If the template started it on its own, the checks after
    // the fall would pass without one.
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(flash->ParticleCount(), 0u);

    // Over the bed's opening (x 0.45 … 0.97 of the 3.6 wide picture, truck centred at 0) and over the cab.
    EnemyItem* intoBed = w.Enemy({0.8f, 2.0f});
    // With the picture spanning -1.8 to 1.8, x = 0.8 lies at 2.6 / 3.6 = 0.72 of the width, inside
    // the opening, and x = -1.3 at 0.5 / 3.6 = 0.14, well outside it.
    EnemyItem* overCab = w.Enemy({-1.3f, 2.0f});
    for (EnemyItem* e : {intoBed, overCab}) {
        e->leftSpawnPoint = true;
        e->canSuccessTrigger = true;
        e->GetComponent<engine::Rigidbody2D>()->SetGravityScale(1.0f);
    }
    // Delivery destroys the enemy, so its end is watched through a Ref. For the same reason its
    // points are read before the fall starts.
    engine::Ref<EnemyItem> cab(overCab), bed(intoBed);
    const int32_t point = intoBed->Stage()->point;
    for (int i = 0; i < 120 && bed; ++i) w.Steps(1);
    EXPECT_FALSE(bed);
    EXPECT_EQ(w.Score(), int64_t(point));
    EXPECT_EQ(fence->FlashCount(), 1);
    EXPECT_TRUE(animation->IsPlaying(SuccessFenceCollider::kSuccessClip));
    EXPECT_GT(flash->ParticleCount(), 0u);
    // Gives the second enemy time to come down on the cab. That it still exists is asserted before
    // its raw pointer is used again.
    w.Steps(40);
    ASSERT_TRUE(cab);
    EXPECT_FALSE(overCab->destroyed) << "the cab is no part of the bed";
    EXPECT_EQ(fence->FlashCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Items, TruckFence, ::testing::Values(0, 1, 2, 3));

// The clip must have moved past 0.1 s before the second call, or a restart could not be told from
// a call that did nothing. No frame runs after that call, so the time has to be exactly 0.
TEST(ItemsFence, ASecondDeliveryRestartsTheFlashFromItsBeginning) {
    ItemWorld w;
    engine::SceneObject* truck =
        engine::TemplateLibrary::Of(w.world).Instantiate("templates/truck/Truck_0.json");
    auto* fence = truck->GetComponentInChildren<SuccessFenceCollider>();
    auto* animation = fence->SuccessEffect->GetComponent<engine::Animation>();
    w.world.StepFrames(1);
    fence->PlaySuccessEffect();
    w.world.StepFrames(10);
    ASSERT_TRUE(animation->IsPlaying());
    EXPECT_GT(animation->Time(), 0.1f);
    fence->PlaySuccessEffect();
    EXPECT_FLOAT_EQ(animation->Time(), 0.0f);
    EXPECT_EQ(fence->FlashCount(), 2);
}

// The effect is optional. A fence built without one must take the call without failing and still
// count the delivery.
TEST(ItemsFence, AFenceWithoutAnEffectOnlyCounts) {
    ItemWorld w;
    auto* fence = w.Collider<SuccessFenceCollider>({0.0f, 0.0f});
    fence->PlaySuccessEffect();
    EXPECT_EQ(fence->FlashCount(), 1);
}

}  // namespace

namespace {

TEST(ItemsTemplates, ItemEffectAndTruckTemplatesNeedOnlyTheItemAndRenderRegistrations) {
    // A registry of its own, filled with just two groups of components. A template that used a
    // component from elsewhere, such as the user interface, would fail validation here.
    engine::ComponentRegistry registry;
    engine::RegisterRenderComponents(registry);
    RegisterItemComponents(registry);
    engine::TemplateLibrary library(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), &registry);
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i) paths.push_back("templates/items/Enemy" + std::to_string(i) + ".json");
    for (int i = 0; i <= 3; ++i) paths.push_back("templates/truck/Truck_" + std::to_string(i) + ".json");
    for (const char* fx : {"HitParticle", "BurnPathFire", "SwipeSpark"})
        paths.push_back(std::string("templates/effects/") + fx + ".json");
    for (const std::string& p : paths) EXPECT_NO_THROW(library.Validate(p)) << p;
}

TEST(ItemsTemplates, TheEffectsEndThemselves) {
    ItemWorld w;
    for (const char* fx : {"HitParticle", "BurnPathFire", "SwipeSpark"}) {
        SCOPED_TRACE(fx);
        engine::Ref<engine::SceneObject> o(engine::TemplateLibrary::Of(w.world).Instantiate(
            std::string("templates/effects/") + fx + ".json"));
        // The effect has to be alive and emitting first; only then does its disappearance in the
        // next 120 frames show that it ended by itself.
        w.world.StepFrames(2);
        ASSERT_TRUE(o);
        EXPECT_GT(o->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0u);
        w.world.StepFrames(120);
        EXPECT_FALSE(o);
    }
}

}  // namespace
