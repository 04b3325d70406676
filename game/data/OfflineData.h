#pragma once
// The seed-based offline account: when its income was last booked (milliseconds), the seeds invested
// per seed id and the income accrued and not yet collected.
#include <cstdint>
#include <memory>
#include <string>

#include "game/data/OrderedMap.h"

namespace pellorin {

class PlayerPrefsGame;

class OfflineData {
  public:
    // Saves go to `prefs`, which outlives the record.
    explicit OfflineData(PlayerPrefsGame& prefs) : prefs_(&prefs) {}

    // Loads the record, or creates and stores a new one when the marker isNewOffline is absent. A
    // record whose marker exists without its data (a first start cut short) reads a missing or
    // unreadable time stamp as now and a missing or negative income as 0. A seed map that cannot be
    // read is kept aside under RevenueSeeds_Damaged; entries that cannot be valid are dropped.
    static std::shared_ptr<OfflineData> GetLocalData(PlayerPrefsGame& prefs);
    // A new record: now, income 0, seeds {0 → 0}; every field saved.
    static std::shared_ptr<OfflineData> InitData(PlayerPrefsGame& prefs);

    const std::string& offlineTimestamp() const { return offlineTimestamp_; }
    // Seed id → seeds invested.
    const OrderedIntMap<int32_t>& revenueSeeds() const { return revenueSeeds_; }
    int32_t income() const { return income_; }

    void SetOfflineTime(const std::string& timeStamp);
    void SetIncome(int32_t income);
    // The seed id's entry += count (an absent entry becomes count); saturates instead of wrapping.
    void AddRevenueSeeds(int32_t seedId, int32_t count);

    // The stored JSON text: {"0":3}
    std::string RevenueSeedsJson() const;

  private:
    void SaveRevenueSeeds() const;

    PlayerPrefsGame* prefs_;

    std::string offlineTimestamp_;
    OrderedIntMap<int32_t> revenueSeeds_;
    int32_t income_ = 0;
};

}  // namespace pellorin
