#pragma once
// Which guided lessons a player still has to see (a set flag: the lesson is still to come), whether a
// check-in prize was collected in the check-in lesson, and how many levels were settled so far.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/data/PersistenceKey.h"

namespace pellorin {

class PlayerPrefsGame;
class UserData;

class TutorialData {
  public:
    // Saves go to `prefs`, which outlives the record.
    explicit TutorialData(PlayerPrefsGame& prefs) : prefs_(&prefs) {}

    // Loads the record, or creates a new one when the marker isNewTutorial is absent. A flag whose
    // key is missing reads as pending; a missing PlayTimes reads as 0.
    // A PlayTimes gone from an existing record is rebuilt as the levels `profile` (when given) shows
    // passed, and stored again.
    static std::shared_ptr<TutorialData> GetLocalData(PlayerPrefsGame& prefs,
                                                      const std::function<const UserData*()>& profile = {});
    // Marker first, then every field at its new-record value, each saved.
    static std::shared_ptr<TutorialData> InitTutorialData(PlayerPrefsGame& prefs);

    bool Farm_1 = true;
    bool Farm_2 = true;
    bool Farm_3 = true;
    bool Farm_4 = true;
    bool Main_1 = true;
    bool Main_2 = true;
    bool Main_3 = true;
    bool Main_4 = true;
    bool Game_1 = true;
    bool Game_2 = true;
    bool Game_3 = true;
    bool Game_4 = true;
    bool Game_5 = true;
    bool Weapon_1 = true;
    // Inverted: true once a check-in prize was collected during the check-in lesson.
    bool ClickCheckIn = false;
    int32_t PlayTimes = 0;

    // Each sets its flag to false (done) and saves it.
    void CompleteFarm_1();
    void CompleteFarm_2();
    void CompleteFarm_3();
    void CompleteFarm_4();
    void CompleteMain_1();
    void CompleteMain_2();
    void CompleteMain_3();
    void CompleteMain_4();
    void CompleteGame_1();
    void CompleteGame_2();
    void CompleteGame_3();
    void CompleteGame_4();
    void CompleteGame_5();
    void CompleteWeapon_1();
    void CompleteClickCheckIn();
    // PlayTimes += 1, saved.
    void AddPlayTimers();

  private:
    void Done(bool& flag, PersistenceKey key);

    PlayerPrefsGame* prefs_;
};

}  // namespace pellorin
