#pragma once
// The daily check-in record: when it was created, when the last check-in was made (second time stamps)
// and how many check-ins were made.
#include <cstdint>
#include <memory>
#include <string>

namespace pellorin {

class CheckInData {
  public:
    // Loads the record, or creates a new one when the marker isNewCheckIn is absent.
    static std::shared_ptr<CheckInData> GetLocalData();
    // Marker first, then FirstCheckIn := now, LastCheckIn := "", CheckInTimes := 0; all saved.
    static std::shared_ptr<CheckInData> InitCheckInData();

    std::string FirstCheckIn;
    // Empty text while no check-in has been made.
    std::string LastCheckIn;
    int32_t CheckInTimes = 0;

    // LastCheckIn := now, CheckInTimes += 1; both saved.
    void CheckIn();
};

}  // namespace pellorin
