#pragma once
// Holds the one loaded instance of each of the player's records; everyone shares it. Records are
// loaded from the preferences store on first use (or when a refresh is asked for).
#include <memory>

#include "game/data/AlbumData.h"
#include "game/data/CheckInData.h"
#include "game/data/FarmData.h"
#include "game/data/LevelStarsData.h"
#include "game/data/OfflineData.h"
#include "game/data/TutorialData.h"
#include "game/data/UserData.h"

namespace pellorin {

class PersistentDataMgr {
  public:
    // Records are loaded from and saved to `prefs`, which outlives them.
    PersistentDataMgr(PlayerPrefsGame& prefs, ProfileSettings settings)
        : prefs_(&prefs), settings_(std::move(settings)) {}

    std::shared_ptr<UserData> user;
    std::shared_ptr<FarmData> farm;
    std::shared_ptr<CheckInData> checkIn;
    std::shared_ptr<OfflineData> offline;
    std::shared_ptr<TutorialData> tutorial;
    std::shared_ptr<LevelStarsData> levelStars;
    std::shared_ptr<AlbumData> album;

    // The cached record; loaded (the record's GetLocalData) when none is cached yet or refresh is true.
    std::shared_ptr<UserData> GetUserData(bool refresh);
    std::shared_ptr<FarmData> GetFarmData(bool refresh);
    std::shared_ptr<CheckInData> GetCheckInData(bool refresh);
    std::shared_ptr<OfflineData> GetOfflineData(bool refresh);
    // The tutorial record is read once per run: a reset from the settings shows from the next start.
    std::shared_ptr<TutorialData> GetTutorialData(bool refresh = false);
    // The best stars per level.
    std::shared_ptr<LevelStarsData> GetLevelStarsData(bool refresh = false);
    // The album: what was met and delivered, and the rewards paid.
    std::shared_ptr<AlbumData> GetAlbumData(bool refresh = false);

    const ProfileSettings& Settings() const { return settings_; }
    PlayerPrefsGame& Prefs() const { return *prefs_; }

  private:
    PlayerPrefsGame* prefs_;
    ProfileSettings settings_;
};

}  // namespace pellorin
