#pragma once
// The daily check-in record: when it was created, when the last check-in was made (second time stamps)
// and how many check-ins were made.
#include <cstdint>
#include <memory>
#include <string>

namespace pellorin {

class PlayerPrefsGame;

class CheckInData {
  public:
    // Saves go to `prefs`, which outlives the record.
    explicit CheckInData(PlayerPrefsGame& prefs) : prefs_(&prefs) {}
    // The game state this record saves to (for a SaveScope around an action).
    PlayerPrefsGame& Prefs() const { return *prefs_; }

    // Loads the record, or creates a new one when the marker isNewCheckIn is absent.
    static std::shared_ptr<CheckInData> GetLocalData(PlayerPrefsGame& prefs);
    // Marker first, then FirstCheckIn := now, LastCheckIn := "", CheckInTimes := 0; all saved.
    static std::shared_ptr<CheckInData> InitCheckInData(PlayerPrefsGame& prefs);

    std::string FirstCheckIn;
    // Empty text while no check-in has been made.
    std::string LastCheckIn;
    int32_t CheckInTimes = 0;

    // LastCheckIn := now, CheckInTimes += 1; both saved.
    void CheckIn();

  private:
    PlayerPrefsGame* prefs_;
};

}  // namespace pellorin
