/*
 * Loads, repairs, creates and advances the daily check-in record kept in the preferences store.
 * Loading looks at the marker first: when it is absent and RepairMarker returns false, a new
 * record is written; otherwise the three stored values are read in turn and unusable ones
 * replaced. The order of the reads matters, because a missing count is worked out from the two
 * time stamps settled just before it. A check-in then changes the object and the store together.
 */
#include "game/data/CheckInData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/TimeStampHelper.h"

namespace pellorin {

std::shared_ptr<CheckInData> CheckInData::GetLocalData(PlayerPrefsGame& prefs) {
    if (prefs.GetDataBoolean(PersistenceKey::isNewCheckIn).IsEmpty() &&
        !prefs.RepairMarker(PersistenceKey::isNewCheckIn,
                            {PersistenceKey::FirstCheckIn, PersistenceKey::LastCheckIn, PersistenceKey::CheckInTimes},
                            "a check-in record"))
        return InitCheckInData(prefs);
    auto data = std::make_shared<CheckInData>(prefs);
    const std::string where = "an existing check-in record";
    // The record's start: a time stamp; a missing or unreadable one starts the record now.
    data->FirstCheckIn = prefs.GetDataStr(PersistenceKey::FirstCheckIn, PlayerPrefsGame::DefaultStr);
    if (!record_json::IsTimeStampText(data->FirstCheckIn)) {
        // The old text is copied before it is overwritten, since the repair needs both the bad
        // value and its replacement.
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
    const int32_t times = prefs.GetDataInt(PersistenceKey::CheckInTimes, PlayerPrefsGame::DefaultInt);
    data->CheckInTimes = times;
    if (PlayerPrefsGame::IsEmpty(times)) {
        // One check-in a day at most: the days from the record's start to the last check-in are the
        // most there can have been, so no prize of the list is handed out twice.
        data->CheckInTimes = 0;
        auto onCalendar = [](const std::string& stamp) {
            return std::llabs(std::stoll(stamp)) <= 253402300799LL;  // up to the end of the year 9999
        };
        // A stamp beyond the calendar range is not converted to a day number. A last check-in does
        // exist, so the count is at least 1, and that is what is taken.
        if (!data->LastCheckIn.empty() && !(onCalendar(data->LastCheckIn) && onCalendar(data->FirstCheckIn))) {
            data->CheckInTimes = 1;
        } else if (!data->LastCheckIn.empty()) {
            // Both ends count: a start on day 100 and a last check-in on day 104 give 104 - 100 +
            // 1 = 5, and the same day gives 1.
            const int64_t days = TimeStampHelper::SecondTimeStampToDateTime(data->LastCheckIn).DayNumber() -
                                 TimeStampHelper::SecondTimeStampToDateTime(data->FirstCheckIn).DayNumber() + 1;
            // A start repaired to now can lie after the last check-in: 100 - 104 + 1 = -3, which
            // is raised to 1.
            data->CheckInTimes = int32_t(std::clamp<int64_t>(days, 1, INT32_MAX));
        }
        prefs.RepairMissing(PersistenceKey::CheckInTimes, data->CheckInTimes,
                            where + " (rebuilt from its first and last check-in)");
    } else if (times < 0) {
        // Unlike a missing count, a negative one is not rebuilt from the dates; it starts again at
        // 0.
        data->CheckInTimes = 0;
        prefs.RepairValue(PersistenceKey::CheckInTimes, times, 0, "is negative");
    }
    return data;
}

std::shared_ptr<CheckInData> CheckInData::InitCheckInData(PlayerPrefsGame& prefs) {
    // If the start is cut short after this save, the next load finds the marker and fills in the
    // missing values as repairs.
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

// Nothing here tests whether a check-in was already made today: each call counts, so the caller
// decides whether one is due.
void CheckInData::CheckIn() {
    LastCheckIn = TimeStampHelper::GetTimeStamp_SecondStr();
    prefs_->SaveData(PersistenceKey::LastCheckIn, LastCheckIn);
    CheckInTimes += 1;
    prefs_->SaveData(PersistenceKey::CheckInTimes, CheckInTimes);
}

}  // namespace pellorin
