#include "game/data/UserData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/data/RecordJson.h"

#include <nlohmann/json.hpp>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/TimeStampHelper.h"
#include "game/data/Debugger.h"
#include "game/settings/EndlessLevels.h"

namespace pellorin {

namespace {

using Json = nlohmann::ordered_json;
using engine::PrefsValue;

using record_json::ParseIdKey;
using record_json::ReadInt32;

// One entry of a stored map as read: its sound value (nothing: the entry is dropped) and, when the
// stored entry was not sound as it stood, what was wrong with it.
template <class V>
struct EntryRead {
    std::optional<V> value;
    std::string problem;
};

// Parses a stored map record entry by entry. A text that is not valid JSON or not an object is kept
// aside (PlayerPrefsGame::KeepDamagedRecord) and gives nothing; JSON null gives nothing too, without
// complaint where `nullIsSound` (the skins before the first one), else as damage. Otherwise `readEntry(id, value)` says for each entry what is sound; entries with a key
// that is no id, or that it drops, are left out. When the text was damaged (kept aside, naming the
// first problem) `*changed` is set and the caller stores the sound record (or its default).
template <class V, class ReadEntry>
std::optional<OrderedIntMap<V>> ReadMapRecord(PlayerPrefsGame& prefs, PersistenceKey key, const std::string& text, ReadEntry readEntry,
                                              bool* changed, bool nullIsSound) {
    auto json = prefs.ParseRecord(key, text, false);
    if (!json) *changed = true;
    if (json && json->is_null() && !nullIsSound) {
        prefs.KeepDamagedRecord(key, text, "null where a JSON object belongs");
        *changed = true;
    }
    if (!json || json->is_null()) return std::nullopt;
    if (!json->is_object()) {
        prefs.KeepDamagedRecord(
            key, text, std::string("a JSON object was expected, found ") + json->type_name());
        *changed = true;
        return std::nullopt;
    }
    OrderedIntMap<V> map;
    std::string first;
    int problems = 0;
    auto note = [&](const std::string& problem) {
        if (problems++ == 0) first = problem;
    };
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto id = ParseIdKey(it.key());
        if (!id) {
            note("key \"" + it.key() + "\" is not an integer id");
            continue;
        }
        EntryRead<V> entry = readEntry(*id, it.value());
        if (!entry.problem.empty()) note("entry \"" + it.key() + "\" " + entry.problem);
        if (entry.value) map.Set(*id, std::move(*entry.value));
    }
    if (problems > 0) {
        if (problems > 1) first += " (and " + std::to_string(problems - 1) + " more)";
        prefs.KeepDamagedRecord(key, text, first);
        *changed = true;
    }
    return map;
}

// A stored map record as loaded: whether it is missing, whether it was damaged (kept aside; the
// caller stores the sound record) and its sound entries (nothing when missing, null or unreadable).
template <class V>
struct StoredMap {
    bool missing = false;
    bool changed = false;
    std::optional<OrderedIntMap<V>> map;
};

template <class V, class ReadEntry>
StoredMap<V> LoadMapRecord(PlayerPrefsGame& prefs, PersistenceKey key, ReadEntry readEntry, bool nullIsSound = false) {
    StoredMap<V> stored;
    const std::string text = prefs.GetDataStr(key, PlayerPrefsGame::DefaultStr);
    stored.missing = PlayerPrefsGame::IsEmpty(text);
    if (!stored.missing) stored.map = ReadMapRecord<V>(prefs, key, text, readEntry, &stored.changed, nullIsSound);
    return stored;
}

// Ids become decimal text keys, which ParseIdKey turns back into integers. The ordered Json type
// keeps the map's order: entries 2→5 and 0→1 give {"2":5,"0":1}.
template <class V, class ToJson>
std::string MapJson(const OrderedIntMap<V>& map, ToJson toJson) {
    Json json = Json::object();
    for (const auto& [id, value] : map) json[std::to_string(id)] = toJson(value);
    return json.dump();
}

// "0 to 5", or "none" for an empty list.
std::string RangeText(int64_t lo, int64_t hi) {
    if (hi < lo) return "none";
    return std::to_string(lo) + " to " + std::to_string(hi);
}

// The profile's own keys, written when it is created (the marker aside).
constexpr PersistenceKey kProfileKeys[] = {
    PersistenceKey::UnlockedCityLevel, PersistenceKey::UnlockedCity, PersistenceKey::Gold,
    PersistenceKey::CarId,             PersistenceKey::CurCityId,    PersistenceKey::BoughtSeeds,
    PersistenceKey::UnlockCarSkins,    PersistenceKey::CurCarSkinId, PersistenceKey::SkillsLevel,
    PersistenceKey::CurSkillId};

constexpr const char* kExistingProfile = "an existing profile";

}  // namespace

