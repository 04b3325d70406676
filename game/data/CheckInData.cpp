#include "game/data/CheckInData.h"

#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/TimeStampHelper.h"

namespace pellorin {

std::shared_ptr<CheckInData> CheckInData::GetLocalData(PlayerPrefsGame& prefs) {
    if (prefs.GetDataBoolean(PersistenceKey::isNewCheckIn).IsEmpty()) return InitCheckInData(prefs);
    auto data = std::make_shared<CheckInData>(prefs);
    const std::string where = "an existing check-in record";
    // The record's start: a time stamp; a missing or unreadable one starts the record now.
    data->FirstCheckIn = prefs.GetDataStr(PersistenceKey::FirstCheckIn, PlayerPrefsGame::DefaultStr);
    if (!record_json::IsTimeStampText(data->FirstCheckIn)) {
        const std::string bad = data->FirstCheckIn;
        data->FirstCheckIn = TimeStampHelper::GetTimeStamp_SecondStr();
        if (PlayerPrefsGame::IsEmpty(bad))
            prefs.RepairMissing(PersistenceKey::FirstCheckIn, data->FirstCheckIn, where);
        else
            prefs.RepairValue(PersistenceKey::FirstCheckIn, bad, data->FirstCheckIn, "is not a time stamp");
    }
    // The last check-in: a time stamp, or empty text for none yet.
    data->LastCheckIn = prefs.GetDataStr(PersistenceKey::LastCheckIn, "");
    if (!data->LastCheckIn.empty() && !record_json::IsTimeStampText(data->LastCheckIn)) {
        const std::string bad = data->LastCheckIn;
        data->LastCheckIn = "";
        prefs.RepairValue(PersistenceKey::LastCheckIn, bad, data->LastCheckIn,
                                     "is not a time stamp (the next check-in is due)");
    }
    const int32_t times = prefs.GetDataInt(PersistenceKey::CheckInTimes, 0);
    data->CheckInTimes = times;
    if (times < 0) {
        data->CheckInTimes = 0;
        prefs.RepairValue(PersistenceKey::CheckInTimes, times, 0, "is negative");
    }
    return data;
}

std::shared_ptr<CheckInData> CheckInData::InitCheckInData(PlayerPrefsGame& prefs) {
    prefs.SaveData(PersistenceKey::isNewCheckIn, false);
    auto data = std::make_shared<CheckInData>(prefs);
    data->FirstCheckIn = TimeStampHelper::GetTimeStamp_SecondStr();
    prefs.SaveData(PersistenceKey::FirstCheckIn, data->FirstCheckIn);
    data->LastCheckIn = "";
    prefs.SaveData(PersistenceKey::LastCheckIn, data->LastCheckIn);
    data->CheckInTimes = 0;
    prefs.SaveData(PersistenceKey::CheckInTimes, data->CheckInTimes);
    return data;
}

void CheckInData::CheckIn() {
    LastCheckIn = TimeStampHelper::GetTimeStamp_SecondStr();
    prefs_->SaveData(PersistenceKey::LastCheckIn, LastCheckIn);
    CheckInTimes += 1;
    prefs_->SaveData(PersistenceKey::CheckInTimes, CheckInTimes);
}

}  // namespace pellorin
