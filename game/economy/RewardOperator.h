#pragma once
// What a prize does, by its type: gold, a truck skin, hours of farm income at once, or a 15-minute farm
// boost. The operators hold no state; a prize finds its one through RewardOperatorOf(type).
#include <functional>
#include <string>

#include "game/economy/GoldStore.h"
#include "game/settings/PrizeSettings.h"
#include "engine/ui/Translation.h"

namespace engine {
class World;
}

namespace pellorin {

class GameFarm;
class GoldStore;
class UserData;

// Where a grant goes: the player's profile, the farm (only needed by the farm prizes) and the gold
// store that pays the gold prizes (without one the gold goes to the profile unannounced).
struct RewardTarget {
    std::function<UserData&()> profile;
    std::function<GameFarm&()> farm;
    std::function<GoldStore&()> store;
    // What the reports count the gold of this grant as.
    GoldSource source = GoldSource::Other;

    // Pays gold to the profile through the store when there is one.
    void CreditGold(float amount) const;

    // The world's profile, farm and store.
    static RewardTarget Of(engine::World& world, GoldSource source = GoldSource::Other);
};

class RewardOperator {
  public:
    virtual ~RewardOperator() = default;
    virtual void RewardOperate(const Prize& prize, const RewardTarget& target) const = 0;
    // One line telling what the prize grants (empty where the screen shows the prize itself).
    virtual std::string ShowReward(const Prize& prize) const = 0;
    // The same line with the amount the prize comes to for this player now (where it depends on them).
    virtual std::string ShowRewardFor(const Prize& prize, const RewardTarget& /*target*/) const {
        return ShowReward(prize);
    }
    // Whether the prize gives this player anything now: hours or a boost of a farm that earns nothing
    // give nothing.
    virtual bool GivesSomething(const Prize& /*prize*/, const RewardTarget& /*target*/) const { return true; }
};

// count gold into the profile.
class GoldRewardOperator : public RewardOperator {
  public:
    void RewardOperate(const Prize& prize, const RewardTarget& target) const override;
    std::string ShowReward(const Prize&) const override { return ""; }
};

// Unlocks the skin productId; a skin already owned keeps its first unlock time.
class CarSkinRewardOperator : public RewardOperator {
  public:
    void RewardOperate(const Prize& prize, const RewardTarget& target) const override;
    std::string ShowReward(const Prize&) const override { return ""; }
};

// count hours of the farm's current income per second, at once.
class OfflineRewardOperator : public RewardOperator {
  public:
    static constexpr const char* kFormat = N_("获得{0}小时离线收益奖励！");
    // {0} hours, {1} the gold they come to.
    static constexpr const char* kAmountFormat = N_("获得{0}小时离线收益：{1}金币！");
    // The gold the prize pays at the farm's current income.
    static float Gold(const Prize& prize, const RewardTarget& target);
    void RewardOperate(const Prize& prize, const RewardTarget& target) const override;
    std::string ShowReward(const Prize& prize) const override;
    std::string ShowRewardFor(const Prize& prize, const RewardTarget& target) const override;
    bool GivesSomething(const Prize& prize, const RewardTarget& target) const override;
};

// Farm payouts × count for 900 s of real time.
class IncomeUpRewardOperator : public RewardOperator {
  public:
    static constexpr const char* kFormat = N_("获得15分钟小鸡收益{0}倍！");
    static constexpr float kSeconds = 900.0f;
    void RewardOperate(const Prize& prize, const RewardTarget& target) const override;
    std::string ShowReward(const Prize& prize) const override;
    bool GivesSomething(const Prize& prize, const RewardTarget& target) const override;
};

// Farm cycles count times shorter for 900 s of real time.
class IncomeCycleUpRewardOperator : public RewardOperator {
  public:
    static constexpr const char* kFormat = N_("获得15分钟小鸡收益加速{0}倍！");
    static constexpr float kSeconds = 900.0f;
    void RewardOperate(const Prize& prize, const RewardTarget& target) const override;
    std::string ShowReward(const Prize& prize) const override;
    bool GivesSomething(const Prize& prize, const RewardTarget& target) const override;
};

// The shared operator of a prize type.
const RewardOperator& RewardOperatorOf(Prize::PrizeType type);

}  // namespace pellorin
