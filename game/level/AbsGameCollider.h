#pragma once
// The typed trigger-contact model shared by items, weapons and the play field's fixed colliders. The
// physics only says that two trigger colliders touch; an AbsGameCollider turns that into a game contact
// that names who met whom (by collider type) and whether the contact begins, persists or ends.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {
class Collider2D;
}

namespace pellorin {

class WeaponContact;

// What a trigger-contact component stands for. Stored values: never renumber.
enum class ColliderType : int32_t {
    none = 0,
    skill = 1,        // a weapon (the swipe, and any weapon that names no type of its own)
    patSkill = 2,     // pat weapon
    basketSkill = 3,  // basket weapon
    forcePlane = 4,
    gameItem = 5,
    failureFence = 6,
    successFence = 7,
    protectFence = 8,
    BombWave = 9,
    Enemy = 10,
    SlowProp = 11,
    BombProp = 12,
    RescueProp = 13,
    CarnivalProp = 14,
    MultiBonusProp = 15,
};

enum class TriggerStatus : int32_t {
    enter = 0,  // contact begins
    stay = 1,   // contact persists (every physics step)
    exit = 2,   // contact ends
};

const char* ColliderTypeName(ColliderType type);
const char* TriggerStatusName(TriggerStatus status);

class AbsGameCollider : public engine::Component {
  public:
    // Off: this collider takes part in no game contact (the tutorial guide makes items inert so).
    bool canCollide = true;

    // The physics' reports. The base forwards every report whose other side carries a game collider,
    // when both sides can collide, as OnGameTrigger(this, that, status).
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

    virtual ColliderType GetColliderType() const = 0;
    // A game contact: `me` is this collider, `other` the game collider met.
    virtual void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) = 0;
    // The push this collider gives an item standing at `position` (world). Zero for colliders that do
    // not push; the swipe, the pat and force planes override it. An item that gets a zero vector does
    // not move and forgets the pusher, so the same pusher can push it later.
    virtual engine::Vec2 GetDirectionLength(engine::Vec2 position) const;

    // What this collider does to the items it touches when it is a weapon (or a force plane); nullptr
    // for the colliders the items react to themselves (fences, the bomb wave, other items).
    virtual WeaponContact* AsWeapon() { return nullptr; }

    bool CanCollide() const { return canCollide; }
    void EnableCollide(bool enable) { canCollide = enable; }

    // The game collider a physics collider belongs to: on its object or the nearest ancestor; nullptr
    // for a collider outside the game's contact rules.
    static AbsGameCollider* Of(const engine::Collider2D& collider);

  protected:
    void Dispatch(engine::Collider2D& other, TriggerStatus status);
};

}  // namespace pellorin
