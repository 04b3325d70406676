/*
 * Throws an enemy on a path of its own, waits for the top of the flight and then hangs a parachute
 * on it that slows the fall. PrepareAbility sets the velocity, starts a watch timer and subscribes
 * to the enemy's attacks. The watch reports to WatchTop, which calls UseAbility as soon as the
 * body stops rising, and from then on isActive lets FixedUpdate apply the drag. An attack cancels
 * the ability, and OnDestroy undoes the timer and the subscription and folds an opened parachute
 * away.
 */
#include "game/items/ParachuteAbility.h"

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameServices.h"
#include "game/services/TimerObj.h"
#include "game/items/EnemyItem.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {
constexpr float kShakeSeconds = 5.0f;
constexpr float kShakeDegrees = 20.0f;
constexpr int kShakeVibrato = 3;
constexpr float kShakeRandomness = 50.0f;
}  // namespace

void ParachuteAbility::PrepareAbility() {
    EnemyItem* e = enemy.Get();
    const ParachuteSetting* s = Setting();
    // Without the enemy or its settings there is nothing to throw, so the ability cancels itself
    // before it starts a timer or subscribes.
    if (!e || !s) {
        Debugger::LogError("parachute ability on " + Owner().Name() + " without its enemy or settings");
        CancelAbility();
        return;
    }
    auto* body = e->GetComponent<engine::Rigidbody2D>();
    if (!body) {
        Debugger::LogError("parachute ability on " + Owner().Name() + ": the enemy has no Rigidbody2D");
        CancelAbility();
        return;
    }
    rigidbody = body;
    // The parachute enemy's own throw replaces the spawn impulse.
    engine::Random& random = GameServices::Of(GetWorld()).Random();
    body->SetVelocity({ScriptUtils::GetRandomFloat(s->velocityMin_X, s->velocityMax_X, random),
                       ScriptUtils::GetRandomFloat(s->velocityMin_Y, s->velocityMax_Y, random)});
    body->SetAngularVelocity(0.0f);

    // The timer gets a Ref instead of a bare pointer and checks it at each report, so a report
    // that comes after the ability has gone does nothing.
    engine::Ref<ParachuteAbility> self(this);
    timer = TimerObj::PlayOne(GetWorld(), kWatchSeconds, TimerObj::Callback([self](TimerObj& watch) {
                                  if (ParachuteAbility* a = self.Get()) a->WatchTop(watch);
                              }),
                              false, true, false);
    isActive = false;
    e->AddOnAttacked({this, &ParachuteAbility::OnEnemyAttacked});
    // Set only once the handler is in place. The early exits above leave it false, and OnDestroy
    // then does not remove a handler that was not added.
    subscribed_ = true;
}

void ParachuteAbility::WatchTop(TimerObj& watch) {
    // Once cancelled the parachute never opens, even if the watch still ticks in this frame.
    if (watch.status != TimerStatus::playing || IsCancelled()) return;
    engine::Rigidbody2D* body = rigidbody.Get();
    // The top is the first report at which the body no longer rises: at 0.3 upward it waits, at 0
    // or -0.1 it opens. A throw that starts level or downward therefore opens at the first playing
    // report.
    if (!body || body->Velocity().y > 0.0f) return;
    UseAbility();
    // One try is all there is: the watch goes even if UseAbility returned early for want of a body
    // or settings.
    watch.Destroy();
}

void ParachuteAbility::OnEnemyAttacked() {
    CancelAbility();
}

