#include "game/items/PropItem.h"

#include "engine/physics/Rigidbody2D.h"

namespace pellorin {

void PropItem::InitItem() {
    isRewardItem = true;
    if (auto* rb = GetComponent<engine::Rigidbody2D>(); rb && setting) rb->SetMass(setting->mass);
}

}  // namespace pellorin
