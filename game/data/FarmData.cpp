#include "game/data/FarmData.h"

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/ScriptUtils.h"

namespace pellorin {

namespace {

using record_json::Json;

// Drops one entry of the stored farm that cannot be valid, saying which and why.
void LogDroppedEntry(const PlayerPrefsGame& prefs, int& dropped, const std::string& key, const Json& value, const std::string& why) {
    ++dropped;
    Debugger::LogError("stored record " + prefs.KeyText(PersistenceKey::AnimalRecord) + ": entry \"" +
                      key + "\" " + why + "; it is dropped. Entry: " + value.dump());
}

}  // namespace

std::shared_ptr<FarmData> FarmData::GetLocalData(PlayerPrefsGame& prefs) {
    if (prefs.GetDataBoolean(PersistenceKey::isNewFarm).IsEmpty()) {
        // The marker goes first: a start cut short here finds the marker and an absent record next time.
        prefs.SaveData(PersistenceKey::isNewFarm, false);
        return InitFarmData(prefs);
    }
    auto data = std::make_shared<FarmData>(prefs);
    const std::string text = prefs.GetDataStr(PersistenceKey::AnimalRecord, PlayerPrefsGame::DefaultStr);
    if (PlayerPrefsGame::IsEmpty(text)) {
        Debugger::LogWarning("stored record " + prefs.KeyText(PersistenceKey::AnimalRecord) +
                            " is missing from an existing farm; the farm starts empty");
        return data;
    }
    auto json = prefs.ParseRecord(PersistenceKey::AnimalRecord, text, true);
    if (!json) {
        data->Save();  // the record starts again as an empty farm
        return data;
    }
    int dropped = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto id = record_json::ParseIdKey(it.key());
        if (!id || *id < 0) {
            LogDroppedEntry(prefs, dropped, it.key(), it.value(), "has no animal id for a key");
            continue;
        }
        const Json& v = it.value();
        if (!v.is_object()) {
            LogDroppedEntry(prefs, dropped, it.key(), v, "is not an object");
            continue;
        }
        std::optional<int32_t> count = v.contains("count") ? record_json::ReadInt32(v["count"]) : std::nullopt;
        if (!count || *count <= 0) {
            LogDroppedEntry(prefs, dropped, it.key(), v, "has no positive count");
            continue;
        }
        std::optional<std::string> stamp =
            v.contains("lastTimeStamp") ? record_json::ReadTimeStamp(v["lastTimeStamp"]) : std::nullopt;
        if (!stamp) {
            LogDroppedEntry(prefs, dropped, it.key(), v, "has a time stamp that is not a number");
            continue;
        }
        if (data->animalRecord_.Contains(*id)) {
            LogDroppedEntry(prefs, dropped, it.key(), v, "repeats an animal id");
            continue;
        }
        data->animalRecord_.Set(*id, RecordData{*count, *stamp});
    }
    if (dropped > 0) {
        prefs.KeepRecordCopy(PersistenceKey::AnimalRecord, text, dropped);
        data->Save();
    }
    return data;
}

std::shared_ptr<FarmData> FarmData::InitFarmData(PlayerPrefsGame& prefs) {
    auto data = std::make_shared<FarmData>(prefs);
    data->Save();
    return data;
}

void FarmData::RecordAnimal(int32_t id, int32_t count) {
    if (RecordData* r = animalRecord_.Find(id)) {
        // Saturates: a count cannot wrap into a negative one.
        int32_t sum = 0;
        r->count = __builtin_add_overflow(r->count, count, &sum) ? INT32_MAX : sum;
    } else {
        animalRecord_.Set(id, RecordData{count, ScriptUtils::GetTimeStamp_SecondStr()});
    }
    Save();
}

void FarmData::RecordAnimalIncomeTime(int32_t id) {
    RecordAnimalIncomeTime(id, ScriptUtils::GetTimeStamp_SecondStr());
}

void FarmData::RecordAnimalIncomeTime(int32_t id, const std::string& timeStamp) {
    RecordData* r = animalRecord_.Find(id);
    if (!r) return;
    r->lastTimeStamp = timeStamp;
    Save();
}

std::string FarmData::AnimalRecordJson() const {
    Json json = Json::object();
    for (const auto& [id, r] : animalRecord_) {
        Json entry = Json::object();
        entry["count"] = r.count;
        entry["lastTimeStamp"] = r.lastTimeStamp;
        json[std::to_string(id)] = std::move(entry);
    }
    return json.dump();
}

void FarmData::Save() const {
    prefs_->SaveData(PersistenceKey::AnimalRecord, AnimalRecordJson());
}

}  // namespace pellorin