UserData::UserData(PlayerPrefsGame& prefs, ProfileSettings settings)
    : prefs_(&prefs), settings_(std::move(settings)) {}

std::shared_ptr<UserData> UserData::GetLocalData(PlayerPrefsGame& prefs, const ProfileSettings& settings) {
    // A marker deleted or damaged while the gold, levels and weapons are still there is repaired.
    if (prefs.GetDataBoolean(PersistenceKey::isNewUser).IsEmpty() &&
        !prefs.RepairMarker(PersistenceKey::isNewUser, {std::begin(kProfileKeys), std::end(kProfileKeys)}, "a profile"))
        return InitUserData(prefs, settings);
    auto user = std::make_shared<UserData>(prefs, settings);
    user->LoadStored();
    return user;
}

void UserData::LoadStored() {
    LoadMaps();
    LoadNumbers();
    LoadIdsInUse();
}

int32_t UserData::LastLevel(int32_t city) const {
    // The last city's levels go on past its authored ones.
    return settings_.citySetting ? LastLevelIndex(*settings_.citySetting, city) : -1;
}

void UserData::LoadMaps() {
    const GoldStoreSetting* store = settings_.storeSetting.get();
    // An id of a store list must be in the list when the list is known, else at least 0: what is wrong
    // with it, or nothing.
    auto notListed = [](int32_t id, const auto* list, const char* what) -> std::string {
        if (id >= 0 && (!list || size_t(id) < list->size())) return {};
        return std::string("is no ") + what + " (ids " + RangeText(0, list ? int64_t(list->size()) - 1 : INT32_MAX) + ")";
    };

    {
        const PersistenceKey key = PersistenceKey::UnlockedCityLevel;
        auto stored = LoadMapRecord<int32_t>(
            *prefs_, key,
            [this](int32_t city, const Json& v) -> EntryRead<int32_t> {
                if (city < 0 || size_t(city) >= CityCount())
                    return {std::nullopt, "is no city (cities " + RangeText(0, int64_t(CityCount()) - 1) + ")"};
                auto level = record_json::ReadInt32Loose(v);
                const int32_t last = LastLevel(city);
                if (!level) return {0, "holds " + v.dump() + ", not a level index"};
                // "11", 11.0 or 1e12: the level it names, within the city's list.
                if (!ReadInt32(v))
                    return {std::clamp(*level, 0, std::max(last, 0)),
                            "holds " + v.dump() + ", not a level index (levels " + RangeText(0, last) + ")"};
                if (*level < 0 || *level > last)
                    return {std::clamp(*level, 0, std::max(last, 0)),
                            "holds level " + std::to_string(*level) + " (levels " + RangeText(0, last) + ")"};
                return {*level, {}};
            });
        bool changed = stored.changed;
        if (stored.map) {
            unlockedCityLevel_ = std::move(*stored.map);
        } else if (stored.missing || changed) {
            // Missing or unreadable: the first city's first level, as a new player has it (LoadNumbers
            // adds the first level of every city the profile shows unlocked).
            if (CityCount() > 0) unlockedCityLevel_.Set(0, 0);
            levelsRebuilt_ = true;
            if (stored.missing) {
                prefs_->RepairMissing(key, PrefsValue(UnlockedCityLevelJson()), kExistingProfile);
                changed = false;
            }
        }
        // Whatever was repaired, the first city's first level is every player's.
        if (changed && CityCount() > 0 && !unlockedCityLevel_.Contains(0)) unlockedCityLevel_.Set(0, 0);
        if (changed) prefs_->SaveData(key, UnlockedCityLevelJson());
    }

    {
        const PersistenceKey key = PersistenceKey::SkillsLevel;
        auto stored = LoadMapRecord<SkillLvData>(
            *prefs_, key,
            [&](int32_t id, const Json& v) -> EntryRead<SkillLvData> {
                const auto* list = store ? &store->skills : nullptr;
                if (std::string bad = notListed(id, list, "weapon"); !bad.empty()) return {std::nullopt, bad};
                if (!v.is_object() || !v.contains("sizeLv") || !v.contains("durationLv"))
                    return {SkillLvData{}, "is not {\"sizeLv\":…,\"durationLv\":…}; the weapon starts again at 1 and 1"};
                auto size = record_json::ReadInt32Loose(v["sizeLv"]);
                auto duration = record_json::ReadInt32Loose(v["durationLv"]);
                const int32_t maxSize = list ? std::max((*list)[size_t(id)].sizeProduct.countMax, 1) : INT32_MAX;
                const int32_t maxDuration =
                    list ? std::max((*list)[size_t(id)].durationProduct.countMax, 1) : INT32_MAX;
                SkillLvData sound{size ? std::clamp(*size, 1, maxSize) : 1,
                                  duration ? std::clamp(*duration, 1, maxDuration) : 1};
                if (!size || !duration || sound.sizeLv != *size || sound.durationLv != *duration ||
                    !ReadInt32(v["sizeLv"]) || !ReadInt32(v["durationLv"]))
                    return {sound, "holds " + v.dump() + " (size levels " + RangeText(1, maxSize) +
                                       ", duration levels " + RangeText(1, maxDuration) + ")"};
                return {sound, {}};
            });
        if (stored.map) {
            skillsLevel_ = std::move(*stored.map);
        } else if (stored.missing) {
            // Missing: weapon 0, as a new player has it (LoadIdsInUse adds it, and the weapon in use).
            Debugger::LogWarning("stored record " + prefs_->KeyText(key) +
                                " is missing from an existing profile; it starts with the first weapon");
        }
        weaponsRebuilt_ = !stored.map;
        if (stored.changed) SaveSkillsLevel();
    }

    {
        const PersistenceKey key = PersistenceKey::UnlockCarSkins;
        auto stored = LoadMapRecord<std::string>(
            *prefs_, key,
            [&](int32_t id, const Json& v) -> EntryRead<std::string> {
                const auto* list = store ? &store->carSkins : nullptr;
                if (std::string bad = notListed(id, list, "truck skin"); !bad.empty()) return {std::nullopt, bad};
                auto stamp = record_json::ReadTimeStamp(v);
                if (!stamp || !v.is_string())
                    return {stamp ? *stamp : TimeStampHelper::GetTimeStamp_SecondStr(),
                            "holds " + v.dump() + ", not a time stamp text"};
                return {*stamp, {}};
            },
            true);
        carSkin_ = std::move(stored.map);
        if (stored.missing)
            Debugger::LogWarning("stored record " + prefs_->KeyText(key) +
                                " is missing from an existing profile; the skin in use is owned again");
        // An unreadable record gets the skin in use again (LoadIdsInUse), which stores it.
        if (stored.changed && carSkin_) prefs_->SaveData(key, CarSkinJson());
    }

    {
        const PersistenceKey key = PersistenceKey::BoughtSeeds;
        auto stored = LoadMapRecord<int32_t>(
            *prefs_, key,
            [&](int32_t id, const Json& v) -> EntryRead<int32_t> {
                const auto* list = store ? &store->animalSeed : nullptr;
                if (std::string bad = notListed(id, list, "seed kind"); !bad.empty()) return {std::nullopt, bad};
                auto count = ReadInt32(v);
                if (!count && v.is_string()) {
                    auto back = record_json::ReadInt32Loose(v);
                    return {back ? std::max(*back, 0) : 0, "holds " + v.dump() + ", not a seed count"};
                }
                if (!count || *count < 0) {
                    // A count read as a number where it can be ("2.0", 1.5): the whole seeds below it.
                    std::optional<int32_t> back;
                    if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
                        v.get<double>() <= double(INT32_MAX))
                        back = int32_t(v.get<double>());
                    return {back ? *back : 0, "holds " + v.dump() + ", not a seed count"};
                }
                return {*count, {}};
            });
        bool changed = stored.changed;
        if (stored.map) {
            boughtSeeds_ = std::move(*stored.map);
        } else if (stored.missing) {
            Debugger::LogWarning("stored record " + prefs_->KeyText(key) +
                                " is missing from an existing profile; it starts empty");
            changed = true;
        } else if (changed && CityCount() > 0) {
            // Unreadable or null: the seeds of the first city, as a new player has them.
            boughtSeeds_.Set(settings_.citySetting->cities[0].seedId, 1);
        }
        if (changed) SaveBoughtSeeds();
    }
}

