#pragma once
// The seed account: every passed level invests the seeds the player carried in that city, and each
// seed earns gold per minute away, scaled by its city's offline multiplier. The income only accrues
// (at every start, for the time since the last one); nothing in the game collects it yet.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/data/OfflineData.h"
#include "game/settings/CitySetting.h"

namespace pellorin {

class GoldStore;
class UserData;

class OfflineRevenueManager {
  public:
    using ProfileSource = std::function<UserData&()>;

    // Longest time counted between two bookkeepings: a clock moved on by years pays a month at most.
    static constexpr int64_t kMaxElapsedMillis = 30LL * 24 * 3600 * 1000;

    OfflineRevenueManager(std::shared_ptr<OfflineData> data, std::shared_ptr<const CitySetting> citySetting,
                          ProfileSource profile);

    std::shared_ptr<OfflineData> data;

    // The bookkeeping time := now (milliseconds), unless it is already later (a clock moved back).
    void RecordTime();
    // income += whole minutes since the last bookkeeping × the total multiplier, then RecordTime. The
    // time is never counted above kMaxElapsedMillis; a clock behind the bookkeeping time counts
    // nothing and changes nothing. The income saturates.
    void UpdateIncome();
    // Credits the accrued income to the profile through the gold store and sets it to 0.
    void PickUpRevenue(GoldStore& store);
    // The seed id's account += count (a passed level's seeds).
    void AddOfflineSeeds(int32_t seedId, int32_t count);
    // Σ over the cities of CalcCityMultiplier, in city order.
    float CalcTotalMultiplier() const;
    // The city's seeds × (its offlineMultiplier + 1); 0 for an index outside the city list.
    float CalcCityMultiplier(int32_t cityId) const;
    // The account of the city's seed id; 0 when it has no entry (or the index is outside the list).
    int32_t GetCitySeeds(int32_t cityId) const;

  private:
    std::shared_ptr<const CitySetting> citySetting_;
    ProfileSource profile_;
};

}  // namespace pellorin
