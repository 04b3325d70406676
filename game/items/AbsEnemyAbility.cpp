/*
 * Binds an ability to its enemy and starts or cancels it. SetUp has to come before Start, because
 * a Start that finds no enemy logs an error and cancels the component without calling
 * PrepareAbility.
 */
#include "game/items/AbsEnemyAbility.h"

#include "engine/core/World.h"
#include "game/items/EnemyItem.h"
#include "game/data/Debugger.h"

namespace pellorin {

engine::SceneObject& AbsEnemyAbility::OwnerOf(EnemyItem& who) {
    return who.Owner();
}

void AbsEnemyAbility::SetUp(EnemyItem* owner, std::shared_ptr<const AbilitySetting> abilitySetting) {
    enemy = owner;
    setting = std::move(abilitySetting);
}

void AbsEnemyAbility::CancelAbility() {
    GetWorld().Destroy(this);
}

void AbsEnemyAbility::Start() {
    if (!enemy) {
        Debugger::LogError(TypeName() + " on " + Owner().Name() + " has no enemy; it removes itself");
        CancelAbility();
        return;
    }
    PrepareAbility();
}

}  // namespace pellorin
