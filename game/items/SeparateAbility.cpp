#include "game/items/SeparateAbility.h"

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Particles.h"
#include "engine/tween/TweenSystem.h"
#include "game/services/TimerObj.h"
#include "game/items/EnemyItem.h"
#include "game/level/GameScene.h"
#include "game/level/LevelContext.h"
#include "game/data/Debugger.h"

namespace pellorin {

void SeparateAbility::PrepareAbility() {
    EnemyItem* e = enemy.Get();
    const SeparateSetting* s = Setting();
    if (!e || !s) {
        Debugger::LogError("split ability on " + Owner().Name() + " without its enemy or settings");
        CancelAbility();
        return;
    }
    const EnemyParticleSetting& waiting = s->abilityParticle;
    if (!waiting.particleObj.empty()) {
        engine::SceneObject* fx =
            engine::TemplateLibrary::Of(GetWorld()).Instantiate(waiting.particleObj, &e->Owner());
        particleObj = fx;
        for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->startColor = waiting.color;
    }
    e->AddOnAttacked({this, &SeparateAbility::UseAbility});
    subscribed_ = true;
}

void SeparateAbility::UseAbility() {
    // A second push in the same frame (before the removal takes effect) must not split again.
    if (IsCancelled()) return;
    EnemyItem* e = enemy.Get();
    const SeparateSetting* s = Setting();
    if (!e || !s || e->destroyed) return;
    engine::World& world = GetWorld();
    const engine::Vec2 at = e->Owner().Position();

    if (!s->particle.empty()) {
        engine::SceneObject* fx = engine::TemplateLibrary::Of(world).Instantiate(s->particle);
        fx->SetPosition(at);
        fx->SetRotation(e->Owner().Rotation());
    }

    // Removed first, so that whatever goes wrong with the copy the enemy splits at most once.
    CancelAbility();
    if (engine::SceneObject* fx = particleObj.Get()) fx->Destroy();
    particleObj.Reset();

    auto* copy = dynamic_cast<EnemyItem*>(e->CopyOne());
    if (!copy) {
        Debugger::LogError("split of " + e->Owner().Name() + ": the copy is not an enemy");
        return;
    }
    copy_ = copy;

    // The copy ignores weapons, fences and force planes until the protection is over (any end of the
    // timer lifts it, so a copy is never left inert for good).
    engine::Ref<EnemyItem> copyRef(copy);
    TimerObj::PlayOne(world, s->protectDuration, TimerObj::Callback([copyRef](TimerObj& timer) {
                          if (timer.status == TimerStatus::playing || timer.status == TimerStatus::pausing ||
                              timer.status == TimerStatus::prepared)
                              return;
                          if (EnemyItem* c = copyRef.Get()) c->leftSpawnPoint = true;
                      }),
                      true, true, false);

    engine::SceneObject& obj = copy->Owner();
    obj.SetRotation(0.0f);
    obj.SetPosition(at);
    if (auto* tweens = world.GetSubsystem<engine::TweenSystem>())
        tweens->Scale(&obj, 1.0f, kGrowSeconds).SetUpdate(engine::TimeKind::Real);
    if (auto* body = obj.GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(s->velocity);
    else
        Debugger::LogError("split copy " + obj.Name() + " has no Rigidbody2D; it does not fly off");

    // Listed with the level's enemies, so that the level's end removes it like any other: otherwise it
    // would fall on for good once the play field (and its fences) is switched off.
    if (LevelContext* c = e->Controller())
        if (GameScene* scene = c->GetGameScene(); scene && !scene->hadSettle())
            scene->enemies.emplace_back(copy);
}

void SeparateAbility::OnDestroy() {
    EnemyItem* e = enemy.Get();
    if (e && subscribed_) e->RemoveOnAttacked({this, &SeparateAbility::UseAbility});
    subscribed_ = false;
}

}  // namespace pellorin