void UserData::LoadNumbers() {
    // A stored index checked against lo..hi: a missing one gets `fallback`, one outside the range the
    // nearest end of it.
    auto checkedInt = [this](PersistenceKey key, int32_t lo, int32_t hi, int32_t fallback, const std::string& what) {
        const int32_t v = prefs_->GetDataInt(key, PlayerPrefsGame::DefaultInt);
        if (PlayerPrefsGame::IsEmpty(v)) {
            prefs_->RepairMissing(key, fallback, kExistingProfile);
            return fallback;
        }
        if (v >= lo && v <= hi) return v;
        const int32_t sound = std::clamp(v, lo, std::max(lo, hi));
        prefs_->RepairValue(key, v, sound, "is not one of the " + what + " (" + RangeText(lo, hi) + ")");
        return sound;
    };

    const int32_t lastCity = std::max(int32_t(CityCount()) - 1, 0);
    // Missing: the highest city that has levels on record.
    int32_t reached = 0;
    for (const auto& [city, level] : unlockedCityLevel_) reached = std::max(reached, std::min(city, lastCity));
    unlockedCity_ = checkedInt(PersistenceKey::UnlockedCity, 0, lastCity, reached, "cities");
    curCityId_ = checkedInt(PersistenceKey::CurCityId, 0, unlockedCity_, 0, "unlocked cities");
    if (levelsRebuilt_ && CityCount() > 0) {
        // A lost level record keeps what the profile still shows: every unlocked city's first level.
        for (int32_t city = 0; city <= unlockedCity_; ++city)
            if (!unlockedCityLevel_.Contains(city)) unlockedCityLevel_.Set(city, 0);
        prefs_->SaveData(PersistenceKey::UnlockedCityLevel, UnlockedCityLevelJson());
    }

    const auto* levels = settings_.storeSetting ? &settings_.storeSetting->carLevel : nullptr;
    const int32_t lastCar = levels ? std::max(int32_t(levels->size()) - 1, 0) : INT32_MAX - 1;
    carLevelId_ = checkedInt(PersistenceKey::CarId, 0, lastCar, std::clamp(settings_.userDefault.carLvId, 0, lastCar),
                             "truck levels");

    const PersistenceKey key = PersistenceKey::Gold;
    const float gold = prefs_->GetDataFloat(key, PlayerPrefsGame::DefaultFloat);
    const float start = std::clamp(float(settings_.userDefault.gold), 0.0f, kMaxGold);
    if (PlayerPrefsGame::IsEmpty(gold)) {
        gold_ = start;
        prefs_->RepairMissing(key, gold_, kExistingProfile);
    } else if (!std::isfinite(gold) || gold < 0.0f || gold > kMaxGold) {
        gold_ = std::isfinite(gold) ? std::clamp(gold, 0.0f, kMaxGold) : start;
        prefs_->RepairValue(key, gold, gold_, "is not a gold balance (0 to 1e15)");
    } else {
        gold_ = gold;
    }
}

