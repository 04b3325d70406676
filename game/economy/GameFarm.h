#pragma once
// The farm, the game's idle economy. Each kind of animal the player owns pays gold at the end of every
// income cycle while the game runs (a looping real-time TimerObj per kind), and once more, when the
// game comes back into focus, for the time it was away. The count owned prices the next animal, scales
// each payout and moves the kind through three growth stages. Two temporary boosts (income factor,
// cycle factor) come from prizes.
//
// One farm per world: GameServices creates it on first use (with the world's store, the farm setting
// of the city current at that moment and the data manager's farm record). Reach it with
// GameFarm::Of(world) from any layer above economy, or GameServices::Of(world).GetGameFarm().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/FarmData.h"
#include "game/economy/GoldStore.h"
#include "game/settings/CitySetting.h"
#include "game/settings/FarmSetting.h"
#include "game/settings/StoreSettings.h"

namespace engine {
class World;
}

namespace pellorin {

class TimerObj;
class UserData;

enum class AnimalStage : int32_t {
    Stage1 = 1,
    Stage2 = 2,
    Stage3 = 3,
};

// "幼年期", "成长期", "成年期": the words the farm screen announces a stage with.
const char* AnimalStageName(AnimalStage stage);

class GameFarm {
  public:
    // Observer of one kind's income timer, called every frame while the cycle runs (for its progress).
    using TimerHandler = std::function<void(TimerObj&)>;
    // The live profile (gold, unlocked levels).
    using ProfileSource = std::function<UserData&()>;

    // Longest away time ever counted, whatever the setting says: a clock moved by years cannot overflow.
    static constexpr int64_t kMaxOfflineSeconds = 30LL * 24 * 3600;

    GameFarm(engine::World& world, GoldStore& store, FarmSetting setting, std::shared_ptr<FarmData> farmData,
             ProfileSource profile);
    ~GameFarm();
    GameFarm(const GameFarm&) = delete;
    GameFarm& operator=(const GameFarm&) = delete;

    // The world's farm, created on first use; throws std::logic_error in a world without the game's
    // services or before they were given the settings.
    static GameFarm& Of(engine::World& world);
    // The world's farm if one was created; never creates one.
    static GameFarm* Find(engine::World& world);

    // Starts the income timers of every kind owned (called once at start-up).
    void StartUp();
    void ResetAllAnimalTimer();
    // Creates the kind's looping income timer, or refreshes the duration of the running one.
    void InitAnimalIncomeTimer(int32_t id);

    // One observer per kind (the farm screen's row); a new one replaces the old one.
    void RecordTimerHandler(int32_t id, TimerHandler handler);
    void RemoveTimerHandler(int32_t id);

    // The cities whose farms this one keeps: every city has its own animals (the store products its
    // farm setting lists), each unlocked by the levels of its own city; the record holds them all and
    // every farm earns, also while another city is played. Without cities (a bare farm of the tests)
    // every product is one farm's.
    void SetCities(std::shared_ptr<const CitySetting> cities);

    // ---- the animal kinds (the store's FarmAnimal products; id = index in the store's list) ----
    // The animals of the farm of the city in play, one per kind in the order of the kinds.
    const std::vector<FarmAnimal>& GetAllAnimal() const;
    // The city whose farm keeps animal id (0 without cities).
    int32_t CityOfAnimal(int32_t id) const;
    // StoreOutOfRangeError for an id outside the list.
    const FarmAnimal& GetAnimal(int32_t id) const;
    // Animals owned of the kind, 0 when none.
    int32_t GetAnimalCount(int32_t id) const;
    // The count owned is at least countMax.
    bool CountLimit(const FarmAnimal& animal) const;
    // The animal's city is unlocked and its highest unlocked level reached the animal's UnlockLevel.
    bool AnimalIsUnlock(int32_t id) const;
    bool AnimalIsUnlock(const FarmAnimal& animal) const;
    static AnimalStage StageLogic(const FarmAnimal& animal, int32_t count);
    AnimalStage GetAnimalStage(int32_t id) const;
    // img_Unlock while locked; otherwise the picture of the stage the count reaches.
    std::string ReturnAnimalImage(const FarmAnimal& animal, int32_t count) const;
    // The price of the next animal: the store's RealPrice for unit count owned + 1.
    float GetAnimalPrice(int32_t id) const;

