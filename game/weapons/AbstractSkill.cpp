/*
 * Holds the steps weapons share: InitSkill stores the setting, places the object and draws it,
 * UpdateSkill draws collider and art again, and DestroySkill ends it. Contacts go on to the level
 * controller if there is one.
 */
#include "game/weapons/AbstractSkill.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "game/level/LevelContext.h"

namespace pellorin {

engine::Vec3 SkillParmPoint(const SkillParams& parms) {
    if (parms.empty()) throw std::invalid_argument("weapon movement without a point");
    // The pointer form of any_cast yields null on a type mismatch, so both types can be tried
    // without an exception.
    if (const auto* v3 = std::any_cast<engine::Vec3>(&parms[0])) return *v3;
    if (const auto* v2 = std::any_cast<engine::Vec2>(&parms[0])) return engine::Vec3(v2->x, v2->y, 0.0f);
    throw std::invalid_argument("weapon movement whose first value is not a point");
}

SkillParams MakeSkillParams(engine::Vec3 point) {
    return SkillParams{std::any(point)};
}

void AbstractSkill::OnGameTrigger(AbsGameCollider& /*me*/, AbsGameCollider& other, TriggerStatus /*status*/) {
    if (LevelContext* controller = LevelContext::Of(GetWorld())) controller->SkillSwipeDelegate(&other);
}

void AbstractSkill::InitSkill(engine::Vec3 position, const SkillParams& parms,
                              std::shared_ptr<const AbstractSkillSetting> skillSetting) {
    // Setting and position come before UpdateSkill because the draw methods it runs may read them.
    setting = std::move(skillSetting);
    Owner().SetPosition(position.XY());
    Owner().SetLocalZ(position.z);
    UpdateSkill(parms);
}

void AbstractSkill::UpdateSkill(const SkillParams& /*parms*/) {
    DrawMeshCollider();
    DrawArt();
}

void AbstractSkill::DestroySkill() {
    isDestroy = true;
    Owner().Destroy();
}

engine::SceneObject* AbstractSkill::NewSkillObject(engine::World& world) {
    return world.CreateObject("skill");
}

}  // namespace pellorin
