/*
 * Turns a prize into its effect on the player: RewardOperatorOf picks a stateless operator by
 * prize type, and that operator acts through the accessors of a RewardTarget. Gold and
 * offline-hours prizes end in CreditGold, the skin prize writes to the profile, and the two boosts
 * set a timed factor on the farm. Offline gold is worked out anew for display and for payment, so
 * the two can differ if the farm's income changes in between.
 */
#include "game/economy/RewardOperator.h"

#include <cmath>

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ProjectHelper.h"
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"

namespace pellorin {

namespace {
// The prize line in the shown language, with its count in place of {0}.
std::string Format(const char* format, int32_t value) {
    // Translate first: with the number already filled in, the text would no longer match the one
    // marked for translation.
    std::string s = engine::Tr(format);
    const std::string key = "{0}";
    if (size_t at = s.find(key); at != std::string::npos) s.replace(at, key.size(), std::to_string(value));
    return s;
}
}  // namespace

RewardTarget RewardTarget::Of(engine::World& world, GoldSource source) {
    // The lambdas keep only this pointer and look the services up when called, so a target must
    // not be used after its world is gone.
    engine::World* w = &world;
    return {[w]() -> UserData& { return GameServices::Of(*w, "a prize").Profile(); },
            [w]() -> GameFarm& { return GameFarm::Of(*w); },
            [w]() -> GoldStore& { return GameServices::Of(*w, "a prize").GetGoldStore(); }, source};
}

void RewardTarget::CreditGold(float amount) const {
    if (store)
        store().Credit(profile(), amount, source);
    else
        profile().AddGold(amount);
}

void GoldRewardOperator::RewardOperate(const Prize& prize, const RewardTarget& target) const {
    target.CreditGold(float(prize.count));
}

void CarSkinRewardOperator::RewardOperate(const Prize& prize, const RewardTarget& target) const {
    UserData& user = target.profile();
    PlayerPrefsGame::SaveScope save(user.Prefs());
    user.UnlockCarSkin(prize.productId);
}

float OfflineRewardOperator::Gold(const Prize& prize, const RewardTarget& target) {
    const int32_t seconds = prize.count * 3600;
    // At 1.5 gold per second a prize of 2 hours comes to 7200 × 1.5 = 10800 gold.
    return target.farm().CalcIncomePerSecond() * float(seconds);
}

void OfflineRewardOperator::RewardOperate(const Prize& prize, const RewardTarget& target) const {
    target.CreditGold(Gold(prize, target));
}

std::string OfflineRewardOperator::ShowReward(const Prize& prize) const { return Format(kFormat, prize.count); }

std::string OfflineRewardOperator::ShowRewardFor(const Prize& prize, const RewardTarget& target) const {
    std::string s = Format(kAmountFormat, prize.count);
    const std::string key = "{1}";
    // Searching for {1} lets a translation put the gold before the hours. The floor is for display
    // only; RewardOperate pays the unrounded amount.
    if (size_t at = s.find(key); at != std::string::npos)
        s.replace(at, key.size(), ProjectHelper::ShowNumber(std::floor(Gold(prize, target)), true));
    return s;
}

void IncomeUpRewardOperator::RewardOperate(const Prize& prize, const RewardTarget& target) const {
    target.farm().SetIncomeMuli(float(prize.count), kSeconds);
}

std::string IncomeUpRewardOperator::ShowReward(const Prize& prize) const { return Format(kFormat, prize.count); }

void IncomeCycleUpRewardOperator::RewardOperate(const Prize& prize, const RewardTarget& target) const {
    // The settings refuse a factor below 1; a hand-made prize of 0 would divide by zero.
    if (prize.count < 1) {
        Debugger::LogError("IncomeCycle prize with count " + std::to_string(prize.count) + " ignored");
        return;
    }
    // The division must be in float: a count of 4 gives a factor of 0.25, where integer division
    // would give 0.
    target.farm().SetCycleMuli(1.0f / float(prize.count), kSeconds);
}

std::string IncomeCycleUpRewardOperator::ShowReward(const Prize& prize) const {
    return Format(kFormat, prize.count);
}

namespace {
// The accessor is tested first because calling an empty std::function throws; a target without a
// farm counts as earning nothing.
bool FarmEarns(const RewardTarget& target) { return target.farm && target.farm().CalcIncomePerSecond() > 0.0f; }
}  // namespace

bool OfflineRewardOperator::GivesSomething(const Prize&, const RewardTarget& target) const { return FarmEarns(target); }
bool IncomeUpRewardOperator::GivesSomething(const Prize&, const RewardTarget& target) const { return FarmEarns(target); }
bool IncomeCycleUpRewardOperator::GivesSomething(const Prize&, const RewardTarget& target) const {
    return FarmEarns(target);
}

const RewardOperator& RewardOperatorOf(Prize::PrizeType type) {
    // Built on the first call and alive until the program ends, so callers may keep the returned
    // reference.
    static const GoldRewardOperator gold;
    static const CarSkinRewardOperator skin;
    static const OfflineRewardOperator offline;
    static const IncomeUpRewardOperator income;
    static const IncomeCycleUpRewardOperator cycle;
    switch (type) {
        case Prize::PrizeType::Gold: return gold;
        case Prize::PrizeType::CarSkin: return skin;
        case Prize::PrizeType::Offline: return offline;
        case Prize::PrizeType::Income: return income;
        case Prize::PrizeType::IncomeCycle: return cycle;
    }
    return gold;
}

}  // namespace pellorin
