#pragma once
// What a weapon does to an item that touches it. The item hands every contact with a weapon's collider
// to the weapon through this interface and never asks which weapon it is; the weapon answers with the
// item's own operations (AbstractItem::Push, Slap, Tip, Catch), so a new weapon changes no item.
#include "game/level/AbsGameCollider.h"

namespace pellorin {

class AbstractItem;

class WeaponContact {
  public:
    virtual ~WeaponContact() = default;
    // `item` touches `collider`, the weapon's game collider: the contact begins, persists (every
    // physics step) or ends. Only items that have left the spawn area get here, and only while both
    // sides can collide.
    virtual void OnItemContact(AbstractItem& item, AbsGameCollider& collider, TriggerStatus status) = 0;
};

}  // namespace pellorin
