/*
 * Keeps the farm's animals, a count and a last payout time for each animal id, and stores them as
 * one JSON object. Loading checks the marker, parses the text and takes over the entries that pass
 * every test; when something was dropped or reread, the original text is kept aside and the sound
 * rest stored again. Later changes are made in the map in memory, and each save writes the whole
 * record anew.
 */
#include "game/data/FarmData.h"

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/ScriptUtils.h"

#include <vector>

namespace pellorin {

namespace {

using record_json::Json;

// Drops one entry of the stored farm that cannot be valid, saying which and why.
void LogDroppedEntry(const PlayerPrefsGame& prefs, int& dropped, const std::string& key, const Json& value, const std::string& why) {
    // The loader's own counter: anything above zero makes it keep the original text and save the
    // record again.
    ++dropped;
    Debugger::LogError("stored record " + prefs.KeyText(PersistenceKey::AnimalRecord) + ": entry \"" +
                      key + "\" " + why + "; it is dropped. Entry: " + value.dump());
}

}  // namespace

std::shared_ptr<FarmData> FarmData::GetLocalData(PlayerPrefsGame& prefs) {
    if (prefs.GetDataBoolean(PersistenceKey::isNewFarm).IsEmpty() &&
        !prefs.RepairMarker(PersistenceKey::isNewFarm, {PersistenceKey::AnimalRecord}, "a farm")) {
        // The marker goes first: a start cut short here finds the marker and an absent record next time.
        prefs.SaveData(PersistenceKey::isNewFarm, false);
        return InitFarmData(prefs);
    }
    auto data = std::make_shared<FarmData>(prefs);
    const std::string text = prefs.GetDataStr(PersistenceKey::AnimalRecord, PlayerPrefsGame::DefaultStr);
    if (PlayerPrefsGame::IsEmpty(text)) {
        Debugger::LogWarning("stored record " + prefs.KeyText(PersistenceKey::AnimalRecord) +
                            " is missing from an existing farm; the farm starts empty");
        // Nothing is saved here; the record stays absent until the next change to the farm stores
        // it.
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
        // A missing count and an unreadable one both become nullopt, so the single test further
        // down rejects either.
        std::optional<int32_t> count = v.contains("count") ? record_json::ReadInt32Loose(v["count"]) : std::nullopt;
        // "5" or 5.0: the count it names, stored again as a number.
        if (count && !record_json::ReadInt32(v["count"])) {
            Debugger::LogError("stored record " + prefs.KeyText(PersistenceKey::AnimalRecord) + ": entry \"" +
                              it.key() + "\" holds the count " + v["count"].dump() + ", read as " +
                              std::to_string(*count));
            // Counted although the entry may stay, because the count also triggers the copy and
            // the save that stores the number in its proper form.
            ++dropped;
        }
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
        // The first entry of an id wins; a later key that parses to the same id is dropped, not
        // added to it.
        if (data->animalRecord_.Contains(*id)) {
            LogDroppedEntry(prefs, dropped, it.key(), v, "repeats an animal id");
            continue;
        }
        data->animalRecord_.Set(*id, RecordData{*count, *stamp});
    }
    if (dropped > 0) {
        // The copy is made from the text as it was read, before Save overwrites the stored record.
        prefs.KeepRecordCopy(PersistenceKey::AnimalRecord, text, dropped);
        data->Save();
    }
    return data;
}

// Writes only the empty record; the marker has to be saved by the caller beforehand, as
// GetLocalData does.
std::shared_ptr<FarmData> FarmData::InitFarmData(PlayerPrefsGame& prefs) {
    auto data = std::make_shared<FarmData>(prefs);
    data->Save();
    return data;
}

// A new id starts its payout time at now. A known id keeps its stored time, so adding animals does
// not reset the income already running.
void FarmData::RecordAnimal(int32_t id, int32_t count) {
    if (RecordData* r = animalRecord_.Find(id)) {
        // Saturates: a count cannot wrap into a negative one.
        int32_t sum = 0;
        // The builtin returns true on overflow: 2147483646 + 5 gives 2147483647.
        r->count = __builtin_add_overflow(r->count, count, &sum) ? INT32_MAX : sum;
    } else {
        animalRecord_.Set(id, RecordData{count, ScriptUtils::GetTimeStamp_SecondStr()});
    }
    Save();
}

void FarmData::RecordAnimalIncomeTime(int32_t id) {
    const RecordData* r = animalRecord_.Find(id);
    if (!r) return;
    // Never back: a clock behind the stored payout time keeps it, so those hours are not paid twice.
    const int64_t now = ScriptUtils::GetTimeStamp_Second();
    // The text is tested before std::stoll, which throws on text that is no number; an unreadable
    // stamp is simply replaced by now. With 5000 stored, a clock at 4000 changes nothing and one
    // at 6000 is saved.
    if (record_json::IsTimeStampText(r->lastTimeStamp) && std::stoll(r->lastTimeStamp) > now) return;
    RecordAnimalIncomeTime(id, std::to_string(now));
}

// Takes the given stamp as it is, even an earlier one; the guard against going back is only in the
// overload above. An unknown id is ignored and nothing is saved.
void FarmData::RecordAnimalIncomeTime(int32_t id, const std::string& timeStamp) {
    RecordData* r = animalRecord_.Find(id);
    if (!r) return;
    r->lastTimeStamp = timeStamp;
    Save();
}

// Lowers each count above its maximum and returns how many were lowered; an id for which maxOf
// gives nullopt has no limit. maxOf must not change this farm, because a reference into the record
// is held across the call.
int FarmData::ClampCounts(const std::function<std::optional<int32_t>(int32_t id)>& maxOf) {
    // Taken before the loop changes any count, since the copy kept aside has to show the record as
    // it was.
    const std::string before = AnimalRecordJson();
    std::string first;
    int repaired = 0;
    std::vector<int32_t> ids;
    for (const auto& entry : animalRecord_) ids.push_back(entry.first);
    for (int32_t id : ids) {
        RecordData& r = *animalRecord_.Find(id);
        const std::optional<int32_t> max = maxOf(id);
        if (!max || r.count <= *max) continue;
        // Only the first repair is described in full; with three repairs the text ends in "(and 2
        // more)".
        if (repaired++ == 0)
            first = "animal " + std::to_string(id) + " counts " + std::to_string(r.count) + ", above the farm's " +
                    std::to_string(*max);
        r.count = *max;
    }
    if (repaired == 0) return 0;
    if (repaired > 1) first += " (and " + std::to_string(repaired - 1) + " more)";
    prefs_->KeepDamagedRecord(PersistenceKey::AnimalRecord, before, first);
    Save();
    return repaired;
}

// Ids become text because JSON object keys are strings, e.g.
// {"3":{"count":2,"lastTimeStamp":"5000"}}. The loader turns them back with ParseIdKey.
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
