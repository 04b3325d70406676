#include "game/economy/OfflineRevenueManager.h"

#include <algorithm>
#include <stdexcept>
#include <cmath>

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/ScriptUtils.h"
#include "game/data/UserData.h"
#include "game/economy/GoldStore.h"

namespace pellorin {

OfflineRevenueManager::OfflineRevenueManager(std::shared_ptr<OfflineData> offlineData,
                                             std::shared_ptr<const CitySetting> citySetting,
                                             ProfileSource profile)
    : data(std::move(offlineData)), citySetting_(std::move(citySetting)), profile_(std::move(profile)) {
    if (!data) throw std::invalid_argument("the seed account needs its offline record");
}

void OfflineRevenueManager::RecordTime() {
    // Never back: see UpdateIncome.
    const int64_t now = ScriptUtils::GetTimeStamp_Long();
    if (record_json::IsTimeStampText(data->offlineTimestamp()) && std::stoll(data->offlineTimestamp()) > now) return;
    data->SetOfflineTime(std::to_string(now));
}

void OfflineRevenueManager::UpdateIncome() {
    int64_t elapsed = 0;
    try {
        elapsed = ScriptUtils::CalcTimeStampOffeset(ScriptUtils::GetTimeStamp_Long(), data->offlineTimestamp());
    } catch (const TimeStampFormatError& e) {
        // The record's loading repairs unreadable stamps; this is what is left of a damaged one.
        Debugger::LogError(std::string("offline revenue: ") + e.what() + "; no time is counted");
    }
    // A clock behind the booked time counts nothing and leaves the time where it is: set back, the same
    // minutes would be counted again once the clock comes forward.
    if (elapsed < 0) return;
    // A clock moved back counts nothing; one moved on by years counts the cap.
    elapsed = std::clamp<int64_t>(elapsed, 0, kMaxElapsedMillis);
    const int64_t minutes = int64_t(ScriptUtils::MillisecondsToMinute(elapsed));
    const float m = CalcTotalMultiplier();
    const float gained = m * float(minutes);
    int64_t income = std::max<int64_t>(data->income(), 0);
    if (std::isfinite(gained) && gained > 0.0f)
        income += gained >= float(INT32_MAX) ? int64_t(INT32_MAX) : int64_t(gained);
    data->SetIncome(int32_t(std::min<int64_t>(income, INT32_MAX)));
    RecordTime();
}

void OfflineRevenueManager::PickUpRevenue(GoldStore& store) {
    PlayerPrefsGame::SaveScope save(profile_().Prefs());
    store.Credit(profile_(), float(data->income()), GoldSource::Offline);
    data->SetIncome(0);
}

void OfflineRevenueManager::AddOfflineSeeds(int32_t seedId, int32_t count) {
    data->AddRevenueSeeds(seedId, count);
}

float OfflineRevenueManager::CalcTotalMultiplier() const {
    if (!citySetting_) return 0.0f;
    float total = 0.0f;
    for (size_t i = 0; i < citySetting_->cities.size(); ++i) total += CalcCityMultiplier(int32_t(i));
    return total;
}

float OfflineRevenueManager::CalcCityMultiplier(int32_t cityId) const {
    if (!citySetting_ || cityId < 0 || size_t(cityId) >= citySetting_->cities.size()) return 0.0f;
    const CityData& city = citySetting_->cities[size_t(cityId)];
    // Integer product, widened so that a large account cannot wrap.
    return float(int64_t(GetCitySeeds(cityId)) * (int64_t(city.offlineMultiplier) + 1));
}

int32_t OfflineRevenueManager::GetCitySeeds(int32_t cityId) const {
    if (!citySetting_ || cityId < 0 || size_t(cityId) >= citySetting_->cities.size()) return 0;
    const int32_t* seeds = data->revenueSeeds().Find(citySetting_->cities[size_t(cityId)].seedId);
    return seeds ? *seeds : 0;
}

}  // namespace pellorin
