#pragma once
// The levels past the last authored one. The last city's level list has no end: past its authored
// levels every level is generated from how the city's levels grew (damage, spawn pace, the waves of
// the spawn curve, the animals' spacing and weights, the clock) and from its item list, with a seed
// taken from the level's number alone. The same number is the same level for every player and on
// every machine: everything is worked out in integers (thousandths) from the settings and the number,
// and the random choices come from a seeded generator whose output the standard fixes, reduced by our
// own integer rules (never a std distribution).
//
// Level numbers count every city's levels from 1: the first level of city 1 is the last city 0 level
// plus one. Level indexes (LevelData::id) stay per city, as the profile stores them.
#include <cstdint>
#include <optional>
#include <string>

#include "game/settings/CitySetting.h"

namespace engine {
class JsonReader;
}

namespace pellorin {

// The highest level number there is: the last city's list ends here, so every stored or typed number
// stays a small integer and fits the level board.
inline constexpr int32_t kMaxLevelNumber = 99999;

// Whether `city` is the last of the list (the one whose levels go on).
bool IsLastCity(const CitySetting& cities, int32_t city);
// The authored levels of a city (0 for an index outside the list).
int32_t AuthoredLevelCount(const CitySetting& cities, int32_t city);
// The highest level index a city has: its last authored one, or for the last city the index of
// kMaxLevelNumber; -1 for an index outside the list.
int32_t LastLevelIndex(const CitySetting& cities, int32_t city);
// Whether the level of that index is generated (past the last city's authored levels).
bool IsGeneratedLevel(const CitySetting& cities, int32_t city, int32_t index);
// The number a player sees for a city's level index: the levels of the cities before it, plus the
// index, plus 1.
int32_t LevelNumber(const CitySetting& cities, int32_t city, int32_t index);

// The level of a city's index: the authored one, a generated one past the last city's authored
// levels, or nothing outside the city's range.
std::optional<LevelData> CityLevel(const CitySetting& cities, int32_t city, int32_t index);

// Generates the level `index` (at least the authored count) of the last city. The city must have at
// least one authored level.
LevelData GenerateLevel(const CitySetting& cities, int32_t index);

// Reads "endlessLevels" of the city list (every member optional, the defaults of EndlessLevelSetting).
EndlessLevelSetting ReadEndlessLevelSetting(const engine::JsonReader& r);

// Generates the first levels past the authored ones, the level where the growth stops and one far
// beyond it, and checks each as an authored level is checked (a clock, a positive spawn interval and
// curve, chances 0 to 1, something to throw). A fault names the level number; empty when all hold.
std::string CheckGeneratedLevels(const CitySetting& cities);

}  // namespace pellorin
