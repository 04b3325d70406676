#pragma once
// The daily check-in: one prize per local calendar day, in the order of the check-in list, until its
// Times check-ins are used up. A missed day skips no prize and the list never starts over. The rules
// read the check-in record and the list and grant through the prize's reward operator; "now" is the
// wall clock of TimeStampHelper, so tests and `clock +S` can move it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/data/CheckInData.h"
#include "game/data/TimeStampHelper.h"
#include "game/economy/RewardOperator.h"
#include "game/settings/PrizeSettings.h"

namespace engine {
class World;
}

namespace pellorin {

class CheckInRules {
  public:
    // Where the rules read and grant: the check-in record, the check-in list and the player's profile.
    struct Sources {
        std::function<CheckInData&()> record;
        std::function<const CheckInSetting&()> setting;
        // The store the count of check-ins is read from.
        PlayerPrefsGame* prefs = nullptr;
        RewardTarget target;
    };

    // What the calendar says about a check-in now.
    enum class Verdict {
        Due,         // a check-in can be made now
        DoneToday,   // the last one was made today (or on a later date, the clock having gone back)
        UsedUp,      // every check-in of the list has been made
        BadCount,    // the stored count is negative: a damaged record, nothing is granted
    };

    explicit CheckInRules(Sources sources);

    // The world's rules, made on first use from the game's services (the record the data manager
    // holds, the game settings' check-in list, the world's profile and farm). Throws std::logic_error
    // when the game has not been created in `world`.
    static CheckInRules& Of(engine::World& world);

    // The decision on its own: `lastCheckIn` is the record's second time stamp text (empty: none made
    // yet), `count` the check-ins made, `times` the list's Times. The count is looked at first, so a
    // used-up or empty list is never due. A stamp that is not a readable time counts as no check-in
    // made: the player gets the next prize rather than a game that stops checking in. Calendar dates
    // (local year, month and day together) are compared, not 24-hour spans.
    static Verdict Judge(const std::string& lastCheckIn, int32_t count, int32_t times, const DateTime& now);
    // Whether `lastCheckIn` is a time stamp the calendar can read (empty is no stamp, not a bad one).
    static bool IsReadableStamp(const std::string& lastCheckIn);

    // Check-ins made, as stored under CheckInTimes; a store without the key gets 0 written first.
    int32_t GetCheckInTimes() const;
    // Whether a check-in can be made now.
    bool HasCheckInReward() const;
    // Grants prize `prizeId` and records the check-in (last check-in := now, count + 1), but only when
    // a check-in is due and `prizeId` is the next prize; otherwise logs why and changes nothing, so a
    // second tap or a stale tile can neither pay twice nor skip a prize. True when granted.
    bool CheckInReward(int32_t prizeId);
    // The prize due next (the record's count).
    bool CheckInReward();
    // Why prize `prizeId` cannot be collected now; empty when it can.
    std::string RefusalOf(int32_t prizeId) const;

  private:
    Verdict VerdictNow() const;

    Sources sources_;
    // A bad stamp is reported once, not on every look at the calendar.
    mutable std::string reportedStamp_;
};

}  // namespace pellorin
