/*
 * Decides whether a check-in may be made now and grants its prize. VerdictNow feeds the record,
 * the list and the clock into Judge; RefusalOf adds the tests on the prize asked for, and
 * CheckInReward grants only when RefusalOf returns an empty text. The count in the record doubles
 * as the index of the next prize, so granting a prize and recording the check-in must stay paired.
 */
#include "game/economy/CheckInRules.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/ServiceRegistry.h"
#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"

namespace pellorin {

namespace {
// Seconds from the epoch to the end of the year 9999: anything beyond is no time a device shows.
constexpr double kLatestStampSeconds = 253402300799.0;
}  // namespace

CheckInRules::CheckInRules(Sources sources) : sources_(std::move(sources)) {
    if (!sources_.record || !sources_.setting || !sources_.prefs)
        throw std::invalid_argument("CheckInRules needs the check-in record, the check-in list and the store");
}

// The sources are functions that ask the services again on each call, so the rules keep no
// reference to a record or list of their own. The captured services pointer must stay valid for as
// long as the registered rules are used.
CheckInRules& CheckInRules::Of(engine::World& world) {
    engine::ServiceRegistry& registry = engine::ServiceRegistry::Of(world);
    if (CheckInRules* rules = registry.FindObject<CheckInRules>()) return *rules;
    GameServices* services = &GameServices::Of(world, "the daily check-in");
    Sources sources;
    sources.record = [services]() -> CheckInData& { return *services->GetDataMgr().GetCheckInData(false); };
    sources.setting = [services]() -> const CheckInSetting& {
        const auto& setting = services->GetGameSetting().checkInSetting;
        if (!setting) throw std::logic_error("the game settings have no check-in list");
        return *setting;
    };
    sources.prefs = &services->Prefs();
    sources.target = RewardTarget::Of(world, GoldSource::CheckIn);
    registry.SetObject<CheckInRules>(std::make_shared<CheckInRules>(std::move(sources)));
    return *registry.FindObject<CheckInRules>();
}

bool CheckInRules::IsReadableStamp(const std::string& lastCheckIn) {
    try {
        const double seconds = TimeStampHelper::ParseDouble(lastCheckIn);
        // A NaN also fails this comparison, so it is unreadable just like a value outside the
        // range.
        return std::fabs(seconds) <= kLatestStampSeconds;
    } catch (const TimeStampFormatError&) {
        return false;
    }
}

CheckInRules::Verdict CheckInRules::Judge(const std::string& lastCheckIn, int32_t count, int32_t times,
                                          const DateTime& now) {
    // A negative count would pass the next test and look due, so it is caught first. With 7 times,
    // counts 0 to 6 go on to the date test and 7 is used up; with 0 times, even count 0 is used
    // up.
    if (count < 0) return Verdict::BadCount;
    if (count >= times) return Verdict::UsedUp;
    if (lastCheckIn.empty() || !IsReadableStamp(lastCheckIn)) return Verdict::Due;
    // A check-in at 23:50 is followed by a due one at 00:10, twenty minutes later, while 00:10 and
    // 23:50 of one date give DoneToday.
    const DateTime last = TimeStampHelper::SecondTimeStampToDateTime(lastCheckIn);
    // The day number of a local date orders dates exactly as (year, month, day) does: the 31st is
    // followed by the 1st of the next month, and a clock set back before the last check-in gives
    // nothing until the calendar has passed that date again.
    return now.DayNumber() > last.DayNumber() ? Verdict::Due : Verdict::DoneToday;
}

CheckInRules::Verdict CheckInRules::VerdictNow() const {
    const CheckInData& record = sources_.record();
    const CheckInSetting& setting = sources_.setting();
    const Verdict verdict = Judge(record.LastCheckIn, record.CheckInTimes, setting.Times, DateTime::Now());
    if (verdict == Verdict::BadCount) {
        Debugger::LogError("check-in: the stored count " + std::to_string(record.CheckInTimes) +
                          " is negative; no check-in until the record is repaired");
    } else if (verdict == Verdict::Due && !record.LastCheckIn.empty() && !IsReadableStamp(record.LastCheckIn) &&
               reportedStamp_ != record.LastCheckIn) {
        // Only the latest reported stamp is remembered, so a different bad stamp is logged again.
        reportedStamp_ = record.LastCheckIn;
        Debugger::LogWarning("check-in: the last check-in \"" + record.LastCheckIn +
                            "\" is not a time stamp; counted as none, so today's prize is available");
    }
    return verdict;
}

// Reads the store rather than the record, and may write to it although the method is const.
int32_t CheckInRules::GetCheckInTimes() const {
    PlayerPrefsGame& prefs = *sources_.prefs;
    const int32_t times = prefs.GetDataInt(PersistenceKey::CheckInTimes, PlayerPrefsGame::DefaultInt);
    if (!PlayerPrefsGame::IsEmpty(times)) return times;
    prefs.SaveData(PersistenceKey::CheckInTimes, int32_t(0));
    return 0;
}

bool CheckInRules::HasCheckInReward() const {
    return VerdictNow() == Verdict::Due;
}

std::string CheckInRules::RefusalOf(int32_t prizeId) const {
    const CheckInData& record = sources_.record();
    switch (VerdictNow()) {
        case Verdict::Due: break;
        case Verdict::DoneToday: return "today's check-in has been made already";
        case Verdict::UsedUp: return "every check-in of the list has been made";
        case Verdict::BadCount: return "the stored count is damaged";
    }
    // After two check-ins the count is 2 and only prize 2 passes: prize 1 was collected before,
    // and prize 3 would skip one.
    if (prizeId != record.CheckInTimes)
        return "prize " + std::to_string(prizeId) + " is not the next one (" + std::to_string(record.CheckInTimes) +
               " check-ins made)";
    const auto& prizes = sources_.setting().prizes;
    // Times and the prize list are separate settings. With 7 times but 5 prizes, count 5 is still
    // due yet has no prize, and this test stops the index from running past the list.
    if (prizeId < 0 || size_t(prizeId) >= prizes.size())
        return "prize " + std::to_string(prizeId) + " is outside the check-in list of " +
               std::to_string(prizes.size());
    return "";
}

bool CheckInRules::CheckInReward(int32_t prizeId) {
    if (const std::string why = RefusalOf(prizeId); !why.empty()) {
        Debugger::LogWarning("check-in: prize " + std::to_string(prizeId) + " not granted: " + why);
        return false;
    }
    // The prize and the check-in that brings it are saved together.
    PlayerPrefsGame::SaveScope save(sources_.record().Prefs());
    // RefusalOf has already proved that prizeId lies inside the list.
    const Prize& prize = sources_.setting().prizes[size_t(prizeId)];
    switch (prize.type) {
        case Prize::PrizeType::Gold:
        case Prize::PrizeType::CarSkin: RewardOperatorOf(prize.type).RewardOperate(prize, sources_.target); break;
        default:
            // The settings refuse such a prize; one made in code is recorded as collected unpaid, so the
            // list still moves on.
            Debugger::LogError("check-in: prize " + std::to_string(prizeId) + " is of a kind a check-in cannot grant");
            break;
    }
    // This comes last because it moves the count that names the prize just granted; from then on
    // the same id is refused.
    sources_.record().CheckIn();
    return true;
}

bool CheckInRules::CheckInReward() {
    return CheckInReward(sources_.record().CheckInTimes);
}

}  // namespace pellorin
