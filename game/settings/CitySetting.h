#pragma once
// Cities and their levels. Ids are list positions: loading rewrites every city's and level's id
// with its index, whatever the file says.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Curve.h"
#include "game/settings/ItemTypes.h"
#include "game/settings/SettingsCommon.h"
#include "game/settings/FarmSetting.h"

namespace pellorin {

// How the spawn point picks its tick interval.
enum class SpawnIntervalMode : int32_t {
    Normal = 0,         // the base interval
    ProgressCurve = 1,  // the base interval times the level's intervalCurve at the current play time
};
const std::vector<std::string>& SpawnIntervalModeNames();

// One spawnable entry of a level.
struct ItemData {
    GameItemType type = GameItemType::Enemy1;
    float interval = 0.0f;     // s of game time between two spawns of this entry
    int32_t Weight = 1;        // weight in the normal draw
    int32_t RescueWeight = 1;  // weight while the rescue wave runs
};
// Authored lists may hold either; neither adds anything.
struct LevelEnemyData : ItemData {};
struct LevelPropData : ItemData {};

// One attachable enemy ability of a level.
struct AbilityData {
    AbilityType type = AbilityType::Normal;
    float interval = 0.0f;  // s of game time between two attachments of this entry
    int32_t Weight = 1;
};

struct LevelData {
    int32_t id = 0;  // index in the city's list
    std::string name;
    int32_t TotalTime = 60;  // s, real time
    float bonusMultiplier = 1.0f;
    float multiplier = 1.0f;
    float sourceMultiplier = 1.0f;
    float comboMultiple = 1.0f;
    float Interval = 1.0f;
    float Probability = 1.0f;
    float RescueInterval = 1.0f;
    float RescueProbability = 1.0f;
    float DangerousTime = 0.0f;         // 0: no danger warning
    engine::MinMaxCurve intervalCurve;  // Constant 0 unless authored
    std::vector<ItemData> Items;
    std::vector<AbilityData> abilitys;
};

struct LevelSetting {
    std::vector<LevelData> levels;
};

struct CityData {
    int32_t id = 0;  // index in the city list
    std::string name;
    std::string BGPrefabPath;
    std::string UIImage;  // the city's picture on the screens (the pop-up that unlocks it); "" for none
    int32_t offlineMultiplier = 1;
    int32_t seedId = 0;
    std::shared_ptr<const LevelSetting> levelSetting;
    std::shared_ptr<const FarmSetting> farm;
};

// How the levels past the last city's authored ones grow (EndlessLevels.h). The growth of a value is
// measured over the last `trendLevels` authored levels and continued at `pace` of it per level, for
// `growthLevels` levels; the caps keep a level playable however far a player gets.
struct EndlessLevelSetting {
    int32_t trendLevels = 6;          // authored levels (the last ones) whose growth is continued
    float pace = 0.5f;                // share of that growth added per generated level, 0 to 1
    int32_t growthLevels = 12;        // generated levels after which nothing grows any more
    int32_t maxTotalTime = 120;       // s: the clock grows up to this
    float maxMultiplier = 3.0f;       // the damage factor grows up to this
    float minInterval = 0.7f;         // s: the base spawn interval shrinks down to this
    float minIntervalFactor = 0.5f;   // the spawn curve's values shrink down to this (a rush keeps its depth)
    float variation = 0.15f;          // each level's own spread of the weights, 0 to 0.5
};

struct CitySetting {
    std::vector<CityData> cities;
    EndlessLevelSetting endless;
};

ItemData ReadItemData(const engine::JsonReader& r);
AbilityData ReadAbilityData(const engine::JsonReader& r);
LevelData ReadLevelData(const engine::JsonReader& r);
// Rewrites each level's id with its index. A list without levels is refused (a city needs a first level).
LevelSetting ReadLevelSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
CityData ReadCityData(const engine::JsonReader& r, SettingsLoadContext& ctx);
// Rewrites each city's id with its index. A list without cities is refused.
CitySetting ReadCitySetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