void UserData::LoadIdsInUse() {
    const GoldStoreSetting* store = settings_.storeSetting.get();

    // The weapon in use must be owned and listed: else weapon 0, else the first owned one.
    const auto* skills = store ? &store->skills : nullptr;
    auto usableSkill = [&](int32_t id) {
        return id >= 0 && (!skills || size_t(id) < skills->size()) && skillsLevel_.Contains(id);
    };
    // A lost weapon record keeps the weapon the profile has in use (at its first levels).
    if (weaponsRebuilt_) {
        const int32_t inUse = prefs_->GetDataInt(PersistenceKey::CurSkillId, PlayerPrefsGame::DefaultInt);
        if ((!skills || !skills->empty()) && !skillsLevel_.Contains(0)) skillsLevel_.Set(0, SkillLvData{});
        if (inUse >= 0 && (!skills || size_t(inUse) < skills->size()) && !skillsLevel_.Contains(inUse))
            skillsLevel_.Set(inUse, SkillLvData{});
        SaveSkillsLevel();
    }
    if (skillsLevel_.empty() && (!skills || !skills->empty())) {
        // No weapon at all cannot be played: the first one, as a new player has it.
        skillsLevel_.Set(0, SkillLvData{});
        SaveSkillsLevel();
    }
    {
        const PersistenceKey key = PersistenceKey::CurSkillId;
        const int32_t v = prefs_->GetDataInt(key, PlayerPrefsGame::DefaultInt);
        int32_t sound = skillsLevel_.Contains(0) ? 0 : (skillsLevel_.empty() ? 0 : skillsLevel_.begin()->first);
        if (PlayerPrefsGame::IsEmpty(v)) {
            prefs_->RepairMissing(key, sound, kExistingProfile);
        } else if (!usableSkill(v)) {
            prefs_->RepairValue(key, v, sound, "is not an owned weapon");
        } else {
            sound = v;
        }
        curSkillId_ = sound;
    }

    // The skin in use must be owned and listed: else the default skin, which every player owns.
    const auto* skins = store ? &store->carSkins : nullptr;
    auto usableSkin = [&](int32_t id) {
        return id >= 0 && (!skins || size_t(id) < skins->size()) && carSkin_ && carSkin_->Contains(id);
    };
    {
        const PersistenceKey key = PersistenceKey::CurCarSkinId;
        const int32_t v = prefs_->GetDataInt(key, PlayerPrefsGame::DefaultInt);
        if (!PlayerPrefsGame::IsEmpty(v) && usableSkin(v)) {
            curCarSkinId_ = v;
        } else {
            const int32_t sound = settings_.userDefault.carSkinId;
            UnlockCarSkin(sound);  // owned already, or owned again
            curCarSkinId_ = sound;
            if (PlayerPrefsGame::IsEmpty(v))
                prefs_->RepairMissing(key, sound, kExistingProfile);
            else
                prefs_->RepairValue(key, v, sound, "is not an owned truck skin");
        }
    }
}

