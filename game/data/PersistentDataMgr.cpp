/*
 * Loads each record on first request and then hands out the same shared instance. A refresh loads
 * a new object and replaces the cached pointer; whoever still holds the old one keeps a separate
 * copy that later changes do not reach.
 */
#include "game/data/PersistentDataMgr.h"

namespace pellorin {

std::shared_ptr<UserData> PersistentDataMgr::GetUserData(bool refresh) {
    if (!user || refresh) user = UserData::GetLocalData(*prefs_, settings_);
    return user;
}

std::shared_ptr<FarmData> PersistentDataMgr::GetFarmData(bool refresh) {
    if (!farm || refresh) farm = FarmData::GetLocalData(*prefs_);
    return farm;
}

std::shared_ptr<CheckInData> PersistentDataMgr::GetCheckInData(bool refresh) {
    if (!checkIn || refresh) checkIn = CheckInData::GetLocalData(*prefs_);
    return checkIn;
}

std::shared_ptr<OfflineData> PersistentDataMgr::GetOfflineData(bool refresh) {
    if (!offline || refresh) offline = OfflineData::GetLocalData(*prefs_);
    return offline;
}

std::shared_ptr<TutorialData> PersistentDataMgr::GetTutorialData(bool refresh) {
    if (!tutorial || refresh) tutorial = TutorialData::GetLocalData(*prefs_, [this] { return GetUserData(false).get(); });
    return tutorial;
}

std::shared_ptr<LevelStarsData> PersistentDataMgr::GetLevelStarsData(bool refresh) {
    // The callback fetches the cached user record, loading it if needed, and only runs if no star
    // text is stored. It captures `this`, so the manager must outlive the call.
    if (!levelStars || refresh) levelStars = LevelStarsData::GetLocalData(*prefs_, [this] { return GetUserData(false).get(); });
    return levelStars;
}

std::shared_ptr<AlbumData> PersistentDataMgr::GetAlbumData(bool refresh) {
    if (!album || refresh) album = AlbumData::GetLocalData(*prefs_);
    return album;
}

}  // namespace pellorin
