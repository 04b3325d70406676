#pragma once
// The play field's fixed colliders. The fences do nothing themselves on a contact: the items react to
// them by their type. A force plane is a weapon's part: it tips the items it touches.
#include <string>

#include "engine/core/Object.h"
#include "game/level/AbsGameCollider.h"
#include "game/level/WeaponContact.h"

namespace pellorin {

// Left and right of the screen: an enemy falling out here costs hit points.
class FailureFenceCollider : public AbsGameCollider {
  public:
    ColliderType GetColliderType() const override { return ColliderType::failureFence; }
    void OnGameTrigger(AbsGameCollider&, AbsGameCollider&, TriggerStatus) override {}
};

// Over the truck's bed: a pushed enemy reaching it is delivered.
class SuccessFenceCollider : public AbsGameCollider {
  public:
    // The delivery flash; its effects restart from the beginning on every delivery.
    engine::Ref<engine::SceneObject> SuccessEffect;
    // Name of the flash's animation clip.
    static constexpr const char* kSuccessClip = "CarLightFlash";

    ColliderType GetColliderType() const override { return ColliderType::successFence; }
    void OnGameTrigger(AbsGameCollider&, AbsGameCollider&, TriggerStatus) override {}
    // Stops the flash and plays it again from its start: the animation "CarLightFlash" of
    // SuccessEffect, and every particle effect on it and below it.
    void PlaySuccessEffect();
    // Deliveries flashed so far.
    int FlashCount() const { return flashCount_; }

  private:
    int flashCount_ = 0;
};

// Around the spawn point: items are inert until they have left it.
class ProtectFenceCollider : public AbsGameCollider {
  public:
    ColliderType GetColliderType() const override { return ColliderType::protectFence; }
    void OnGameTrigger(AbsGameCollider&, AbsGameCollider&, TriggerStatus) override {}
};

// A plane that tips the items it begins to touch along its local up direction.
class ForcePlaneCollider : public AbsGameCollider, public WeaponContact {
  public:
    float force = 0.0f;

    ColliderType GetColliderType() const override { return ColliderType::forcePlane; }
    void OnGameTrigger(AbsGameCollider&, AbsGameCollider&, TriggerStatus) override {}
    WeaponContact* AsWeapon() override { return this; }
    void OnItemContact(AbstractItem& item, AbsGameCollider& collider, TriggerStatus status) override;
    void SetForce(float f) { force = f; }
    // The plane's local up direction (world) × force.
    engine::Vec2 GetDirectionLength() const;
    // The same wherever the item stands.
    engine::Vec2 GetDirectionLength(engine::Vec2) const override { return GetDirectionLength(); }
};

// Components without behaviour that templates may still carry.
class ColliderController : public engine::Component {};
class AbstractItemComponent : public engine::Component {};

}  // namespace pellorin