void ParachuteAbility::UseAbility() {
    // A second call would hang another parachute on the enemy and lose the reference to the first.
    if (isActive || IsCancelled()) return;
    EnemyItem* e = enemy.Get();
    engine::Rigidbody2D* body = rigidbody.Get();
    const ParachuteSetting* s = Setting();
    if (!e || !body || !s) return;

    engine::SceneObject* chute =
        engine::TemplateLibrary::Of(GetWorld()).Instantiate(s->parachuteObj, &e->Owner());
    parachuteObj = chute;
    if (!chute->GetComponent<engine::SpriteRenderer>())
        Debugger::LogError("parachute " + s->parachuteObj + " has no SpriteRenderer on its root");
    body->SetVelocity({0.0f, 0.0f});
    // Hanging the mass under the canopy's pull point (read at full size, before it grows in).
    if (engine::SceneObject* massCenter = chute->Find(kMassCenterName))
        body->SetWorldCentreOfMass(massCenter->Position());
    else
        Debugger::LogError("parachute " + s->parachuteObj + " has no child \"" + kMassCenterName + "\"");
    // Set again after the centre of mass has moved, so the descent starts with exactly 1 unit per
    // second to the right and no vertical speed.
    body->SetVelocity({kOpenDriftX, 0.0f});

    // Without a tween system (a bare test world) the parachute simply appears at full size.
    if (auto* tweens = GetWorld().GetSubsystem<engine::TweenSystem>()) {
        // Both tweens run in real time, so slow motion does not stretch them. The swing lasts 5 s
        // and goes on long after the parachute has grown in 0.2 s.
        tweens
            ->ShakeRotation(&e->Owner(), kShakeSeconds, kShakeDegrees, kShakeVibrato, kShakeRandomness, true)
            .SetUpdate(engine::TimeKind::Real)
            .SetEase(engine::Ease::OutCubic);
        tweens->Scale(chute, 1.0f, kOpenSeconds)
            .From(0.0f)
            .SetUpdate(engine::TimeKind::Real)
            .SetEase(engine::Ease::InCubic);
    }
    // Comes last, so drag starts only when the parachute hangs and the drift is set.
    isActive = true;
}

void ParachuteAbility::FixedUpdate() {
    if (!isActive) return;
    const ParachuteSetting* s = Setting();
    engine::Rigidbody2D* body = rigidbody.Get();
    if (!s || !body) return;
    // Scaling by mass makes the upward acceleration equal to drag for light and heavy enemies
    // alike: drag 6 on mass 2 gives a force of 12, which is 6 per second squared. It does not
    // depend on the speed of the fall.
    body->AddForce({0.0f, s->drag * body->Mass()});
}

void ParachuteAbility::OnDestroy() {
    if (TimerObj* watch = timer.Get()) watch->Destroy();
    timer.Reset();
    isActive = false;
    EnemyItem* e = enemy.Get();
    // Must name the same object and method as the subscription in PrepareAbility.
    if (e && subscribed_) e->RemoveOnAttacked({this, &ParachuteAbility::OnEnemyAttacked});
    subscribed_ = false;

    // Torn away: the parachute shrinks and fades but stays on the enemy. Nothing to show when the enemy
    // itself is going.
    engine::SceneObject* chute = parachuteObj.Get();
    // An ability cancelled before the top has no parachute, so the cleanup above is all it needs.
    if (!chute || chute->IsDestroying() || Owner().IsDestroying()) return;
    auto* tweens = GetWorld().GetSubsystem<engine::TweenSystem>();
    if (!tweens) {
        chute->SetLocalScale({0.0f, 0.0f});
        return;
    }
    tweens->Scale(chute, 0.0f, kCloseSeconds).SetUpdate(engine::TimeKind::Real).SetEase(engine::Ease::Linear);
    if (auto* picture = chute->GetComponent<engine::SpriteRenderer>()) {
        // The fade runs on after this component is gone, so its callbacks hold only the renderer,
        // and by Ref. If the renderer goes too, the getter answers 0, which is the fade's target.
        engine::Ref<engine::SpriteRenderer> pic(picture);
        tweens
            ->TweenFade(
                picture, [pic] { return pic ? pic->GetColor().a : 0.0f; },
                [pic](float a) {
                    if (engine::SpriteRenderer* p = pic.Get()) {
                        // The colour is read afresh and only its alpha replaced, so the tint
                        // survives the fade.
                        engine::Color c = p->GetColor();
                        c.a = a;
                        p->SetColor(c);
                    }
                },
                0.0f, kCloseSeconds)
            .SetUpdate(engine::TimeKind::Real)
            .SetEase(engine::Ease::Linear);
    }
}

}  // namespace pellorin
