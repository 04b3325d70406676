/*
 * Looks up the settings asset for an item kind and builds an item from it. The CreateItem
 * overloads build on each other: the first takes the item settings from the running game, the
 * second picks the kind's asset through SettingOf, and the third passes that asset to
 * AbstractItem::ConstructOne.
 */
#include "game/level/GameItemFactory.h"

#include <stdexcept>
#include <string>

#include "game/economy/GameServices.h"
#include "game/settings/GameSetting.h"
#include "game/level/AbstractItem.h"

namespace pellorin {

namespace {
template <class T>
std::shared_ptr<const AbstractItemSetting> Required(const std::shared_ptr<const T>& setting,
                                                    GameItemType type) {
    if (!setting) throw std::invalid_argument("the item settings have no asset for " + ToString(type));
    return setting;
}
}  // namespace

std::shared_ptr<const AbstractItemSetting> GameItemFactory::SettingOf(const GameItemsManager& items,
                                                                      GameItemType type) {
    if (IsEnemyType(type)) {
        const size_t index = size_t(EnemyIndex(type));
        // Checked before indexing, so a list that is too short gives a readable error: with three
        // entries index 2 passes and index 3 throws.
        if (index >= items.enemies.size())
            throw std::out_of_range(ToString(type) + " needs enemy settings entry " + std::to_string(index) +
                                    " but the enemy list has " + std::to_string(items.enemies.size()));
        return Required(items.enemies[index], type);
    }
    switch (type) {
        case GameItemType::SlowProp:
            return Required(items.slowProp, type);
        case GameItemType::RescueProp:
            return Required(items.rescueProp, type);
        case GameItemType::BombProp:
            return Required(items.bombProp, type);
        case GameItemType::DoubleBonus:
            return Required(items.doubleBonus, type);
        default:
            return nullptr;
    }
}

AbstractItem* GameItemFactory::CreateItem(engine::World& world, GameItemType type) {
    const auto& items = GameServices::Of(world, "GameItemFactory").GetGameSetting().gameitems;
    if (!items) throw std::logic_error("GameItemFactory: the game settings have no item settings");
    return CreateItem(world, *items, type);
}

AbstractItem* GameItemFactory::CreateItem(engine::World& world, const GameItemsManager& items,
                                          GameItemType type) {
    auto setting = SettingOf(items, type);
    // Empty only for a kind that SettingOf does not know; a known kind whose asset is absent has
    // already thrown in Required.
    if (!setting) return nullptr;
    return CreateItem(world, setting);
}

// An empty setting throws std::invalid_argument in ConstructOne, whereas the overload above
// answers an unknown kind with nullptr.
AbstractItem* GameItemFactory::CreateItem(engine::World& world,
                                          const std::shared_ptr<const AbstractItemSetting>& setting) {
    return AbstractItem::ConstructOne(world, setting);
}

}  // namespace pellorin
