/*
 * Catches items with a weapon that trails the finger. Setup builds the template, gathers its force
 * planes and leaves the basket idle; each movement then hands the step length to the planes and
 * starts a straight tween to the new point. The shared idle switch is extended here so that the
 * planes stop colliding together with the body.
 */
#include "game/weapons/BasketSkill.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/items/FenceColliders.h"
#include "game/level/AbstractItem.h"
#include "game/services/AudioMgr.h"

namespace pellorin {

void BasketSkill::InitSkill(engine::Vec3 position, const SkillParams& parms,
                           std::shared_ptr<const AbstractSkillSetting> skillSetting) {
    // The raw pointer is taken before skillSetting is moved into the base call below; after that
    // move the parameter must not be read.
    basketSetting_ = dynamic_cast<const BasketSkillSetting*>(skillSetting.get());
    if (!basketSetting_) throw std::invalid_argument("a basket needs the basket weapon's settings");
    engine::SceneObject* look = BuildLook(basketSetting_->skillPrefab);
    forcePlanes.clear();
    for (ForcePlaneCollider* plane : look->GetComponentsInChildren<ForcePlaneCollider>(true))
        forcePlanes.emplace_back(plane);
    lastPos = position.XY();
    nextPos = SkillParmPoint(parms).XY();
    AbstractSkill::InitSkill(position, parms, std::move(skillSetting));
    // Comes last because it works on the sprites and planes gathered above. It replaces the fade
    // to full alpha with one to the idle alpha, so the basket stays without contacts until the
    // first movement.
    SetNihility(true);
}

float BasketSkill::IdleSeconds() const {
    return basketSetting_ ? basketSetting_->destroyTimerDuration : 0.0f;
}

void BasketSkill::SetNihility(bool n) {
    FollowerSkill::SetNihility(n);
    for (const auto& ref : forcePlanes)
        if (ForcePlaneCollider* plane = ref.Get()) plane->canCollide = !n;
}

void BasketSkill::OnStep(bool /*wasIdle*/) {
    for (const auto& ref : forcePlanes)
        if (ForcePlaneCollider* plane = ref.Get()) plane->force = power;
}

void BasketSkill::DrawMeshCollider() {
    if (!basketSetting_) return;
    engine::SceneObject& self = Owner();
    // Only the position tween is cancelled, so the growth after creation runs on while a new
    // target replaces the old one.
    engine::Tweens::KillTweensOf(&self, false, engine::TweenProperty::Position);
    engine::Tweens::Move(&self, nextPos, basketSetting_->moveTweenDuration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TimeKind::Real);
}

void BasketSkill::OnItemContact(AbstractItem& item, AbsGameCollider& /*collider*/, TriggerStatus status) {
    if (status == TriggerStatus::enter) item.Catch(*this);
}

void BasketSkill::OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) {
    AbstractSkill::OnGameTrigger(me, other, status);
    if (status != TriggerStatus::enter || !Sounds(other)) return;
    if (auto* audio = GetWorld().FindComponent<AudioMgr>()) audio->PlayBasketClip();
}

}  // namespace pellorin
