#pragma once
// The settings of every item kind (enemies, props, the bomb wave), of enemy abilities and of the
// spawn throw. Object templates are paths of template files; sprites are paths of SVG files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/settings/AudioSetting.h"
#include "game/settings/CitySetting.h"
#include "game/settings/SettingsCommon.h"

namespace pellorin {

// Where items are spawned and how they are thrown.
struct ItemSpawnSetting {
    float forceXmin = 0.0f;  // impulse range, x
    float forceXmax = 0.0f;
    float forceYmin = 0.0f;  // impulse range, y
    float forceYmax = 0.0f;
    float torqueRange = 0.0f;    // torque impulse in [-torqueRange, torqueRange]
    engine::Vec3 spawnPosition;  // x from the left screen edge, y absolute
    engine::Vec3 spawnOffset;    // half-widths of the random scatter (<= 0: none on that axis)
};

struct ParticleSetting {
    float lifeTime = 0.0f;
    std::string particleObj;  // effect template; "" for none
};

// A hit effect with the start colour it is given.
struct EnemyParticleSetting : ParticleSetting {
    engine::Color color;
};

struct AbstractItemSetting : AbstractSetting {
    std::string itemPerfab;  // template of the item
    float mass = 1.0f;
    EnemyParticleSetting particle;
    SoundSetting soundSetting;
};

struct EnemyStageSetting {
    std::string spriteNormal;
    std::string spriteAttacked;
    int32_t point = 0;  // won when delivered, lost in hit points when escaped
    float size = 1.0f;  // world size of the larger side of the picture
};

struct EnemySetting : AbstractItemSetting {
    int32_t ProductId = 0;  // the farm animal this enemy stands for
    std::string spriteBurning;
    EnemyStageSetting stage1;
    EnemyStageSetting stage2;
    EnemyStageSetting stage3;
};

struct PropSetting : AbstractItemSetting {
    std::string screenEffect;  // full-screen effect template shown while the feature runs
    float duration = 0.0f;     // s
};

struct SlowPropSetting : PropSetting {
    float slowSpeed = 1.0f;  // global time scale during slow motion
};

struct RescuePropSetting : PropSetting {
    float interval = 0.0f;
    float probability = 0.0f;
    std::vector<ItemData> items;
};

struct BombWaveSetting : AbstractItemSetting {
    float duration = 0.0f;  // s
    float sizeFrom = 0.0f;  // uniform scale at the start
    float sizeTo = 0.0f;    // uniform scale at the end
};

struct BombPropSetting : PropSetting {
    std::shared_ptr<const BombWaveSetting> bombWave;
};

struct MultiBonusPropSetting : PropSetting {
    float multiple = 0.0f;  // score multiple added while the feature runs
};

struct CarnivalPropSetting : PropSetting {
    float interval = 0.0f;
    float probability = 0.0f;
    std::vector<ItemData> items;
    ItemSpawnSetting spawnSetting;
};

// The item kinds the factory creates: enemies[k] for Enemy(k+1), one asset per prop kind.
struct GameItemsManager {
    std::vector<std::shared_ptr<const EnemySetting>> enemies;
    std::shared_ptr<const SlowPropSetting> slowProp;
    std::shared_ptr<const RescuePropSetting> rescueProp;
    std::shared_ptr<const BombPropSetting> bombProp;
    std::shared_ptr<const MultiBonusPropSetting> doubleBonus;
};

struct AbilitySetting {
    virtual ~AbilitySetting() = default;
    EnemyParticleSetting abilityParticle;  // shown while the ability waits
};

struct ParachuteSetting : AbilitySetting {
    float velocityMin_X = 0.0f;
    float velocityMax_X = 0.0f;
    float velocityMin_Y = 0.0f;
    float velocityMax_Y = 0.0f;
    float drag = 0.0f;         // upward acceleration while the parachute is open
    std::string parachuteObj;  // template: sprite renderer on the root, child "MassCenter"
};

struct SeparateSetting : AbilitySetting {
    engine::Vec2 velocity;         // given to the copy
    float protectDuration = 0.0f;  // s the copy ignores weapons and fences
    std::string particle;          // effect template at the split
};

struct AbilitySettingManager {
    ParachuteSetting parachute;
    SeparateSetting separate;
};

ItemSpawnSetting ReadItemSpawnSetting(const engine::JsonReader& r);
ParticleSetting ReadParticleSetting(const engine::JsonReader& r, const engine::AssetRoot& assets);
EnemyParticleSetting ReadEnemyParticleSetting(const engine::JsonReader& r, const engine::AssetRoot& assets);
EnemyStageSetting ReadEnemyStageSetting(const engine::JsonReader& r, const engine::AssetRoot& assets);

// Asset readers, one per file kind.
EnemySetting ReadEnemySetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
SlowPropSetting ReadSlowPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
RescuePropSetting ReadRescuePropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
BombWaveSetting ReadBombWaveSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
BombPropSetting ReadBombPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
MultiBonusPropSetting ReadMultiBonusPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
CarnivalPropSetting ReadCarnivalPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
GameItemsManager ReadGameItemsManager(const engine::JsonReader& r, SettingsLoadContext& ctx);
AbilitySettingManager ReadAbilitySettingManager(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
