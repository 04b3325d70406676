#pragma once
// The keys of everything the game keeps in the preferences store. The stored key text is the member's
// name (plus "_Test" in test mode), so renaming a member loses the players' progress under it. The
// hundreds digit groups the keys for the clearing operations: 100s user, 200s offline, 300s system,
// 400s farm, 500s tutorial, 600s check-in; the members below 100 belong to no group.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/prefs/PrefsStore.h"

namespace pellorin {

enum class PersistenceKey : int32_t {
    isNewGame = 1,
    PlayStory = 2,
    isNewUser = 100,
    UnlockedLevel = 101,
    UnlockedCityLevel = 102,
    UnlockedCity = 103,
    Gold = 104,
    CarId = 105,
    CurCityId = 106,
    BoughtSeeds = 107,
    UnlockCarSkins = 108,
    CurCarSkinId = 109,
    SkillsLevel = 110,
    CurSkillId = 111,
    LevelStars = 112,
    Album = 113,
    isNewOffline = 200,
    OfflineTimeStamp = 201,
    Multiplier = 202,
    Income = 203,
    RevenueSeeds = 204,
    isNewSystem = 300,
    Volume = 301,
    Vibrate = 302,
    Language = 303,
    // The desktop's choices: music and effects levels in percent, reduced motion, text size in percent.
    MusicVolume = 304,
    EffectsVolume = 305,
    ReduceMotion = 306,
    TextSize = 307,
    isNewFarm = 400,
    AnimalRecord = 401,
    isNewTutorial = 500,
    TutorialFarm = 501,
    TutorialMain = 502,
    TutorialGame = 503,
    TutorialFarm_1 = 504,
    TutorialMain_1 = 505,
    TutorialMain_2 = 506,
    TutorialGame_1 = 507,
    TutorialGame_2 = 508,
    TutorialGame_3 = 509,
    TutorialFarm_2 = 510,
    TutorialFarm_3 = 511,
    TutorialFarm_4 = 512,
    TutorialGame_4 = 513,
    TutorialGame_5 = 514,
    TutorialWeapon_1 = 515,
    ClickCheckIn = 516,
    TutorialMain_3 = 517,
    TutorialMain_4 = 518,
    PlayTimes = 519,
    // First-sight tips of the level's props (set once shown; reset with the lessons).
    TipBombProp = 540,
    TipDoubleBonus = 541,
    isNewCheckIn = 600,
    FirstCheckIn = 601,
    LastCheckIn = 602,
    CheckInTimes = 603,
};

// Every member in declaration order, with its name (the key text).
inline constexpr std::array<std::pair<PersistenceKey, std::string_view>, 57> kPersistenceKeys = {{
    {PersistenceKey::isNewGame, "isNewGame"},
    {PersistenceKey::PlayStory, "PlayStory"},
    {PersistenceKey::isNewUser, "isNewUser"},
    {PersistenceKey::UnlockedLevel, "UnlockedLevel"},
    {PersistenceKey::UnlockedCityLevel, "UnlockedCityLevel"},
    {PersistenceKey::UnlockedCity, "UnlockedCity"},
    {PersistenceKey::Gold, "Gold"},
    {PersistenceKey::CarId, "CarId"},
    {PersistenceKey::CurCityId, "CurCityId"},
    {PersistenceKey::BoughtSeeds, "BoughtSeeds"},
    {PersistenceKey::UnlockCarSkins, "UnlockCarSkins"},
    {PersistenceKey::CurCarSkinId, "CurCarSkinId"},
    {PersistenceKey::SkillsLevel, "SkillsLevel"},
    {PersistenceKey::CurSkillId, "CurSkillId"},
    {PersistenceKey::LevelStars, "LevelStars"},
    {PersistenceKey::Album, "Album"},
    {PersistenceKey::isNewOffline, "isNewOffline"},
    {PersistenceKey::OfflineTimeStamp, "OfflineTimeStamp"},
    {PersistenceKey::Multiplier, "Multiplier"},
    {PersistenceKey::Income, "Income"},
    {PersistenceKey::RevenueSeeds, "RevenueSeeds"},
    {PersistenceKey::isNewSystem, "isNewSystem"},
    {PersistenceKey::Volume, "Volume"},
    {PersistenceKey::Vibrate, "Vibrate"},
    {PersistenceKey::Language, "Language"},
    {PersistenceKey::MusicVolume, "MusicVolume"},
    {PersistenceKey::EffectsVolume, "EffectsVolume"},
    {PersistenceKey::ReduceMotion, "ReduceMotion"},
    {PersistenceKey::TextSize, "TextSize"},
    {PersistenceKey::isNewFarm, "isNewFarm"},
    {PersistenceKey::AnimalRecord, "AnimalRecord"},
    {PersistenceKey::isNewTutorial, "isNewTutorial"},
    {PersistenceKey::TutorialFarm, "TutorialFarm"},
    {PersistenceKey::TutorialMain, "TutorialMain"},
    {PersistenceKey::TutorialGame, "TutorialGame"},
    {PersistenceKey::TutorialFarm_1, "TutorialFarm_1"},
    {PersistenceKey::TutorialMain_1, "TutorialMain_1"},
    {PersistenceKey::TutorialMain_2, "TutorialMain_2"},
    {PersistenceKey::TutorialGame_1, "TutorialGame_1"},
    {PersistenceKey::TutorialGame_2, "TutorialGame_2"},
    {PersistenceKey::TutorialGame_3, "TutorialGame_3"},
    {PersistenceKey::TutorialFarm_2, "TutorialFarm_2"},
    {PersistenceKey::TutorialFarm_3, "TutorialFarm_3"},
    {PersistenceKey::TutorialFarm_4, "TutorialFarm_4"},
    {PersistenceKey::TutorialGame_4, "TutorialGame_4"},
    {PersistenceKey::TutorialGame_5, "TutorialGame_5"},
    {PersistenceKey::TutorialWeapon_1, "TutorialWeapon_1"},
    {PersistenceKey::ClickCheckIn, "ClickCheckIn"},
    {PersistenceKey::TutorialMain_3, "TutorialMain_3"},
    {PersistenceKey::TutorialMain_4, "TutorialMain_4"},
    {PersistenceKey::PlayTimes, "PlayTimes"},
    {PersistenceKey::TipBombProp, "TipBombProp"},
    {PersistenceKey::TipDoubleBonus, "TipDoubleBonus"},
    {PersistenceKey::isNewCheckIn, "isNewCheckIn"},
    {PersistenceKey::FirstCheckIn, "FirstCheckIn"},
    {PersistenceKey::LastCheckIn, "LastCheckIn"},
    {PersistenceKey::CheckInTimes, "CheckInTimes"},
}};

// The member's name, e.g. "UnlockCarSkins"; empty for a number that is no member.
constexpr std::string_view PersistenceKeyName(PersistenceKey key) {
    for (const auto& [member, name] : kPersistenceKeys)
        if (member == key) return name;
    return {};
}

// The kind a member is stored as (booleans are integers); nothing for the members no one stores.
constexpr std::optional<engine::PrefsKind> PersistenceKeyKind(PersistenceKey key) {
    using K = PersistenceKey;
    using engine::PrefsKind;
    switch (key) {
        case K::isNewGame:
        case K::UnlockedLevel:
        case K::Multiplier:
        case K::isNewSystem:
            return std::nullopt;
        case K::Gold:
        case K::Volume:
            return PrefsKind::Float;
        case K::UnlockedCityLevel:
        case K::BoughtSeeds:
        case K::UnlockCarSkins:
        case K::SkillsLevel:
        case K::LevelStars:
        case K::Album:
        case K::OfflineTimeStamp:
        case K::RevenueSeeds:
        case K::AnimalRecord:
        case K::FirstCheckIn:
        case K::LastCheckIn:
        case K::Language:
            return PrefsKind::String;
        default:
            return PrefsKind::Int;
    }
}

}  // namespace pellorin