std::shared_ptr<UserData> UserData::InitUserData(PlayerPrefsGame& prefs, const ProfileSettings& settings) {
    auto user = std::make_shared<UserData>(prefs, settings);
    const UserDefaultSetting& defaults = settings.userDefault;
    user->UnlockCity(0);
    user->SwitchCity(0);
    user->SetCarId(defaults.carLvId);
    user->SetGold(float(defaults.gold));
    user->UnlockCarSkin(defaults.carSkinId);
    user->ApplyCarSkin(defaults.carSkinId);
    user->UnlockSkill(0);
    user->ApplySkill(0);
    // Last, so that a creation cut short is simply done again at the next start.
    prefs.SaveData(PersistenceKey::isNewUser, false);
    return user;
}

size_t UserData::CityCount() const {
    return settings_.citySetting ? settings_.citySetting->cities.size() : 0;
}

void UserData::SetGold(float value) {
    gold_ = value;
    prefs_->SaveData(PersistenceKey::Gold, gold_);
}

void UserData::AddGold(float amount) {
    SetGold(gold_ + amount);
}

void UserData::SetCarId(int32_t value) {
    carLevelId_ = value;
    prefs_->SaveData(PersistenceKey::CarId, carLevelId_);
    OnChanged.Raise();
}

void UserData::UpgradeCar() {
    SetCarId(carLevelId_ + 1);
}

