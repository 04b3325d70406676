/*
 * Turns raw physics trigger reports into game contacts between two AbsGameCollider components, and
 * gives the enum values printable names. The three trigger handlers differ only in the status they
 * hand to Dispatch, which finds the other side's component, checks that both sides take part and
 * then calls the subclass's OnGameTrigger.
 */
#include "game/level/AbsGameCollider.h"

#include "engine/physics/Collider2D.h"

namespace pellorin {

const char* ColliderTypeName(ColliderType type) {
    switch (type) {
        case ColliderType::none:
            return "none";
        case ColliderType::skill:
            return "skill";
        case ColliderType::patSkill:
            return "patSkill";
        case ColliderType::basketSkill:
            return "basketSkill";
        case ColliderType::forcePlane:
            return "forcePlane";
        case ColliderType::gameItem:
            return "gameItem";
        case ColliderType::failureFence:
            return "failureFence";
        case ColliderType::successFence:
            return "successFence";
        case ColliderType::protectFence:
            return "protectFence";
        case ColliderType::BombWave:
            return "BombWave";
        case ColliderType::Enemy:
            return "Enemy";
        case ColliderType::SlowProp:
            return "SlowProp";
        case ColliderType::BombProp:
            return "BombProp";
        case ColliderType::RescueProp:
            return "ResuceProp";
        case ColliderType::CarnivalProp:
            return "CarnivalProp";
        case ColliderType::MultiBonusProp:
            return "MultiBonusProp";
    }
    // Reached only by a value outside the enum, such as 99 cast to ColliderType; the switch has no
    // default, so the fallback stands after it.
    return "unknown";
}

const char* TriggerStatusName(TriggerStatus status) {
    switch (status) {
        case TriggerStatus::enter:
            return "enter";
        case TriggerStatus::stay:
            return "stay";
        case TriggerStatus::exit:
            return "exit";
    }
    return "unknown";
}

AbsGameCollider* AbsGameCollider::Of(const engine::Collider2D& collider) {
    return collider.Owner().GetComponentInParent<AbsGameCollider>();
}

engine::Vec2 AbsGameCollider::GetDirectionLength(engine::Vec2) const {
    return {0.0f, 0.0f};
}

// Only this side's OnGameTrigger is called. The flags are read afresh for each report, so when one
// is switched off during a contact the exit is dropped too: a subclass must not count on an exit
// for every enter.
void AbsGameCollider::Dispatch(engine::Collider2D& other, TriggerStatus status) {
    AbsGameCollider* that = Of(other);
    if (!that || !CanCollide() || !that->CanCollide()) return;
    OnGameTrigger(*this, *that, status);
}

void AbsGameCollider::OnTriggerEnter2D(engine::Collider2D& other) {
    Dispatch(other, TriggerStatus::enter);
}
void AbsGameCollider::OnTriggerExit2D(engine::Collider2D& other) {
    Dispatch(other, TriggerStatus::exit);
}
void AbsGameCollider::OnTriggerStay2D(engine::Collider2D& other) {
    Dispatch(other, TriggerStatus::stay);
}

}  // namespace pellorin
