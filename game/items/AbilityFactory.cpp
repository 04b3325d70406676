/*
 * Picks the ability class for a kind and hands it its settings record. The first overload only
 * looks up the running game's ability asset; the second does the choosing, so a caller with an
 * asset of its own can go straight to it. Each null returned here comes with a logged error,
 * except for an unknown kind.
 */
#include "game/items/AbilityFactory.h"

#include "game/economy/GameServices.h"
#include "game/settings/GameSetting.h"
#include "game/items/AbsEnemyAbility.h"
#include "game/items/EnemyItem.h"
#include "game/items/ParachuteAbility.h"
#include "game/items/SeparateAbility.h"
#include "game/data/Debugger.h"

namespace pellorin {

AbsEnemyAbility* AbilityFactory::CreateAbility(EnemyItem& who, AbilityType type) {
    GameServices* game = GameServices::Find(who.GetWorld());
    // This comes before the kind is looked at, so without services even Normal, which reads no
    // settings, yields null.
    if (!game) {
        Debugger::LogError("no ability for " + who.Owner().Name() + ": the game's settings are not loaded");
        return nullptr;
    }
    return CreateAbility(who, type, game->GetGameSetting().abilitys);
}

AbsEnemyAbility* AbilityFactory::CreateAbility(EnemyItem& who, AbilityType type,
                                               const std::shared_ptr<const AbilitySettingManager>& abilitys) {
    // Normal is created ahead of the asset check and so works with a null asset; Parachute and
    // Separate leave the switch to share that check.
    switch (type) {
        case AbilityType::Normal:
            return AbsEnemyAbility::CreateAbility<NormalAbility>(who, nullptr);
        case AbilityType::Parachute:
        case AbilityType::Separate:
            break;
        default:
            return nullptr;
    }
    if (!abilitys) {
        Debugger::LogError("no " + ToString(type) + " ability for " + who.Owner().Name() +
                          ": the game settings name no ability settings");
        return nullptr;
    }
    // The record lives inside the asset: share the asset's life (aliasing), not a copy.
    if (type == AbilityType::Parachute)
        return AbsEnemyAbility::CreateAbility<ParachuteAbility>(
            who, std::shared_ptr<const AbilitySetting>(abilitys, &abilitys->parachute));
    return AbsEnemyAbility::CreateAbility<SeparateAbility>(
        who, std::shared_ptr<const AbilitySetting>(abilitys, &abilitys->separate));
}

}  // namespace pellorin