bool UserData::UnlockCarSkin(int32_t skinId) {
    if (!carSkin_) carSkin_.emplace();
    if (carSkin_->Contains(skinId)) return true;
    carSkin_->Set(skinId, TimeStampHelper::GetTimeStamp_SecondStr());
    prefs_->SaveData(PersistenceKey::UnlockCarSkins, CarSkinJson());
    OnChanged.Raise();
    return true;
}

bool UserData::ApplyCarSkin(int32_t skinId) {
    if (!carSkin_ || !carSkin_->Contains(skinId)) return false;
    prefs_->SaveData(PersistenceKey::CurCarSkinId, skinId);
    curCarSkinId_ = skinId;
    OnChanged.Raise();
    return true;
}

void UserData::UnlockSkill(int32_t skillId) {
    if (skillsLevel_.Contains(skillId)) return;
    skillsLevel_.Set(skillId, SkillLvData{});
    // Put in use here rather than through ApplySkill, so that the change is reported once.
    if (curSkillId_ <= 0) {
        prefs_->SaveData(PersistenceKey::CurSkillId, skillId);
        curSkillId_ = skillId;
    }
    SaveSkillsLevel();
    OnChanged.Raise();
}

bool UserData::ApplySkill(int32_t skillId) {
    if (!skillsLevel_.Contains(skillId)) return false;
    prefs_->SaveData(PersistenceKey::CurSkillId, skillId);
    curSkillId_ = skillId;
    OnChanged.Raise();
    return true;
}

void UserData::UpgradeSkillSize(int32_t skillId) {
    if (SkillLvData* lv = skillsLevel_.Find(skillId))
        lv->sizeLv += 1;
    else
        skillsLevel_.Set(skillId, SkillLvData{});
    SaveSkillsLevel();
    OnChanged.Raise();
}

void UserData::UpgradeSkillDuration(int32_t skillId) {
    if (SkillLvData* lv = skillsLevel_.Find(skillId))
        lv->durationLv += 1;
    else
        skillsLevel_.Set(skillId, SkillLvData{});
    SaveSkillsLevel();
    OnChanged.Raise();
}

void UserData::ResetSkill(int32_t skillId) {
    skillsLevel_.Set(skillId, SkillLvData{});
    SaveSkillsLevel();
    OnChanged.Raise();
}

void UserData::UnlockLevel(int32_t city, int32_t level) {
    // Negative indexes are as far outside the lists as indexes past their ends.
    if (city < 0 || size_t(city) >= CityCount()) {
        Debugger::LogErrorFormat("cityid:{0} is out of citySetting`s range", city);
        return;
    }
    if (level < 0 || level > LastLevel(city)) {
        Debugger::LogErrorFormat("levelid:{0} is out of levelSetting`s range", level);
        return;
    }
    if (int32_t* stored = unlockedCityLevel_.Find(city)) {
        if (*stored < level) *stored = level;
    } else {
        unlockedCityLevel_.Set(city, level);
    }
    std::string json = UnlockedCityLevelJson();
    Debugger::Log("jsonStr:" + json);
    prefs_->SaveData(PersistenceKey::UnlockedCityLevel, json);
    OnChanged.Raise();
}

