#pragma once
// The special weapons that follow the finger: the pat (a paddle that faces along the finger's motion
// and slaps what it touches) and, sharing the same life, the basket (BasketSkill.h). Both wake on every
// movement and go idle, translucent and without contacts, a while after the last one.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/services/TimerObj.h"
#include "game/weapons/AbstractSkill.h"

namespace engine {
class SpriteRenderer;
}

namespace pellorin {

// What the pat and the basket have in common: their template child, the fade of their sprites, the
// idle timer and the shrink on destruction. All their tweens run in real time.
class FollowerSkill : public AbstractSkill {
  public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kAppearSeconds = 0.2f;
    static constexpr float kVanishSeconds = 0.1f;
    static constexpr float kIdleAlpha = 0.2f;

    // Length of the last finger step.
    float power = 0.0f;
    engine::Vec2 lastPos;
    engine::Vec2 nextPos;
    // Idle timer: restarted by every movement; when it ends the weapon goes idle. It lives exactly as
    // long as the weapon: destroying the weapon in any way destroys it.
    engine::Ref<TimerObj> destroyTimer;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRens;
    bool nihility = false;

    void UpdateSkill(const SkillParams& parms) override;
    void DestroySkill() override;
    void DrawArt() override {}
    void OnDestroy() override;

    virtual void SetNihility(bool n);

  protected:
    // Steps 1 to 3 of the creation: body, template child, fade-in. Returns the template child.
    engine::SceneObject* BuildLook(const std::string& prefab);
    // Called by UpdateSkill after the step is known and before DrawMeshCollider.
    virtual void OnStep(bool /*wasIdle*/) {}
    // The sprites' alpha on destruction: a fade over kVanishSeconds, or at once.
    virtual bool VanishAtOnce() const { return false; }
    virtual float IdleSeconds() const = 0;
    // Whether a contact with `other` makes the weapon's sound.
    static bool Sounds(const AbsGameCollider& other);
    void FadeSprites(float to, float seconds);

  private:
    void OnIdleTimer(TimerObj& timer);
    void DropTimer();
};

class PatSkill : public FollowerSkill {
  public:
    PatSkill() { skillName = "PatSkill"; }

    ColliderType GetColliderType() const override { return ColliderType::patSkill; }
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;
    // Slaps what it touches (on the contact's begin and while it persists) along its facing.
    void OnItemContact(AbstractItem& item, AbsGameCollider& collider, TriggerStatus status) override;
    void InitSkill(engine::Vec3 position, const SkillParams& parms,
                   std::shared_ptr<const AbstractSkillSetting> skillSetting) override;
    // Moves to nextPos and turns its negative x axis along the step; a step of no length keeps the
    // rotation it has.
    void DrawMeshCollider() override;
    // The pat's negative x axis (unit) times power, wherever the item stands.
    engine::Vec2 GetDirectionLength(engine::Vec2 position) const override;

    // The world rotation (degrees) that turns the negative x axis along `step`; `current` when the
    // step has no length.
    static float FacingAngle(engine::Vec2 step, float current);

  protected:
    void OnStep(bool wasIdle) override;
    float IdleSeconds() const override;

  private:
    const PatSkillSetting* patSetting_ = nullptr;
};

}  // namespace pellorin
