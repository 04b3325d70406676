#pragma once
// Turns an ability kind, as a level's ability list names it, into an ability on an enemy, with its
// settings record from the game settings' ability asset.
#include <memory>

#include "game/settings/ItemSettings.h"
#include "game/settings/ItemTypes.h"

namespace pellorin {

class AbsEnemyAbility;
class EnemyItem;

class AbilityFactory {
  public:
    // With the ability settings of the running game (the game's services). nullptr for a kind outside
    // Normal…Separate, and (with an error logged) when there are no ability settings.
    static AbsEnemyAbility* CreateAbility(EnemyItem& who, AbilityType type);
    // With the given ability settings asset (kept alive by the ability that uses one of its records).
    static AbsEnemyAbility* CreateAbility(EnemyItem& who, AbilityType type,
                                          const std::shared_ptr<const AbilitySettingManager>& abilitys);
};

}  // namespace pellorin
