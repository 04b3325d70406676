#pragma once
// A farm on a real store in a temporary folder, in a bare world on the manual clock, with three small
// animal kinds written in code, and the wall clock frozen so that time stamps are exact.
#include <cfloat>
#include <memory>

#include "engine/core/World.h"
#include "game/data/FarmData.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GoldStore.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace economy_test {

// 0 "hen": 40 gold, each unit 1.5 × the one before, 10 gold every 100 s whatever the count, stages at
//   5 and 10, at most 10, unlocked from the start.
// 1 "goose": 100 gold flat, 5 gold × 1.1^(n − 1) every 10 s, unlocked at level 3.
// 2 "wild": a payout curve gone wild: income 1e30 × (1e10 + 1)^(n − 1) every second.
inline std::shared_ptr<pellorin::GoldStoreSetting> FarmStore() {
    auto s = std::make_shared<pellorin::GoldStoreSetting>();
    auto animal = [&](int id, const char* name, int price, float priceMul, float income, float incomeMul,
                      float cycle, int unlock, int countMax) {
        pellorin::FarmAnimal a;
        a.id = id;
        a.name = name;
        a.price = price;
        a.priceMultiple = priceMul;
        a.priceCurve = engine::AnimationCurve::Constant(1.0f);
        a.income = income;
        a.incomeMultiple = incomeMul;
        a.incomeCurve = engine::AnimationCurve::Constant(1.0f);
        a.incomeCycle = cycle;
        a.UnlockLevel = unlock;
        a.countMax = countMax;
        a.num_stage1 = 0;
        a.num_stage2 = 5;
        a.num_stage3 = 10;
        const std::string n = name;
        a.img_Unlock = n + "_locked";
        a.img_stage1 = n + "_1";
        a.img_stage2 = n + "_2";
        a.img_stage3 = n + "_3";
        s->farmAnimal.push_back(a);
    };
    animal(0, "hen", 40, 0.5f, 10.0f, 0.0f, 100.0f, 0, 10);
    animal(1, "goose", 100, 0.0f, 5.0f, 0.1f, 10.0f, 3, 20);
    animal(2, "wild", 1, 0.0f, 1e30f, 1e10f, 1.0f, 0, 100);
    return s;
}

class FarmFixture : public profile_test::StoreFixture {
  public:
    static constexpr int32_t kLimitMax = 3600;
    static constexpr int32_t kLimitMin = 60;

    FarmFixture() : goldStore(FarmStore()) {
        user = pellorin::UserData::GetLocalData(prefs, profile_test::Settings());
        farmData = pellorin::FarmData::GetLocalData(prefs);
        farm = std::make_unique<pellorin::GameFarm>(world, goldStore, pellorin::FarmSetting{kLimitMax, kLimitMin, {}},
                                                    farmData, [this]() -> pellorin::UserData& { return *user; });
    }
    ~FarmFixture() { farm.reset(); }

    static int64_t Now() { return pellorin::ScriptUtils::GetTimeStamp_Second(); }
    // `count` animals of a kind whose last payout was `away` seconds ago, without buying them.
    void Own(int32_t id, int32_t count, int64_t away) {
        farmData->RecordAnimal(id, count);
        farmData->RecordAnimalIncomeTime(id, std::to_string(Now() - away));
    }
    int64_t StampOf(int32_t id) { return std::stoll(farmData->Find(id)->lastTimeStamp); }
    // Real frames of the manual clock (1/60 s each).
    void Seconds(float s) { world.StepFrames(int(s * 60.0f + 0.5f)); }

    engine::World world;
    pellorin::GoldStore goldStore;
    std::shared_ptr<pellorin::UserData> user;
    std::shared_ptr<pellorin::FarmData> farmData;
    std::unique_ptr<pellorin::GameFarm> farm;
};

}  // namespace economy_test
