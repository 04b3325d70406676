#include "game/data/CheckInData.h"

#include "game/data/PlayerPrefsGame.h"
#include "game/data/TimeStampHelper.h"

namespace pellorin {

std::shared_ptr<CheckInData> CheckInData::GetLocalData() {
    if (PlayerPrefsGame::GetDataBoolen(PersistenceKey::isNewCheckIn).IsEmpty()) return InitCheckInData();
    auto data = std::make_shared<CheckInData>();
    data->FirstCheckIn = PlayerPrefsGame::GetDataStr(PersistenceKey::FirstCheckIn, "");
    data->LastCheckIn = PlayerPrefsGame::GetDataStr(PersistenceKey::LastCheckIn, "");
    data->CheckInTimes = PlayerPrefsGame::GetDataInt(PersistenceKey::CheckInTimes, 0);
    return data;
}

std::shared_ptr<CheckInData> CheckInData::InitCheckInData() {
    PlayerPrefsGame::SaveData(PersistenceKey::isNewCheckIn, false);
    auto data = std::make_shared<CheckInData>();
    data->FirstCheckIn = TimeStampHelper::GetTimeStamp_SecondStr();
    PlayerPrefsGame::SaveData(PersistenceKey::FirstCheckIn, data->FirstCheckIn);
    data->LastCheckIn = "";
    PlayerPrefsGame::SaveData(PersistenceKey::LastCheckIn, data->LastCheckIn);
    data->CheckInTimes = 0;
    PlayerPrefsGame::SaveData(PersistenceKey::CheckInTimes, data->CheckInTimes);
    return data;
}

void CheckInData::CheckIn() {
    LastCheckIn = TimeStampHelper::GetTimeStamp_SecondStr();
    PlayerPrefsGame::SaveData(PersistenceKey::LastCheckIn, LastCheckIn);
    CheckInTimes += 1;
    PlayerPrefsGame::SaveData(PersistenceKey::CheckInTimes, CheckInTimes);
}

}  // namespace pellorin
