#pragma once
// The root of the play tuning: plain nested records plus references to the item, ability, weapon,
// check-in and event-prize assets.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "game/settings/ItemSettings.h"
#include "game/settings/SettingsCommon.h"
#include "game/settings/SkillSettings.h"
#include "game/settings/PrizeSettings.h"

namespace pellorin {

// Scroll speeds (world units per second) of the background layers of kind 1, 2 and 3.
struct BGSetting {
    float LayerSpeed1 = 1.0f;
    float LayerSpeed2 = 1.0f;
    float LayerSpeed3 = 1.0f;
};

// Turns a weapon's push vector into an impulse: direction × clamp(baseValue × length, powerMin, powerMax).
struct SwipeSetting {
    float baseValue = 0.0f;
    float powerMin = 0.0f;
    float powerMax = 0.0f;
};

// A new player's profile.
struct UserDefaultSetting {
    int32_t carLvId = 0;
    int32_t carSkinId = 0;
    int32_t gold = 0;
    int32_t SlowPropLevel = 0;
    int32_t CrazyPropLevel = 0;
};

struct ComboSetting {
    float holdTime = 0.0f;  // s of game time between two scores of one combo
    int32_t comboMax = 0;
};

struct ZeroFailSetting {
    float calcTime = 0.0f;
    float multiple = 0.0f;  // score multiple added while zero-fail is reached
};

// Random reward events: a wait of minTime … maxTime seconds, then lostTime seconds on offer.
struct GameEventSetting {
    int32_t minTime = 0;
    int32_t maxTime = 0;
    int32_t lostTime = 0;
};

struct FailPunishSetting {
    float punishMuli = 0.0f;   // base of the growth of the punishment
    float punishCount = 0.0f;  // misses allowed before it starts
};

struct GameSetting {
    float DangerousPauseTime = 0.0f;  // s
    float SpawnOverTime = 0.0f;       // s before the end at which spawning stops
    engine::Vec2 CarPosDelta;         // truck offset from (left screen edge, 0)
    float GameSpeed = 1.0f;           // global time scale in a level
    BGSetting bgSetting;
    ItemSpawnSetting spawnSetting;
    SwipeSetting swipeSetting;
    UserDefaultSetting userDefault;
    ComboSetting comboSetting;
    ZeroFailSetting zeroFailSetting;
    std::shared_ptr<const CheckInSetting> checkInSetting;
    std::shared_ptr<const EventPrizeSetting> eventPrizeSetting;
    GameEventSetting eventSetting;
    FailPunishSetting failPunishSetting;
    // One entry per weapon, in the order of the settings; product 0 is the weapon of every drag.
    std::vector<std::shared_ptr<const AbstractSkillSetting>> weapons;
    std::shared_ptr<const AbilitySettingManager> abilitys;
    std::shared_ptr<const GameItemsManager> gameitems;
    // The game's web page, which the settings screen's rating button opens; empty: no page, and the
    // button is not shown.
    std::string gamePageUrl;

    // The settings of the weapon of a store product; nullptr when no entry names it.
    const AbstractSkillSetting* WeaponOf(int32_t productId) const;
    std::shared_ptr<const AbstractSkillSetting> SharedWeaponOf(int32_t productId) const;
    // The first weapon whose settings are a T (tests and tools); nullptr when there is none.
    template <class T>
    const T* FindWeapon() const {
        for (const auto& w : weapons)
            if (const T* t = dynamic_cast<const T*>(w.get())) return t;
        return nullptr;
    }
};

BGSetting ReadBGSetting(const engine::JsonReader& r);
SwipeSetting ReadSwipeSetting(const engine::JsonReader& r);
UserDefaultSetting ReadUserDefaultSetting(const engine::JsonReader& r);
GameEventSetting ReadGameEventSetting(const engine::JsonReader& r);
GameSetting ReadGameSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
