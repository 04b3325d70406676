#pragma once
// Turns an item kind, as a level's item list names it, into a live item: the kind's settings asset from
// the game settings, then a new instance of that setting's template.
#include <memory>

#include "game/settings/ItemSettings.h"
#include "game/settings/ItemTypes.h"

namespace engine {
class World;
}

namespace pellorin {

class AbstractItem;

class GameItemFactory {
  public:
    // The settings asset of a kind in `items`; nullptr for a value outside Enemy1…DoubleBonus.
    // std::out_of_range for an enemy kind beyond the enemy list; std::invalid_argument when the
    // settings lack the kind's asset.
    static std::shared_ptr<const AbstractItemSetting> SettingOf(const GameItemsManager& items,
                                                                GameItemType type);
    // A new item of the kind, with the settings of the running game (the running game's).
    static AbstractItem* CreateItem(engine::World& world, GameItemType type);
    static AbstractItem* CreateItem(engine::World& world, const GameItemsManager& items, GameItemType type);
    // A new item of any item settings asset (the bomb wave's, for instance).
    static AbstractItem* CreateItem(engine::World& world,
                                    const std::shared_ptr<const AbstractItemSetting>& setting);
};

}  // namespace pellorin
