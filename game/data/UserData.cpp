#include "game/data/UserData.h"

#include "game/data/RecordJson.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/TimeStampHelper.h"
#include "game/data/Debuger.h"

namespace pellorin {

namespace {

using Json = nlohmann::ordered_json;

using record_json::ParseIdKey;
using record_json::ReadInt32;

// Parses a stored map record. A text that is not valid JSON, not an object, or holds a key or value of
// the wrong shape is kept aside (PlayerPrefsGame::KeepDamagedRecord) and gives nothing; JSON null
// gives nothing too, without complaint.
template <class V, class ReadValue>
std::optional<OrderedIntMap<V>> ReadMapRecord(PersistenceKey key, const std::string& text,
                                              ReadValue readValue) {
    auto json = PlayerPrefsGame::ParseRecord(key, text, false);
    if (!json || json->is_null()) return std::nullopt;
    if (!json->is_object()) {
        PlayerPrefsGame::KeepDamagedRecord(
            key, text, std::string("a JSON object was expected, found ") + json->type_name());
        return std::nullopt;
    }
    OrderedIntMap<V> map;
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto id = ParseIdKey(it.key());
        if (!id) {
            PlayerPrefsGame::KeepDamagedRecord(key, text, "key \"" + it.key() + "\" is not an integer id");
            return std::nullopt;
        }
        std::optional<V> value = readValue(it.value());
        if (!value) {
            PlayerPrefsGame::KeepDamagedRecord(key, text,
                                               "the value of \"" + it.key() + "\" has the wrong shape");
            return std::nullopt;
        }
        map.Set(*id, std::move(*value));
    }
    return map;
}

std::optional<int32_t> ReadIntValue(const Json& v) {
    return ReadInt32(v);
}

std::optional<std::string> ReadStringValue(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

std::optional<SkillLvData> ReadSkillValue(const Json& v) {
    if (!v.is_object() || !v.contains("sizeLv") || !v.contains("durationLv")) return std::nullopt;
    auto size = ReadInt32(v["sizeLv"]);
    auto duration = ReadInt32(v["durationLv"]);
    if (!size || !duration) return std::nullopt;
    return SkillLvData{*size, *duration};
}

template <class V, class ToJson>
std::string MapJson(const OrderedIntMap<V>& map, ToJson toJson) {
    Json json = Json::object();
    for (const auto& [id, value] : map) json[std::to_string(id)] = toJson(value);
    return json.dump();
}

// A key that should be there (written at creation) is missing although the profile exists.
void LogMissingRecord(PersistenceKey key) {
    Debuger::LogWarning("stored record " + PlayerPrefsGame::KeyText(key) +
                        " is missing from an existing profile; it starts empty");
}

}  // namespace

UserData::UserData(ProfileSettings settings) : settings_(std::move(settings)) {}

std::shared_ptr<UserData> UserData::GetLocalData(const ProfileSettings& settings) {
    if (PlayerPrefsGame::GetDataBoolen(PersistenceKey::isNewUser).IsEmpty()) return InitUserData(settings);

    auto user = std::make_shared<UserData>(settings);
    const int32_t defInt = PlayerPrefsGame::DefaultInt;
    user->unlockedCity_ = PlayerPrefsGame::GetDataInt(PersistenceKey::UnlockedCity, defInt);
    user->curCityId_ = PlayerPrefsGame::GetDataInt(PersistenceKey::CurCityId, defInt);
    user->carLevelId_ = PlayerPrefsGame::GetDataInt(PersistenceKey::CarId, defInt);
    user->gold_ = PlayerPrefsGame::GetDataFloat(PersistenceKey::Gold, PlayerPrefsGame::DefaultFloat);
    user->curCarSkinId_ = PlayerPrefsGame::GetDataInt(PersistenceKey::CurCarSkinId, defInt);
    user->curSkillId_ = PlayerPrefsGame::GetDataInt(PersistenceKey::CurSkillId, defInt);

    const std::string defStr = PlayerPrefsGame::DefaultStr;

    std::string seeds = PlayerPrefsGame::GetDataStr(PersistenceKey::BoughtSeeds, defStr);
    if (PlayerPrefsGame::IsEmpty(seeds)) {
        LogMissingRecord(PersistenceKey::BoughtSeeds);
    } else if (auto map = ReadMapRecord<int32_t>(PersistenceKey::BoughtSeeds, seeds, ReadIntValue)) {
        user->boughtSeeds_ = std::move(*map);
    }

    std::string skins = PlayerPrefsGame::GetDataStr(PersistenceKey::UnlockCarSkins, defStr);
    if (PlayerPrefsGame::IsEmpty(skins)) {
        LogMissingRecord(PersistenceKey::UnlockCarSkins);
    } else {
        user->carSkin_ = ReadMapRecord<std::string>(PersistenceKey::UnlockCarSkins, skins, ReadStringValue);
    }

    std::string levels = PlayerPrefsGame::GetDataStr(PersistenceKey::UnlockedCityLevel, defStr);
    if (!PlayerPrefsGame::IsEmpty(levels)) {
        if (auto map = ReadMapRecord<int32_t>(PersistenceKey::UnlockedCityLevel, levels, ReadIntValue))
            user->unlockedCityLevel_ = std::move(*map);
    }

    std::string skills = PlayerPrefsGame::GetDataStr(PersistenceKey::SkillsLevel, defStr);
    if (!PlayerPrefsGame::IsEmpty(skills)) {
        if (auto map = ReadMapRecord<SkillLvData>(PersistenceKey::SkillsLevel, skills, ReadSkillValue))
            user->skillsLevel_ = std::move(*map);
    }
    return user;
}

std::shared_ptr<UserData> UserData::InitUserData(const ProfileSettings& settings) {
    auto user = std::make_shared<UserData>(settings);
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
    PlayerPrefsGame::SaveData(PersistenceKey::isNewUser, false);
    return user;
}

size_t UserData::CityCount() const {
    return settings_.citySetting ? settings_.citySetting->citys.size() : 0;
}

void UserData::SetGold(float value) {
    gold_ = value;
    PlayerPrefsGame::SaveData(PersistenceKey::Gold, gold_);
}

void UserData::AddGold(float amount) {
    SetGold(gold_ + amount);
}

void UserData::SetCarId(int32_t value) {
    carLevelId_ = value;
    PlayerPrefsGame::SaveData(PersistenceKey::CarId, carLevelId_);
}

void UserData::UpgradeCar() {
    SetCarId(carLevelId_ + 1);
}

bool UserData::UnlockCarSkin(int32_t skinId) {
    if (!carSkin_) carSkin_.emplace();
    if (carSkin_->Contains(skinId)) return true;
    carSkin_->Set(skinId, TimeStampHelper::GetTimeStamp_SecondStr());
    PlayerPrefsGame::SaveData(PersistenceKey::UnlockCarSkins, CarSkinJson());
    return true;
}

bool UserData::ApplyCarSkin(int32_t skinId) {
    if (!carSkin_ || !carSkin_->Contains(skinId)) return false;
    PlayerPrefsGame::SaveData(PersistenceKey::CurCarSkinId, skinId);
    curCarSkinId_ = skinId;
    return true;
}

void UserData::UnlockSkill(int32_t skillId) {
    if (skillsLevel_.Contains(skillId)) return;
    skillsLevel_.Set(skillId, SkillLvData{});
    if (curSkillId_ <= 0) ApplySkill(skillId);
    SaveSkillsLevel();
}

bool UserData::ApplySkill(int32_t skillId) {
    if (!skillsLevel_.Contains(skillId)) return false;
    PlayerPrefsGame::SaveData(PersistenceKey::CurSkillId, skillId);
    curSkillId_ = skillId;
    return true;
}

void UserData::UpgradeSkillSize(int32_t skillId) {
    if (SkillLvData* lv = skillsLevel_.Find(skillId))
        lv->sizeLv += 1;
    else
        skillsLevel_.Set(skillId, SkillLvData{});
    SaveSkillsLevel();
}

void UserData::UpgradeSkillDuration(int32_t skillId) {
    if (SkillLvData* lv = skillsLevel_.Find(skillId))
        lv->durationLv += 1;
    else
        skillsLevel_.Set(skillId, SkillLvData{});
    SaveSkillsLevel();
}

void UserData::ResetSKill(int32_t skillId) {
    skillsLevel_.Set(skillId, SkillLvData{});
    SaveSkillsLevel();
}

void UserData::UnlockLevel(int32_t city, int32_t level) {
    // Negative indexes are as far outside the lists as indexes past their ends.
    if (city < 0 || size_t(city) >= CityCount()) {
        Debuger::LogErrorFormat("cityid:{0} is out of citySetting`s range", city);
        return;
    }
    const auto& levelSetting = settings_.citySetting->citys[size_t(city)].levelSetting;
    size_t levelCount = levelSetting ? levelSetting->levels.size() : 0;
    if (level < 0 || size_t(level) >= levelCount) {
        Debuger::LogErrorFormat("levelid:{0} is out of levelSetting`s range", level);
        return;
    }
    if (int32_t* stored = unlockedCityLevel_.Find(city)) {
        if (*stored < level) *stored = level;
    } else {
        unlockedCityLevel_.Set(city, level);
    }
    std::string json = UnlockedCityLevelJson();
    Debuger::Log("jsonStr:" + json);
    PlayerPrefsGame::SaveData(PersistenceKey::UnlockedCityLevel, json);
}

int32_t UserData::GetCurLevel() {
    return unlockedCityLevel_[curCityId_];
}

void UserData::UnlockCity(int32_t city) {
    if (city < 0 || size_t(city) >= CityCount())
        throw CityOutOfRangeError("cityid:" + std::to_string(city) + " is out of citySetting`s range");
    if (unlockedCity_ < city) {
        unlockedCity_ = city;
        UnlockLevel(city, 0);
        AddSeeds(settings_.citySetting->citys[size_t(unlockedCity_)].seedId);
    }
    PlayerPrefsGame::SaveData(PersistenceKey::UnlockedCity, unlockedCity_);
}

void UserData::SwitchCity(int32_t city) {
    // A negative index would later select no city at all: refused like a locked one.
    if (unlockedCity_ < city || city < 0) {
        Debuger::LogError("未解锁城市");
        return;
    }
    curCityId_ = city;
    PlayerPrefsGame::SaveData(PersistenceKey::CurCityId, curCityId_);
}

void UserData::AddSeeds(int32_t seedId) {
    boughtSeeds_[seedId] += 1;
    SaveBoughtSeeds();
}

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
    if (!carSkin_) return "null";
    return MapJson(*carSkin_, [](const std::string& v) { return Json(v); });
}

void UserData::SaveSkillsLevel() {
    PlayerPrefsGame::SaveData(PersistenceKey::SkillsLevel, SkillsLevelJson());
}

void UserData::SaveBoughtSeeds() {
    std::string json = BoughtSeedsJson();
    Debuger::Log("jsonStr:" + json);
    PlayerPrefsGame::SaveData(PersistenceKey::BoughtSeeds, json);
}

}  // namespace pellorin