    // Buys count animals (the screen buys one at a time): limit above countMax, otherwise the store's
    // receipt; on success the animals are recorded and the kind's timer started or refreshed.
    StoreReceipt BuyAnimal(UserData& user, int32_t id, int32_t count);

    // (incomeCurve(count / countMax) × incomeMultiple + 1)^(count − 1)
    static float CalcIncomeIncrease(const FarmAnimal& animal, int32_t count);
    // One payout of the kind with the income boost: income × increase(n) × incomeMuli, n the count
    // owned (1 for a kind not owned); 0 for no animal.
    float CalcAnimalIncome(const FarmAnimal* animal) const;
    float CalcAnimalIncome(int32_t id) const;
    // Gold per second of every kind owned (without the cycle boost); 0 without animals.
    float CalcIncomePerSecond() const;

    // One cycle's payout of the kind, straight into the profile's gold; the payout time moves to now. A
    // payout that is not a finite number is refused with a log line.
    void PickUpIncome(int32_t id);

    // The income for the time away, added to totalIncome (never reset); offlineDuration is raised to the
    // longest away time of a kind (capped by the setting). With recordTime the payout times move to now
    // minus the part of a cycle already served. True when some kind was away at least the setting's
    // minimum and the total is positive. Away time is never negative, and no payout time ends up later
    // than now.
    bool CalcOfflineIncome(bool recordTime, float& totalIncome, int64_t& offlineDuration);
    // CalcOfflineIncome(true, …), then credits totalIncome to the profile whatever the result.
    bool PickUpOfflineIncome(float& totalIncome, int64_t& offlineDuration);

    // Boosts: a live boost restarts its full duration and takes the new factor (it never adds up); the
    // factor returns to 1 when its timer ends. The cycle boost re-times every income timer, both ways.
    TimerObj* SetIncomeMuli(float muli, float duration);
    TimerObj* SetCycleMuli(float muli, float duration);
    float IncomeMuli() const { return incomeMuli; }
    float CycleMuli() const { return cycleMuli; }

    // The kind's income timer (nullptr for a kind not owned).
    TimerObj* AnimalTimer(int32_t id) const;
    const FarmData& Data() const { return *farmData; }
    const FarmSetting& Setting() const { return setting; }

  private:
    // Any product of the store, whichever farm keeps it.
    const FarmAnimal* FindAnimal(int32_t id) const;
    // The farm setting of the animal's city (offline limits).
    const FarmSetting& SettingOf(int32_t id) const;
    void OnAnimalTimer(int32_t id, TimerObj& timer);
    // Restarts the boost timer in `slot`, or makes one that calls onEnd when it ends.
    TimerObj* RestartBoost(engine::Ref<TimerObj>& slot, float duration, const char* name,
                           void (*onEnd)(GameFarm&));
    // Adds gain to the profile's gold unless it (or the new balance) is not finite.
    bool CreditGold(float gain, const char* what, GoldSource source = GoldSource::Farm);

    engine::World& world_;
    std::shared_ptr<FarmData> farmData;
    FarmSetting setting;
    std::shared_ptr<const CitySetting> cities_;
    GoldStore& store;
    // GetAllAnimal's list, made again when the city in play or the settings change.
    mutable std::vector<FarmAnimal> cityAnimals_;
    mutable int32_t cityAnimalsOf_ = -1;
    mutable const void* cityAnimalsStore_ = nullptr;
    mutable const void* cityAnimalsCities_ = nullptr;
    ProfileSource profile_;
    std::map<int32_t, engine::Ref<TimerObj>> animalTimers;
    std::map<int32_t, TimerHandler> timerHandler;
    engine::Ref<TimerObj> IncomeMuliTimer;
    float incomeMuli = 1.0f;
    engine::Ref<TimerObj> CycleMuliTimer;
    float cycleMuli = 1.0f;
    // Timer callbacks hold a weak copy: a timer that outlives the farm calls nothing.
    std::shared_ptr<GameFarm*> self_;
};

}  // namespace pellorin
