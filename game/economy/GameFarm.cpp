/*
 * Runs the farm's income from purchase to payout. BuyAnimal raises the count in the farm record
 * and starts the kind's timer; when a cycle ends, OnAnimalTimer calls PickUpIncome, while
 * PickUpOfflineIncome pays for the time away. Both routes move the kind's payout time in the
 * record, which is where the next offline count starts, and both add gold through CreditGold. The
 * boosts change two shared factors: one scales payouts as they are made, the other must be pushed
 * into the running timers.
 */
#include "game/economy/GameFarm.h"

#include <algorithm>
#include <stdexcept>
#include <cfloat>
#include <cmath>

#include "engine/core/World.h"
#include "game/data/Debugger.h"
#include "game/data/ScriptUtils.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/services/TimerObj.h"
#include "engine/ui/Translation.h"

namespace pellorin {

namespace {

// a − b without wrapping around: a damaged stamp near the ends of the range gives the nearest end.
int64_t SaturatingSub(int64_t a, int64_t b) {
    // Overflow can only go upwards when b is negative and downwards when it is not, so the sign of
    // b picks the end: 100 minus INT64_MIN gives INT64_MAX, and INT64_MIN minus 1 gives INT64_MIN.
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// A boost timer that can still be replayed: alive and not on its way out.
TimerObj* LiveBoost(const engine::Ref<TimerObj>& timer) {
    TimerObj* t = timer.Get();
    if (!t || t->status == TimerStatus::destroy) return nullptr;
    return t;
}

// For the timer in the slot, a callback with any status but these two runs the boost's end action.
bool BoostRunning(TimerStatus status) {
    return status == TimerStatus::prepared || status == TimerStatus::playing;
}

}  // namespace

const char* AnimalStageName(AnimalStage stage) {
    switch (stage) {
        case AnimalStage::Stage1:
            return N_("幼年期");
        case AnimalStage::Stage2:
            return N_("成长期");
        case AnimalStage::Stage3:
            return N_("成年期");
    }
    return "";
}

GameFarm::GameFarm(engine::World& world, GoldStore& goldStore, FarmSetting farmSetting,
                   std::shared_ptr<FarmData> data, ProfileSource profile)
    : world_(world),
      farmData(std::move(data)),
      setting(farmSetting),
      store(goldStore),
      profile_(std::move(profile)),
      self_(std::make_shared<GameFarm*>(this)) {
    if (!farmData) throw std::invalid_argument("the farm needs its farm record");
    // A count above the kind's maximum is damage: paid as it stands it could be worth billions.
    farmData->ClampCounts([this](int32_t id) -> std::optional<int32_t> {
        // An id outside the store's list gives no maximum, while a countMax of 0 or less gives 1.
        // The lookup goes through the store, so the store's settings must be in place before the
        // farm is built.
        const FarmAnimal* animal = FindAnimal(id);
        if (!animal) return std::nullopt;
        return std::max(animal->countMax, 1);
    });
}

GameFarm::~GameFarm() {
    // Timers are scene objects of the world and may outlive the farm; their callbacks check self_.
    self_.reset();
}

GameFarm& GameFarm::Of(engine::World& world) {
    return GameServices::Of(world, "the farm").GetGameFarm();
}

GameFarm* GameFarm::Find(engine::World& world) {
    GameServices* services = GameServices::Find(world);
    return services ? services->FindGameFarm() : nullptr;
}

void GameFarm::StartUp() {
    ResetAllAnimalTimer();
}

void GameFarm::ResetAllAnimalTimer() {
    // Over a copy of the ids: a timer set-up never changes the record, but stay safe if it does.
    std::vector<int32_t> ids;
    for (const auto& [id, record] : farmData->animalRecord()) ids.push_back(id);
    for (int32_t id : ids) InitAnimalIncomeTimer(id);
}

void GameFarm::InitAnimalIncomeTimer(int32_t id) {
    const FarmAnimal* animal = FindAnimal(id);
    if (!animal || !farmData->Find(id)) return;
    const float cycle = animal->incomeCycle * cycleMuli;
    // A kind has one timer at most, otherwise each cycle would pay twice. A live timer only gets
    // the new duration: a 60 second cycle under a factor of 0.5 becomes 30 seconds. One that has
    // died counts as absent and is made anew.
    if (TimerObj* timer = AnimalTimer(id)) {
        timer->duration = cycle;
        return;
    }
    std::weak_ptr<GameFarm*> weak = self_;
    TimerObj::Callback callback = [weak, id](TimerObj& timer) {
        if (auto self = weak.lock()) (*self)->OnAnimalTimer(id, timer);
    };
    TimerObj* timer = TimerObj::CreateOne(world_, cycle, callback, true, false, true);
    timer->Owner().SetName("FarmIncomeTimer_" + std::to_string(id));
    animalTimers[id] = engine::Ref<TimerObj>(timer);
    timer->Play();
}

void GameFarm::OnAnimalTimer(int32_t id, TimerObj& timer) {
    // The end of a cycle pays and does not reach the observer; the observer is called only while
    // the timer plays, and other statuses are ignored.
    if (timer.status == TimerStatus::ended) {
        PickUpIncome(id);
    } else if (timer.status == TimerStatus::playing) {
        auto it = timerHandler.find(id);
        if (it != timerHandler.end() && it->second) it->second(timer);
    }
}

void GameFarm::RecordTimerHandler(int32_t id, TimerHandler handler) {
    timerHandler[id] = std::move(handler);
}

void GameFarm::RemoveTimerHandler(int32_t id) {
    timerHandler.erase(id);
}

void GameFarm::SetCities(std::shared_ptr<const CitySetting> cities) {
    cities_ = std::move(cities);
    // GetAllAnimal compares settings by address, and a new city setting could land on the address
    // of a released one; forgetting the city forces the list to be rebuilt.
    cityAnimalsOf_ = -1;
}

const std::vector<FarmAnimal>& GameFarm::GetAllAnimal() const {
    const auto& all = store.Setting().farmAnimal;
    if (!cities_) return all;
    const int32_t city = profile_().CurCityId();
    // The cached list holds for one city, one store setting and one city setting. The returned
    // reference points to that cache, so a later call after a change of city replaces what the
    // caller sees; copy the list to keep it.
    if (city == cityAnimalsOf_ && cityAnimalsStore_ == &store.Setting() && cityAnimalsCities_ == cities_.get())
        return cityAnimals_;
    cityAnimals_.clear();
    if (city >= 0 && size_t(city) < cities_->cities.size()) {
        const auto& farm = cities_->cities[size_t(city)].farm;
        if (!farm || farm->animals.empty()) {
            // A farm that names no animals keeps those no other city's farm names.
            for (const FarmAnimal& a : all)
                if (CityOfAnimal(a.id) == city) cityAnimals_.push_back(a);
        } else {
            // The farm setting's own order is kept, and ids the store does not have are dropped.
            for (int32_t id : farm->animals)
                if (id >= 0 && size_t(id) < all.size()) cityAnimals_.push_back(all[size_t(id)]);
        }
    }
    cityAnimalsOf_ = city;
    cityAnimalsStore_ = &store.Setting();
    cityAnimalsCities_ = cities_.get();
    return cityAnimals_;
}

// A farm that names the animal wins over one that names none, wherever it stands. If city 0 names
// 0 and 1, city 1 names none and city 2 names 4, then animal 4 belongs to city 2 and animal 3 to
// city 1. Only the first farm without names takes the rest; if every farm names its animals, city
// 0 does.
int32_t GameFarm::CityOfAnimal(int32_t id) const {
    if (!cities_) return 0;
    int32_t unnamed = -1;
    for (size_t c = 0; c < cities_->cities.size(); ++c) {
        const auto& farm = cities_->cities[c].farm;
        if (!farm || farm->animals.empty()) {
            if (unnamed < 0) unnamed = int32_t(c);
            continue;
        }
        if (std::find(farm->animals.begin(), farm->animals.end(), id) != farm->animals.end()) return int32_t(c);
    }
    return unnamed < 0 ? 0 : unnamed;
}

const FarmSetting& GameFarm::SettingOf(int32_t id) const {
    if (!cities_) return setting;
    const int32_t city = CityOfAnimal(id);
    // CityOfAnimal never returns a negative city, but it gives 0 even for an empty list, so the
    // upper bound still needs testing.
    if (size_t(city) < cities_->cities.size() && cities_->cities[size_t(city)].farm)
        return *cities_->cities[size_t(city)].farm;
    return setting;
}

const FarmAnimal& GameFarm::GetAnimal(int32_t id) const {
    return store.GetFarmAnimal(id);
}

const FarmAnimal* GameFarm::FindAnimal(int32_t id) const {
    const auto& all = store.Setting().farmAnimal;
    if (id < 0 || size_t(id) >= all.size()) return nullptr;
    return &all[size_t(id)];
}

int32_t GameFarm::GetAnimalCount(int32_t id) const {
    const FarmData::RecordData* r = farmData->Find(id);
    return r ? r->count : 0;
}

bool GameFarm::CountLimit(const FarmAnimal& animal) const {
    return GetAnimalCount(animal.id) >= animal.countMax;
}

bool GameFarm::AnimalIsUnlock(int32_t id) const {
    return AnimalIsUnlock(GetAnimal(id));
}

bool GameFarm::AnimalIsUnlock(const FarmAnimal& animal) const {
    UserData& user = profile_();
    if (!cities_) return user.GetCurLevel() >= animal.UnlockLevel;
    const int32_t city = CityOfAnimal(animal.id);
    if (city > user.UnlockedCity()) return false;
    // A city with no recorded level keeps its animals locked, even when the city itself is open.
    const int32_t* level = user.UnlockedCityLevel().Find(city);
    return level && *level >= animal.UnlockLevel;
}

// Thresholds are inclusive: with num_stage2 at 10 and num_stage3 at 25, 9 animals are stage 1, 10
// are stage 2 and 25 are stage 3. ReturnAnimalImage repeats these limits for the pictures, so
// change both together.
AnimalStage GameFarm::StageLogic(const FarmAnimal& animal, int32_t count) {
    if (count >= animal.num_stage3) return AnimalStage::Stage3;
    if (count < animal.num_stage2) return AnimalStage::Stage1;
    return AnimalStage::Stage2;
}

AnimalStage GameFarm::GetAnimalStage(int32_t id) const {
    return StageLogic(GetAnimal(id), GetAnimalCount(id));
}

std::string GameFarm::ReturnAnimalImage(const FarmAnimal& animal, int32_t count) const {
    if (!AnimalIsUnlock(animal)) return animal.img_Unlock;
    if (count >= animal.num_stage3) return animal.img_stage3;
    if (count >= animal.num_stage2) return animal.img_stage2;
    return animal.img_stage1;
}

float GameFarm::GetAnimalPrice(int32_t id) const {
    return store.RealPrice(GetAnimal(id), GetAnimalCount(id) + 1);
}

StoreReceipt GameFarm::BuyAnimal(UserData& user, int32_t id, int32_t count) {
    const int32_t owned = GetAnimalCount(id);
    if (count <= 0) return StoreReceipt::idError;
    // The sum is made in 64 bits, because owned + count could overflow 32 bits and slip under the
    // limit. Past this test owned + count is at most countMax, so the 32-bit sum below is in
    // range.
    if (int64_t(GetAnimal(id).countMax) < int64_t(owned) + count) return StoreReceipt::limit;
    // Payment and new count are saved together. The animals are recorded only after the store
    // reports success, and the timer comes last because it is not started for a kind without a
    // record.
    PlayerPrefsGame::SaveScope save(user.Prefs());
    StoreReceipt receipt = store.BuyFarmAnimal(user, id, owned + count);
    if (receipt != StoreReceipt::successed) return receipt;
    farmData->RecordAnimal(id, count);
    InitAnimalIncomeTimer(id);
    return StoreReceipt::successed;
}

// The exponent is count - 1, so a single animal earns exactly its base income. With 3 animals, a
// curve value of 0.5 and a multiple of 0.2, the factor is 1.1 squared, or 1.21.
float GameFarm::CalcIncomeIncrease(const FarmAnimal& animal, int32_t count) {
    const float x = animal.countMax != 0 ? float(count) / float(animal.countMax) : 0.0f;
    return std::pow(animal.incomeCurve.Evaluate(x) * animal.incomeMultiple + 1.0f, float(count - 1));
}

float GameFarm::CalcAnimalIncome(const FarmAnimal* animal) const {
    if (!animal) return 0.0f;
    int32_t n = GetAnimalCount(animal->id);
    if (n <= 0) n = 1;
    return animal->income * CalcIncomeIncrease(*animal, n) * incomeMuli;
}

float GameFarm::CalcAnimalIncome(int32_t id) const {
    return CalcAnimalIncome(FindAnimal(id));
}

float GameFarm::CalcIncomePerSecond() const {
    float total = 0.0f;
    for (const auto& [id, record] : farmData->animalRecord()) {
        const FarmAnimal* animal = FindAnimal(id);
        if (!animal || animal->incomeCycle <= 0.0f) continue;
        total += CalcAnimalIncome(animal) / animal->incomeCycle;
    }
    return total;
}

bool GameFarm::CreditGold(float gain, const char* what, GoldSource source) {
    UserData& user = profile_();
    // Testing the gain alone is not enough: two finite amounts can add up to infinity, and a
    // balance that is not finite could not be counted down again.
    if (!std::isfinite(gain) || !std::isfinite(user.Gold() + gain)) {
        Debugger::LogError(std::string("farm: ") + what + " of " + std::to_string(gain) +
                          " gold is not a finite amount (or would make the balance one); it is refused");
        return false;
    }
    store.Credit(user, gain, source);
    return true;
}

void GameFarm::PickUpIncome(int32_t id) {
    const FarmAnimal* animal = FindAnimal(id);
    const FarmData::RecordData* record = farmData->Find(id);
    if (!animal || !record) return;
    const float gain = animal->income * CalcIncomeIncrease(*animal, record->count) * incomeMuli;
    // The payout time moves before the credit and whatever its result, so a refused amount is not
    // earned again as offline income.
    farmData->RecordAnimalIncomeTime(id);
    CreditGold(gain, ("the payout of animal " + std::to_string(id)).c_str());
}

bool GameFarm::CalcOfflineIncome(bool recordTime, float& totalIncome, int64_t& offlineDuration) {
    if (farmData->animalRecord().empty()) {
        offlineDuration = 0;
        return false;
    }
    // Read once, so every kind is measured against the same moment.
    const int64_t now = ScriptUtils::GetTimeStamp_Second();
    bool quiet = true;

    std::vector<int32_t> ids;
    for (const auto& [id, record] : farmData->animalRecord()) ids.push_back(id);
    for (int32_t id : ids) {
        const FarmData::RecordData* record = farmData->Find(id);
        const FarmAnimal* animal = FindAnimal(id);
        if (!record) continue;
        if (!animal) {
            Debugger::LogError("farm: animal " + std::to_string(id) +
                              " of the farm record is not in the store's animal list; it earns nothing");
            continue;
        }

        // Each farm counts away time by its own city's limits.
        const FarmSetting& limits = SettingOf(id);
        // A negative limit counts as 0, and a limit above 30 days is cut to 2592000 seconds.
        const int64_t limitMax =
            std::min<int64_t>(std::max<int64_t>(limits.offlineDurationLimitMax, 0), kMaxOfflineSeconds);
        int64_t away = 0;
        try {
            away = SaturatingSub(now, TimeStampHelper::ParseInt64(record->lastTimeStamp));
        } catch (const TimeStampFormatError& e) {
            Debugger::LogError(std::string("farm: ") + e.what() + "; the time away of animal " + std::to_string(id) +
                              " counts from now");
        }
        // A clock behind the payout time pays nothing, and the payout time stays where it is: moving it
        // back would pay the same hours again once the clock comes forward.
        const bool behindMark = away < 0;
        if (away < 0) away = 0;
        if (away > limitMax) away = limitMax;
        if (away > offlineDuration) offlineDuration = away;
        // One kind that was away long enough is enough to report; a short absence still earns and
        // is still added to the total.
        quiet = quiet && (away < limits.offlineDurationLimitMin);

        const float cycleLength = animal->incomeCycle;
        if (cycleLength <= 0.0f) continue;
        // With a 60 second cycle and 150 seconds away, cycles is 2.5 and whole is 2: two cycles
        // are paid, and the remaining 30 seconds put the new payout time at now - 30. The income
        // boost takes no part in this amount.
        const float cycles = float(away) / cycleLength;
        const float whole = std::trunc(cycles);
        if (cycles > 1.0f) {
            const float gain = animal->income * CalcIncomeIncrease(*animal, record->count) * whole;
            if (!std::isfinite(gain)) {
                Debugger::LogError("farm: the offline income of animal " + std::to_string(id) + " (" +
                                  std::to_string(gain) + ") is not a finite amount; it is refused");
            } else {
                // Saturates rather than overflowing into infinity.
                totalIncome = std::min(totalIncome + gain, FLT_MAX);
            }
        }
        if (recordTime && !behindMark) {
            // The part of a cycle already served carries over; time beyond the limit is lost.
            const int64_t rest = int64_t((double(cycles) - double(whole)) * double(cycleLength));
            farmData->RecordAnimalIncomeTime(id, std::to_string(now - std::clamp<int64_t>(rest, 0, away)));
        }
    }
    return !quiet && totalIncome > 0.0f;
}

bool GameFarm::PickUpOfflineIncome(float& totalIncome, int64_t& offlineDuration) {
    // The payout times and the gold they pay for are saved together.
    PlayerPrefsGame::SaveScope save(farmData->Prefs());
    const bool reported = CalcOfflineIncome(true, totalIncome, offlineDuration);
    // The credit covers the whole of totalIncome, including anything it held on entry, so callers
    // should start it at 0.
    if (totalIncome != 0.0f) CreditGold(totalIncome, "the offline income", GoldSource::Offline);
    return reported;
}

TimerObj* GameFarm::RestartBoost(engine::Ref<TimerObj>& slot, float duration, const char* name,
                                 void (*onEnd)(GameFarm&)) {
    TimerObj* timer = LiveBoost(slot);
    if (timer) {
        // A live boost restarts its full duration; it never adds up.
        timer->duration = duration;
        timer->Replay();
        return timer;
    }
    std::weak_ptr<GameFarm*> weak = self_;
    // The slot is a member of the farm, so its address may be used only after the weak lock has
    // shown that the farm still exists. The comparison with the slot keeps an older, replaced
    // timer from ending the boost of its successor.
    engine::Ref<TimerObj>* slotPtr = &slot;
    TimerObj::Callback callback = [weak, slotPtr, onEnd](TimerObj& t) {
        auto self = weak.lock();
        if (!self || BoostRunning(t.status)) return;
        if (slotPtr->RawUnchecked() == &t) onEnd(**self);
    };
    timer = TimerObj::CreateOne(world_, duration, callback, true, true, false);
    timer->Owner().SetName(name);
    // The slot is filled before Play, since the callback ignores a timer that is not in it.
    slot = engine::Ref<TimerObj>(timer);
    timer->Play();
    return timer;
}

TimerObj* GameFarm::SetIncomeMuli(float muli, float duration) {
    TimerObj* timer = RestartBoost(IncomeMuliTimer, duration, "FarmIncomeBoost",
                                   [](GameFarm& farm) { farm.incomeMuli = 1.0f; });
    // Set after the restart, so an end action run during it cannot wipe out the new factor.
    incomeMuli = muli;
    return timer;
}

TimerObj* GameFarm::SetCycleMuli(float muli, float duration) {
    TimerObj* timer = RestartBoost(CycleMuliTimer, duration, "FarmCycleBoost", [](GameFarm& farm) {
        // The end action may be called more than once; a factor already back at 1 needs no second
        // re-timing.
        if (farm.cycleMuli == 1.0f) return;
        farm.cycleMuli = 1.0f;
        farm.ResetAllAnimalTimer();
    });
    cycleMuli = muli;
    // The timers read cycleMuli when their duration is set, so the factor must be stored first.
    ResetAllAnimalTimer();
    return timer;
}

TimerObj* GameFarm::AnimalTimer(int32_t id) const {
    auto it = animalTimers.find(id);
    return it == animalTimers.end() ? nullptr : it->second.Get();
}

}  // namespace pellorin