// Not const, because operator[] inserts a missing entry. That entry reaches the store with the
// next UnlockLevel that saves the map.
int32_t UserData::GetCurLevel() {
    return unlockedCityLevel_[curCityId_];
}

std::vector<std::pair<int32_t, int32_t>> UserData::PassedLevels() const {
    std::vector<std::pair<int32_t, int32_t>> passed;
    for (const auto& [city, level] : unlockedCityLevel_) {
        const int32_t last = city < unlockedCity_ ? level : level - 1;
        for (int32_t l = 0; l <= last; ++l) passed.emplace_back(city, l);
    }
    return passed;
}

void UserData::UnlockCity(int32_t city) {
    if (city < 0 || size_t(city) >= CityCount())
        throw CityOutOfRangeError("cityid:" + std::to_string(city) + " is out of citySetting`s range");
    if (unlockedCity_ < city) {
        unlockedCity_ = city;
        UnlockLevel(city, 0);
        AddSeeds(settings_.citySetting->cities[size_t(unlockedCity_)].seedId);
    }
    prefs_->SaveData(PersistenceKey::UnlockedCity, unlockedCity_);
    OnChanged.Raise();
}

void UserData::SwitchCity(int32_t city) {
    // A negative index would later select no city at all: refused like a locked one.
    if (unlockedCity_ < city || city < 0) {
        Debugger::LogError("未解锁城市");
        return;
    }
    curCityId_ = city;
    prefs_->SaveData(PersistenceKey::CurCityId, curCityId_);
    OnChanged.Raise();
}

void UserData::AddSeeds(int32_t seedId) {
    // operator[] starts a missing kind at 0, so the first seed gives 1.
    boughtSeeds_[seedId] += 1;
    SaveBoughtSeeds();
}

// With 5 held it returns 5 and leaves 1, so the next pickup returns 1. A kind with no entry also
// returns 1, and gains an entry.
int32_t UserData::PickupSeeds(int32_t seedId) {
    int32_t held = 1;
    if (int32_t* stored = boughtSeeds_.Find(seedId)) held = *stored;
    boughtSeeds_.Set(seedId, 1);
    SaveBoughtSeeds();
    return held;
}

std::string UserData::UnlockedCityLevelJson() const {
    return MapJson(unlockedCityLevel_, [](int32_t v) { return Json(v); });
}

// The two key names must match those ReadSkillValue looks for; otherwise the next load rejects the
// whole record.
std::string UserData::SkillsLevelJson() const {
    return MapJson(skillsLevel_, [](const SkillLvData& v) {
        Json j = Json::object();
        j["sizeLv"] = v.sizeLv;
        j["durationLv"] = v.durationLv;
        return j;
    });
}

std::string UserData::BoughtSeedsJson() const {
    return MapJson(boughtSeeds_, [](int32_t v) { return Json(v); });
}

std::string UserData::CarSkinJson() const {
    // Keeps "no map yet" distinct from an empty map, which would be written as {}. ReadMapRecord
    // turns this null back into no map.
    if (!carSkin_) return "null";
    return MapJson(*carSkin_, [](const std::string& v) { return Json(v); });
}

void UserData::SaveSkillsLevel() {
    prefs_->SaveData(PersistenceKey::SkillsLevel, SkillsLevelJson());
}

void UserData::SaveBoughtSeeds() {
    std::string json = BoughtSeedsJson();
    Debugger::Log("jsonStr:" + json);
    prefs_->SaveData(PersistenceKey::BoughtSeeds, json);
}

}  // namespace pellorin
