#pragma once
// The basket: follows the finger without turning. Its body catches what falls into it (the item scores
// as delivered); its force planes push touching items along each plane's up axis with the length of
// the last finger step.
#include <vector>

#include "engine/core/Object.h"
#include "game/weapons/PatSkill.h"

namespace pellorin {

class ForcePlaneCollider;

class BasketSkill : public FollowerSkill {
  public:
    BasketSkill() { skillName = "BasketSkill"; }

    std::vector<engine::Ref<ForcePlaneCollider>> forcePlanes;

    ColliderType GetColliderType() const override { return ColliderType::basketSkill; }
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;
    // Catches what falls into its body (its force planes tip items themselves).
    void OnItemContact(AbstractItem& item, AbsGameCollider& collider, TriggerStatus status) override;
    void InitSkill(engine::Vec3 position, const SkillParams& parms,
                   std::shared_ptr<const AbstractSkillSetting> skillSetting) override;
    // Moves to nextPos; no rotation.
    void DrawMeshCollider() override;
    // The body's and every plane's contacts follow the idle state.
    void SetNihility(bool n) override;

  protected:
    void OnStep(bool wasIdle) override;
    bool VanishAtOnce() const override { return true; }
    float IdleSeconds() const override;

  private:
    const BasketSkillSetting* basketSetting_ = nullptr;
};

}  // namespace pellorin
