#pragma once
// The item kinds a level spawns and the abilities a spawned enemy may get, as written in the levels.
#include <cstdint>
#include <string>
#include <vector>

namespace pellorin {

enum class GameItemType : int32_t {
    Enemy1 = 0,
    Enemy2 = 1,
    Enemy3 = 2,
    Enemy4 = 3,
    Enemy5 = 4,
    Enemy6 = 5,
    SlowProp = 6,
    RescueProp = 7,
    BombProp = 8,
    DoubleBonus = 9,
};

enum class AbilityType : int32_t { Normal = 0, Parachute = 1, Separate = 2 };

// Names in value order, as the settings files write them.
const std::vector<std::string>& GameItemTypeNames();
const std::vector<std::string>& AbilityTypeNames();
std::string ToString(GameItemType type);
std::string ToString(AbilityType type);

// True for Enemy1 … Enemy6; EnemyIndex is then the index into the item settings' enemy list.
constexpr bool IsEnemyType(GameItemType t) {
    return t >= GameItemType::Enemy1 && t <= GameItemType::Enemy6;
}
constexpr int EnemyIndex(GameItemType t) {
    return static_cast<int>(t) - static_cast<int>(GameItemType::Enemy1);
}

}  // namespace pellorin
