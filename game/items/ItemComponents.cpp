/*
 * Gives the component registry a reader for the item, fence and effect components, so that a
 * template can name them by string and set their fields from JSON. The engine's physics, particle
 * and animation components go in first, then the game's own. Colliders share one reader for their
 * common switch, and those with more to read call it before handling their own field. Components
 * without a reader are registered by name alone and take nothing from the JSON here.
 */
#include "game/items/ItemComponents.h"

#include "engine/assets/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Particles.h"
#include "game/items/AbsEnemyAbility.h"
#include "game/items/EnemyItem.h"
#include "game/items/FenceColliders.h"
#include "game/items/ParachuteAbility.h"
#include "game/items/Props.h"
#include "game/items/SeparateAbility.h"

namespace pellorin {

namespace {
// A template that leaves the field out gets a collider that can collide, so only those that must
// start inert have to say so.
void ReadCollider(AbsGameCollider& c, const engine::JsonReader& r) {
    c.canCollide = r.Bool("canCollide", true);
}

// For colliders with no field of their own; T must derive from AbsGameCollider, because the reader
// passes it on as one.
template <class T>
void RegisterCollider(engine::ComponentRegistry& registry, const std::string& type) {
    registry.Register<T>(
        type, [](T& c, const engine::JsonReader& r, const engine::TemplateContext&) { ReadCollider(c, r); });
}
}  // namespace

void RegisterItemComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterParticleComponents(registry);
    engine::RegisterAnimationComponents(registry);

    RegisterCollider<EnemyItem>(registry, "EnemyItem");
    RegisterCollider<FailureFenceCollider>(registry, "FailureFenceCollider");
    RegisterCollider<ProtectFenceCollider>(registry, "ProtectFenceCollider");
    // Needs its own reader because the reference names another object, which is looked up through
    // the template context that the plain colliders ignore.
    registry.Register<SuccessFenceCollider>(
        "SuccessFenceCollider",
        [](SuccessFenceCollider& c, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
            ReadCollider(c, r);
            engine::ReadObjectRef(c.SuccessEffect, c, r, "SuccessEffect", ctx);
        });
    registry.Register<ForcePlaneCollider>(
        "ForcePlaneCollider",
        [](ForcePlaneCollider& c, const engine::JsonReader& r, const engine::TemplateContext&) {
            ReadCollider(c, r);
            c.force = r.Float("force", 0.0f);
        });
    RegisterCollider<SlowProp>(registry, "SlowProp");
    RegisterCollider<RescueProp>(registry, "ResuceProp");
    RegisterCollider<BombProp>(registry, "BombProp");
    RegisterCollider<MultiBonusProp>(registry, "MultiBonusProp");
    RegisterCollider<CarnivalProp>(registry, "CarnivalProp");
    RegisterCollider<BombWave>(registry, "BombWave");
    registry.Register<PropScreenEffect>(
        "PropScreenEffect",
        [](PropScreenEffect& e, const engine::JsonReader& r, const engine::TemplateContext&) {
            // The member's present value serves as the default, so a missing field keeps the
            // initializer from the class: without "zoomDuration" it stays 1.0.
            e.zoomDuration = r.Float("zoomDuration", e.zoomDuration);
            e.sprite1Fade = r.Float("sprite1Fade", e.sprite1Fade);
            e.sprite2Fade = r.Float("sprite2Fade", e.sprite2Fade);
            e.sprite3Fade = r.Float("sprite3Fade", e.sprite3Fade);
        });
    registry.Register<ColliderController>("ColliderController");
    registry.Register<AbstractItemComponent>("AbstractItemComponent");
    registry.Register<NormalAbility>("NormalAbility");
    registry.Register<ParachuteAbility>("ParachuteAbility");
    registry.Register<SeparateAbility>("SeparateAbility");
}

}  // namespace pellorin
