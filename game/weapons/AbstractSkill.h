#pragma once
// The base of the weapon objects (swipe, pat, basket and any registered in WeaponTypes). A weapon is a
// trigger-contact component on a scene object of its own; the skill manager creates it at the first
// movement of a drag and feeds it every further movement. What it does to the items it touches it
// says in OnItemContact (WeaponContact).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/settings/SkillSettings.h"
#include "game/level/AbsGameCollider.h"
#include "game/level/WeaponContact.h"

namespace engine {
class EdgeCollider2D;
class World;
}  // namespace engine

namespace pellorin {

// The values a gesture movement hands to a weapon; element 0 is the current world point (a Vec3).
using SkillParams = std::vector<std::any>;

// Element 0 of parms as a point (a Vec3, or a Vec2 with z 0). Throws std::invalid_argument when there
// is none.
engine::Vec3 SkillParmPoint(const SkillParams& parms);
// A one-element list holding `point`.
SkillParams MakeSkillParams(engine::Vec3 point);

class AbstractSkill : public AbsGameCollider, public WeaponContact {
  public:
    // The name given to the weapon's scene object.
    std::string skillName = "skill";
    float colliderDuration = 0.0f;  // s (the swipe's)
    float artDuration = 0.0f;       // s (the swipe's)
    engine::Ref<engine::EdgeCollider2D> mCollider;
    // Set when destruction has begun; updates are ignored from then on.
    bool isDestroy = false;
    std::shared_ptr<const AbstractSkillSetting> setting;

    ColliderType GetColliderType() const override { return ColliderType::skill; }
    WeaponContact* AsWeapon() override { return this; }
    // True for a weapon let go at the end of every drag (it ends by itself, as the swipe's trail); a
    // special weapon stays until its activation ends.
    virtual bool LetGoAtDragEnd() const { return false; }
    // Whether the size level enlarges the weapon (through its first child, colliders included).
    virtual bool ScalesWithSizeLevel() const { return true; }
    // Reports every contact, whatever its status and whatever the other side is, to the level
    // controller (its OnSwipeTrigger event). Weapons call this first in their own override.
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;

    // Stores the setting, places the object at `position`, then UpdateSkill(parms).
    virtual void InitSkill(engine::Vec3 position, const SkillParams& parms,
                           std::shared_ptr<const AbstractSkillSetting> skillSetting);
    virtual void DrawMeshCollider() = 0;
    virtual void DrawArt() = 0;
    // DrawMeshCollider, then DrawArt.
    virtual void UpdateSkill(const SkillParams& parms);
    // Marks the weapon destroyed and destroys its scene object.
    virtual void DestroySkill();

    // The setting as a T, or nullptr when it is of another kind.
    template <class T>
    const T* GetSetting() const {
        return dynamic_cast<const T*>(setting.get());
    }

    // A new empty scene object named after the weapon's skillName, carrying a new T, initialised at
    // (position.x, position.y, 0) with parms and the setting.
    template <class T>
    static T* SkillFactory(engine::World& world, engine::Vec3 position, const SkillParams& parms,
                           std::shared_ptr<const AbstractSkillSetting> skillSetting);

  private:
    static engine::SceneObject* NewSkillObject(engine::World& world);
};

template <class T>
T* AbstractSkill::SkillFactory(engine::World& world, engine::Vec3 position, const SkillParams& parms,
                               std::shared_ptr<const AbstractSkillSetting> skillSetting) {
    engine::SceneObject* obj = NewSkillObject(world);
    T* skill = obj->AddComponent<T>();
    obj->SetName(skill->skillName);
    skill->InitSkill(engine::Vec3(position.x, position.y, 0.0f), parms, std::move(skillSetting));
    return skill;
}

}  // namespace pellorin
