/*
 * Loads and repairs the offline account, then writes each change back. A marker key tells an
 * existing account from a new one; the time stamp, the income and the seed map each have a key of
 * their own and are repaired separately, so damage to one leaves the others as they were. Each
 * setter stores only its own key, so changes that must be stored together need a SaveScope around
 * them.
 */
#include "game/data/OfflineData.h"

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/ScriptUtils.h"

namespace pellorin {

namespace {

using record_json::Json;

std::string KeyText(const PlayerPrefsGame& prefs, PersistenceKey key) {
    return prefs.KeyText(key);
}

}  // namespace

std::shared_ptr<OfflineData> OfflineData::GetLocalData(PlayerPrefsGame& prefs) {
    // RepairMarker is asked only when the marker is absent. If any of the three data keys exists,
    // it restores the marker and loading goes on; otherwise a lost marker would reset a stored
    // account to zero.
    if (prefs.GetDataBoolean(PersistenceKey::isNewOffline).IsEmpty() &&
        !prefs.RepairMarker(PersistenceKey::isNewOffline,
                            {PersistenceKey::OfflineTimeStamp, PersistenceKey::Income, PersistenceKey::RevenueSeeds},
                            "an offline record")) {
        // The marker goes first: a start cut short here finds the marker without the data next time,
        // which the loading below copes with.
        prefs.SaveData(PersistenceKey::isNewOffline, false);
        return InitData(prefs);
    }
    auto data = std::make_shared<OfflineData>(prefs);

    const std::string stamp =
        prefs.GetDataStr(PersistenceKey::OfflineTimeStamp, PlayerPrefsGame::DefaultStr);
    if (record_json::IsTimeStampText(stamp)) {
        data->offlineTimestamp_ = stamp;
    } else {
        // Nothing to count from: the time away starts now.
        data->offlineTimestamp_ = ScriptUtils::GetTimeStamp();
        // A missing stamp leaves nothing to keep, while an unreadable one is kept aside by
        // RepairValue before it is replaced. Both calls store the new stamp.
        if (PlayerPrefsGame::IsEmpty(stamp))
            prefs.RepairMissing(PersistenceKey::OfflineTimeStamp, data->offlineTimestamp_,
                                           "an existing offline record (the offline time counts from now)");
        else
            prefs.RepairValue(PersistenceKey::OfflineTimeStamp, stamp, data->offlineTimestamp_,
                                         "is not a time stamp (the offline time counts from now)");
    }

    const int32_t income = prefs.GetDataInt(PersistenceKey::Income, PlayerPrefsGame::DefaultInt);
    // Absence is tested before the sign, so a missing income is logged as missing and not as
    // negative.
    if (PlayerPrefsGame::IsEmpty(income)) {
        data->income_ = 0;
        prefs.RepairMissing(PersistenceKey::Income, 0, "an existing offline record");
    } else if (income < 0) {
        data->income_ = 0;
        prefs.RepairValue(PersistenceKey::Income, income, 0, "is negative");
    } else {
        data->income_ = income;
    }

    const std::string seeds = prefs.GetDataStr(PersistenceKey::RevenueSeeds, PlayerPrefsGame::DefaultStr);
    if (PlayerPrefsGame::IsEmpty(seeds)) {
        Debugger::LogError("stored record " + KeyText(prefs, PersistenceKey::RevenueSeeds) +
                          " is missing; the seed account starts as a new one");
        data->revenueSeeds_.Set(0, 0);
        data->SaveRevenueSeeds();
        return data;
    }
    auto json = prefs.ParseRecord(PersistenceKey::RevenueSeeds, seeds, true);
    // The map is still empty here, so {} is stored, without the 0 → 0 entry that a missing or new
    // map gets.
    if (!json) {
        data->SaveRevenueSeeds();
        return data;
    }
    int dropped = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto id = record_json::ParseIdKey(it.key());
        auto count = record_json::ReadInt32Loose(it.value());
        // This branch falls through to the Set below, while the next one skips it. Both look for a
        // repeated id, so the first entry read wins. A count of 0 is valid here.
        if (id && count && *count >= 0 && !record_json::ReadInt32(it.value()) && !data->revenueSeeds_.Contains(*id)) {
            // "30" or 30.0: the seeds it names, stored again as a number.
            ++dropped;
            Debugger::LogError("stored record " + KeyText(prefs, PersistenceKey::RevenueSeeds) + ": entry \"" + it.key() +
                              "\":" + it.value().dump() + " is read as " + std::to_string(*count) + " seeds");
        } else if (!id || !count || *count < 0 || data->revenueSeeds_.Contains(*id)) {
            ++dropped;
            Debugger::LogError("stored record " + KeyText(prefs, PersistenceKey::RevenueSeeds) + ": entry \"" + it.key() +
                              "\":" + it.value().dump() + " cannot be a seed count; it is dropped");
            continue;
        }
        data->revenueSeeds_.Set(*id, *count);
    }
    if (dropped > 0) {
        // Copies the original text before the save below replaces it.
        prefs.KeepRecordCopy(PersistenceKey::RevenueSeeds, seeds, dropped);
        data->SaveRevenueSeeds();
    }
    return data;
}

// Does not write the marker; GetLocalData does that before calling here.
std::shared_ptr<OfflineData> OfflineData::InitData(PlayerPrefsGame& prefs) {
    auto data = std::make_shared<OfflineData>(prefs);
    data->SetOfflineTime(ScriptUtils::GetTimeStamp());
    data->SetIncome(0);
    data->revenueSeeds_.Set(0, 0);
    data->SaveRevenueSeeds();
    return data;
}

// Stored unchecked: a text that is no time stamp is replaced by the current time at the next load.
void OfflineData::SetOfflineTime(const std::string& timeStamp) {
    offlineTimestamp_ = timeStamp;
    prefs_->SaveData(PersistenceKey::OfflineTimeStamp, offlineTimestamp_);
}

// Callers keep this at 0 or above; a negative income is stored, but the next load turns it into 0.
void OfflineData::SetIncome(int32_t income) {
    income_ = income;
    prefs_->SaveData(PersistenceKey::Income, income_);
}

void OfflineData::AddRevenueSeeds(int32_t seedId, int32_t count) {
    // An absent id is appended with 0, so the sum below starts from there.
    int32_t& entry = revenueSeeds_[seedId];
    int32_t sum = 0;
    // The builtin returns true on overflow, which needs both numbers to have the same sign, so the
    // sign of `count` picks the limit: 2147483600 + 100 gives 2147483647.
    entry = __builtin_add_overflow(entry, count, &sum) ? (count > 0 ? INT32_MAX : INT32_MIN) : sum;
    std::string json = RevenueSeedsJson();
    Debugger::Log("jsonStr:" + json);
    prefs_->SaveData(PersistenceKey::RevenueSeeds, json);
}

std::string OfflineData::RevenueSeedsJson() const {
    Json json = Json::object();
    for (const auto& [id, count] : revenueSeeds_) json[std::to_string(id)] = count;
    return json.dump();
}

void OfflineData::SaveRevenueSeeds() const {
    prefs_->SaveData(PersistenceKey::RevenueSeeds, RevenueSeedsJson());
}

}  // namespace pellorin
