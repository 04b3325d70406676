/*
 * Gives the finger-following weapons their shared life and builds the pat on it. After BuildLook
 * has set up body, template and sprites, each UpdateSkill wakes the weapon, shifts nextPos into
 * lastPos, restarts the idle timer and lets the subclass turn the step into motion. When the timer
 * ends, the weapon idles until the next update. DestroySkill raises isDestroy first, which shuts
 * out updates and idle changes during the shrink, and the base class's destruction follows once
 * that tween completes.
 */
#include "game/weapons/PatSkill.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/level/AbstractItem.h"
#include "game/services/AudioMgr.h"

namespace pellorin {

namespace {
void SetAlpha(engine::SpriteRenderer& sr, float a) {
    engine::Color c = sr.GetColor();
    c.a = a;
    sr.SetColor(c);
}
}  // namespace

// ---------------------------------------------------------------- shared life of pat and basket

engine::SceneObject* FollowerSkill::BuildLook(const std::string& prefab) {
    engine::SceneObject& self = Owner();
    // 1. A body of its own, so the template's trigger colliders move with the weapon.
    auto* body = self.GetComponent<engine::Rigidbody2D>();
    if (!body) body = self.AddComponent<engine::Rigidbody2D>();
    // Tweens place the weapon; with gravity the body would sink between movements.
    body->SetGravityScale(0.0f);

    // 2. The template as the first child, at the origin without rotation.
    engine::SceneObject* look = engine::TemplateLibrary::Of(GetWorld()).Instantiate(prefab, &self);
    look->SetLocalPosition({0.0f, 0.0f});
    look->SetLocalRotation(0.0f);

    // 3. Every sprite fades in while the weapon grows from nothing.
    spriteRens.clear();
    for (engine::SpriteRenderer* sr : self.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        spriteRens.emplace_back(sr);
        SetAlpha(*sr, 0.0f);
    }
    FadeSprites(1.0f, kFadeSeconds);
    // Growth scales the root, while SkillManager applies the size level to the template child, so
    // the two multiply and neither overwrites the other.
    self.SetLocalScale({0.0f, 0.0f});
    engine::Tweens::Scale(&self, 1.0f, kAppearSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TimeKind::Real);
    return look;
}

void FollowerSkill::FadeSprites(float to, float seconds) {
    for (const auto& ref : spriteRens) {
        engine::SpriteRenderer* sr = ref.Get();
        if (!sr) continue;
        // A running fade is cancelled first, or two tweens would write the same alpha. The getter
        // supplies the current value, so a fade interrupted at 0.6 goes on from 0.6 without a
        // jump.
        engine::Tweens::KillTweensOf(sr);
        engine::Tweens::TweenFade(
            sr, [sr] { return sr->GetColor().a; }, [sr](float a) { SetAlpha(*sr, a); }, to, seconds)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TimeKind::Real);
    }
}

void FollowerSkill::SetNihility(bool n) {
    nihility = n;
    canCollide = !n;
    FadeSprites(n ? kIdleAlpha : 1.0f, kFadeSeconds);
}

void FollowerSkill::UpdateSkill(const SkillParams& parms) {
    if (isDestroy) return;
    // Read before SetNihility clears the flag; otherwise OnStep would be told the weapon was awake
    // every time.
    const bool wasIdle = nihility;
    SetNihility(false);
    // The step runs between successive finger targets, not from where the tween has carried the
    // object. With nextPos at (1, 1) and the finger now at (4, 5), the step is (3, 4) and power
    // becomes 5.
    lastPos = nextPos;
    nextPos = SkillParmPoint(parms).XY();
    power = (nextPos - lastPos).Length();

    // The first movement creates the timer, so a freshly built weapon has none running. With
    // autoDestroy off it remains after it ends, and later movements can replay it.
    if (TimerObj* timer = destroyTimer.Get()) {
        timer->Replay();
    } else {
        destroyTimer = TimerObj::PlayOne(GetWorld(), IdleSeconds(), TimerObj::Callback(this, &FollowerSkill::OnIdleTimer),
                                         /*unTimeScale=*/true, /*autoDestroy=*/false, /*loop=*/false);
    }
    OnStep(wasIdle);
    DrawMeshCollider();
    DrawArt();
}

void FollowerSkill::OnIdleTimer(TimerObj& timer) {
    // Other status changes are ignored. The isDestroy test keeps the idle fade from replacing the
    // fade-out of a vanishing weapon.
    if (timer.status == TimerStatus::ended && !isDestroy) SetNihility(true);
}

