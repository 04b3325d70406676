#pragma once
// The item test world with a tween system (the abilities animate), plus helpers to make an enemy with
// an ability and to run frames until something holds.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "game/items/AbilityFactory.h"
#include "game/items/AbsEnemyAbility.h"
#include "game/items/ParachuteAbility.h"
#include "game/items/SeparateAbility.h"
#include "tests/unit/game/items/ItemsTestSupport.h"

namespace abilities_test {

class AbilityWorld : public items_test::ItemWorld {
  public:
    AbilityWorld() {
        tweens = world.AddSubsystem<engine::TweenSystem>();
        exceptionsAtStart = world.CaughtExceptions();
    }
    // Errors caught in the world since the abilities' tests began (the item world's menus cannot
    // animate before the tween system is added).
    int NewExceptions() const { return world.CaughtExceptions() - exceptionsAtStart; }

    const pellorin::AbilitySettingManager& Abilitys() const { return *Setting().abilitys; }
    const pellorin::ParachuteSetting& Parachute() const { return Abilitys().parachute; }
    const pellorin::SeparateSetting& Separate() const { return Abilitys().separate; }

    // A new enemy (initialised, one frame run) with an ability of `type` added and prepared (one more
    // frame). gravity: the enemy falls (ItemWorld's enemies float).
    pellorin::EnemyItem* EnemyWith(pellorin::AbilityType type, bool gravity, engine::Vec2 at = {0.0f, 0.0f},
                                   int kind = 0) {
        pellorin::EnemyItem* e = Enemy(at, kind);
        Body(*e)->SetGravityScale(gravity ? 1.0f : 0.0f);
        EXPECT_NE(pellorin::AbilityFactory::CreateAbility(*e, type), nullptr);
        world.StepFrames(1);
        return e;
    }
    static engine::Rigidbody2D* Body(pellorin::AbstractItem& item) {
        return item.GetComponent<engine::Rigidbody2D>();
    }
    // Runs frames until done() holds, at most maxFrames; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.StepFrames(1);
        }
        return done();
    }
    // Physics steps per frame at time scale 1 are not whole; the gravity of the physics world.
    engine::Vec2 Gravity() const { return physics->Gravity(); }
    float StepSeconds() const { return world.Time().fixedDeltaTime; }

    engine::TweenSystem* tweens = nullptr;
    int exceptionsAtStart = 0;
};

}  // namespace abilities_test