void FollowerSkill::DestroySkill() {
    if (isDestroy) return;
    isDestroy = true;
    engine::SceneObject& self = Owner();
    // Cancels move, turn and growth together, so that no older tween works against the shrink.
    engine::Tweens::KillTweensOf(&self);
    engine::Ref<FollowerSkill> me(this);
    engine::Tweens::Scale(&self, 0.0f, kVanishSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([me] {
            // The callback holds a Ref instead of `this`, so it does nothing if the weapon went
            // away before the shrink finished. The call is qualified on purpose: a virtual call
            // would come back to this override, return at the isDestroy check and never reach the
            // base class.
            if (FollowerSkill* s = me.Get()) s->AbstractSkill::DestroySkill();
        });
    if (VanishAtOnce()) {
        for (const auto& ref : spriteRens)
            if (engine::SpriteRenderer* sr = ref.Get()) {
                engine::Tweens::KillTweensOf(sr);
                SetAlpha(*sr, 0.0f);
            }
    } else {
        FadeSprites(0.0f, kVanishSeconds);
    }
}

void FollowerSkill::OnDestroy() {
    DropTimer();
}

void FollowerSkill::DropTimer() {
    if (TimerObj* timer = destroyTimer.Get()) {
        // The handler is removed before the timer is destroyed, so the timer cannot call into a
        // weapon that is being torn down.
        timer->RemoveTimerEvent(TimerObj::Callback(this, &FollowerSkill::OnIdleTimer));
        timer->Destroy();
    }
    destroyTimer.Reset();
}

bool FollowerSkill::Sounds(const AbsGameCollider& other) {
    switch (other.GetColliderType()) {
        case ColliderType::Enemy:
        case ColliderType::SlowProp:
        case ColliderType::BombProp:
        case ColliderType::RescueProp:
        case ColliderType::MultiBonusProp:
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- pat

float PatSkill::FacingAngle(engine::Vec2 step, float current) {
    // Written as a negated comparison so that a NaN length also keeps the current angle.
    if (!(step.SqrLength() > 0.0f)) return current;
    // Both components are negated because the pat faces along its negative x axis. A step to the
    // left, (-1, 0), gives 0 degrees, and a step up, (0, 1), gives -90.
    return std::atan2(-step.y, -step.x) * engine::kRad2Deg;
}

void PatSkill::InitSkill(engine::Vec3 position, const SkillParams& parms,
                         std::shared_ptr<const AbstractSkillSetting> skillSetting) {
    patSetting_ = dynamic_cast<const PatSkillSetting*>(skillSetting.get());
    if (!patSetting_) throw std::invalid_argument("a pat needs the pat weapon's settings");
    BuildLook(patSetting_->skillPrefab);
    lastPos = position.XY();
    nextPos = SkillParmPoint(parms).XY();
    // When the start and the first point coincide, as they do when SkillManager activates a weapon
    // at the origin, the rotation stays as it is.
    Owner().SetRotation(FacingAngle(nextPos - lastPos, Owner().Rotation()));
    AbstractSkill::InitSkill(position, parms, std::move(skillSetting));
    SetNihility(true);
}

float PatSkill::IdleSeconds() const {
    return patSetting_ ? patSetting_->destroyTimerDuration : 0.0f;
}

void PatSkill::OnStep(bool wasIdle) {
    // Out of idle the pat starts from no rotation.
    if (wasIdle) {
        // A turn still running would overwrite the zero set here. DrawMeshCollider comes next and
        // starts the new turn from that zero.
        engine::Tweens::KillTweensOf(&Owner(), false, engine::TweenProperty::Rotation);
        Owner().SetRotation(0.0f);
    }
}

void PatSkill::DrawMeshCollider() {
    if (!patSetting_) return;
    engine::SceneObject& self = Owner();
    engine::Tweens::KillTweensOf(&self, false, engine::TweenProperty::Position);
    engine::Tweens::Move(&self, nextPos, patSetting_->moveTweenDuration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TimeKind::Real);
    const engine::Vec2 step = nextPos - lastPos;
    if (!(step.SqrLength() > 0.0f)) return;  // no direction: keep the facing it has
    engine::Tweens::KillTweensOf(&self, false, engine::TweenProperty::Rotation);
    engine::Tweens::Rotate(&self, FacingAngle(step, self.Rotation()), patSetting_->rotateTweenDuration,
                           engine::RotateMode::Fast)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TimeKind::Real);
}

engine::Vec2 PatSkill::GetDirectionLength(engine::Vec2 /*position*/) const {
    const float r = Owner().Rotation() * engine::kDeg2Rad;
    // The inverse of FacingAngle: at -90 degrees and power 5 the result is (0, 5). It uses the
    // rotation of the moment, so a slap during a turn goes where the paddle points then, not where
    // the turn will end.
    return engine::Vec2(-std::cos(r), -std::sin(r)) * power;
}

void PatSkill::OnItemContact(AbstractItem& item, AbsGameCollider& /*collider*/, TriggerStatus status) {
    if (status == TriggerStatus::exit) return;
    item.Slap(*this, GetDirectionLength(item.Owner().Position()));
}

void PatSkill::OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) {
    AbstractSkill::OnGameTrigger(me, other, status);
    if (status != TriggerStatus::enter || !Sounds(other)) return;
    if (auto* audio = GetWorld().FindComponent<AudioMgr>()) audio->PlayPanClip();
}

}  // namespace pellorin
