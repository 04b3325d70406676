/*
 * Creates the level's features on demand, keeps them by type and drives their start, pause, resume
 * and close. Each StartUp method passes StartFeature a handler that writes the parameters into the
 * feature before it runs. Closing a feature keeps its object, so a later start reuses it with
 * whatever state it did not reset. PauseAll notes which features it stopped, and RestoreAll
 * resumes just those. The score and punishment multiples and the event hooks read the same map, so
 * they have no effect or give 0 for a feature that was never started.
 */
#include "game/features/FeatureManager.h"

#include <algorithm>

#include "game/settings/GameSetting.h"
#include "game/features/CarnivalFeature.h"
#include "game/features/ContinueFailFeature.h"
#include "game/features/ContinueScoreFeature.h"
#include "game/features/MultiScoreFeature.h"
#include "game/features/RescueFeature.h"
#include "game/features/TimeScaleFeature.h"
#include "game/features/ZeroFailFeature.h"
#include "game/level/GameLogicController.h"

namespace pellorin {

// The class built for a type here must match the static_cast in that type's StartUp method; change
// both together. A type without a case yields null, and StartFeature then stores nothing and
// returns null.
std::unique_ptr<AbsFeatureObject> FeatureManager::CreateFeatureObj(FeatureType type) {
    switch (type) {
        case FeatureType::ContinueScore:
            return std::make_unique<ContinueScoreFeature>(*controller_);
        case FeatureType::ZeroFail:
            return std::make_unique<ZeroFailFeature>(*controller_);
        case FeatureType::ContinueFail:
            return std::make_unique<ContinueFailFeature>(*controller_);
        case FeatureType::TimeScale:
            return std::make_unique<TimeScaleFeature>(*controller_);
        case FeatureType::Carnival:
            return std::make_unique<CarnivalFeature>(*controller_);
        case FeatureType::Rescue:
            return std::make_unique<RescueFeature>(*controller_);
        case FeatureType::MultiScore:
            return std::make_unique<MultiScoreFeature>(*controller_);
        default:
            return nullptr;
    }
}

AbsFeatureObject* FeatureManager::StartFeature(FeatureType type, const FeatureHandler& featureHandler) {
    auto it = featuresDic.find(type);
    if (it == featuresDic.end()) {
        auto obj = CreateFeatureObj(type);
        if (!obj) return nullptr;
        it = featuresDic.emplace(type, std::move(obj)).first;
    }
    AbsFeatureObject* feature = it->second.get();
    // A feature started anew is no longer one that a restore should resume.
    std::erase(paused_, feature);
    // The handler runs before Startup or Restart so that both already see the new settings. On a
    // feature that is still running it also changes the values before Closedown is called.
    if (featureHandler) featureHandler(*feature);
    // A running feature is closed first, so its old run is ended before the new one. A paused
    // feature has enable off and therefore takes the plain Startup path.
    if (feature->enable)
        feature->Restart();
    else
        feature->Startup();
    return feature;
}

void FeatureManager::StartUpContinueFail(float baseMulti, float triggerCount) {
    StartFeature(FeatureType::ContinueFail, [=](AbsFeatureObject& f) {
        auto& fail = static_cast<ContinueFailFeature&>(f);
        fail.baseMulti = baseMulti;
        fail.triggerCount = triggerCount;
    });
}

void FeatureManager::StartUpContinueScore(float continueDuration) {
    StartFeature(FeatureType::ContinueScore, [=](AbsFeatureObject& f) {
        auto& combo = static_cast<ContinueScoreFeature&>(f);
        combo.continueDuration = continueDuration;
        // Every level start: the settlement's combo bonus is made of this level's scores only.
        combo.BeginLevel();
    });
}

void FeatureManager::StartUpZeroFail(float continueDuration) {
    StartFeature(FeatureType::ZeroFail,
                 [=](AbsFeatureObject& f) { static_cast<ZeroFailFeature&>(f).SetUp(continueDuration); });
}

void FeatureManager::StartUpTimeSpeed(float speed, float duration, const TimerObj::Callback& handler) {
    // Capturing by reference is enough because StartFeature calls the handler before it returns
    // and does not keep it.
    StartFeature(FeatureType::TimeScale, [&](AbsFeatureObject& f) {
        auto& slow = static_cast<TimeScaleFeature&>(f);
        slow.SetUp(speed, duration);
        slow.AddTimerHandler(handler);
    });
}

void FeatureManager::StartUpMultiScore(float multiple, float duration, const TimerObj::Callback& handler) {
    StartFeature(FeatureType::MultiScore, [&](AbsFeatureObject& f) {
        auto& multi = static_cast<MultiScoreFeature&>(f);
        multi.SetUp(multiple, duration);
        multi.AddTimerHandler(handler);
    });
}

void FeatureManager::StartUpCarnival(float duration, const TimerObj::Callback& handler) {
    StartFeature(FeatureType::Carnival, [&](AbsFeatureObject& f) {
        auto& carnival = static_cast<CarnivalFeature&>(f);
        carnival.SetUp(duration);
        carnival.AddTimerHandler(handler);
    });
}

void FeatureManager::StartUpRescue(const std::vector<ItemData>& items, const ItemSpawnSetting& setting,
                                   float interval, float probability,
                                   const engine::MinMaxCurve& intervalCurve, float duration,
                                   const TimerObj::Callback& handler) {
    StartFeature(FeatureType::Rescue, [&](AbsFeatureObject& f) {
        auto& wave = static_cast<RescueFeature&>(f);
        wave.SetUp(items, setting, interval, probability, intervalCurve, duration);
        wave.AddTimerHandler(handler);
    });
}

void FeatureManager::CloseDownFeature(FeatureType type) {
    if (AbsFeatureObject* f = GetFeatureObj(type)) {
        // Forget the pause as well, or the next RestoreAll would bring a feature back that was
        // closed while paused.
        std::erase(paused_, f);
        f->Closedown();
    }
}

void FeatureManager::CloseDownAll() {
    paused_.clear();
    // The objects stay in the map, so pointers to them and handlers added to their events outlast
    // the close.
    for (auto& [type, f] : featuresDic) f->Closedown();
}

void FeatureManager::PauseAll() {
    for (auto& [type, f] : featuresDic) {
        // Features that are already off must not enter the list, or RestoreAll would start ones
        // that were closed. This also keeps a second PauseAll from listing a paused feature twice.
        if (!f->enable) continue;
        f->Pause();
        paused_.push_back(f.get());
    }
}

void FeatureManager::RestoreAll() {
    std::vector<AbsFeatureObject*> resume;
    // The list is emptied before the first Resume, so a second RestoreAll finds nothing to resume,
    // and a change to paused_ during the loop cannot disturb the iteration.
    resume.swap(paused_);
    for (AbsFeatureObject* f : resume) f->Resume();
}

float FeatureManager::CalcFeatureScoreMultiple() const {
    // The result is a sum of bonuses that starts at 0, not a factor that starts at 1. A zero-fail
    // multiple of 2 and a multi-score bonus of 1.5 give 3.5; with neither running it stays 0.
    float result = 0.0f;
    if (auto* zero = GetFeature<ZeroFailFeature>(FeatureType::ZeroFail);
        zero && zero->enable && zero->zeroFail())
        result = controller_->GetGameSetting().zeroFailSetting.multiple;
    if (auto* multi = GetFeature<MultiScoreFeature>(FeatureType::MultiScore); multi && multi->enable)
        result += multi->CalcBonusMulti();
    return result;
}

float FeatureManager::CalcFeaturePunishMultiple() const {
    // Before the first StartUpContinueFail there is no feature, and the punishment multiple is 0,
    // the same as for a streak below the trigger.
    if (auto* fail = GetFeature<ContinueFailFeature>(FeatureType::ContinueFail)) return fail->CalcFailMulti();
    return 0.0f;
}

void FeatureManager::AddContinueScoreEvent(const ContinueScoreHandler& action) {
    // The event lives in the feature, so a handler added before the first StartUpContinueScore is
    // silently dropped. Subscribe after the start; later restarts reuse the object and its event.
    if (auto* combo = GetComboFeature()) combo->ContinueScoreEvent.Add(action);
}

void FeatureManager::RemoveContinueScoreEvent(const ContinueScoreHandler& action) {
    if (auto* combo = GetComboFeature()) combo->ContinueScoreEvent.Remove(action);
}

void FeatureManager::AddZeroFailEvent(const ZeroFailHandler& action) {
    // As with the combo event, this takes effect only once StartUpZeroFail has created the
    // feature.
    if (auto* zero = GetFeature<ZeroFailFeature>(FeatureType::ZeroFail)) zero->ZeroFailEvent.Add(action);
}

void FeatureManager::RemoveZeroFailEvent(const ZeroFailHandler& action) {
    if (auto* zero = GetFeature<ZeroFailFeature>(FeatureType::ZeroFail)) zero->ZeroFailEvent.Remove(action);
}

AbsFeatureObject* FeatureManager::GetFeatureObj(FeatureType type) const {
    auto it = featuresDic.find(type);
    return it == featuresDic.end() ? nullptr : it->second.get();
}

ContinueScoreFeature* FeatureManager::GetComboFeature() const {
    return GetFeature<ContinueScoreFeature>(FeatureType::ContinueScore);
}

FeatureManager* FeatureManager::Of(const LevelContext& level) {
    // Gives null when the level has no features object or one of another class, so callers must
    // check the result.
    return dynamic_cast<FeatureManager*>(level.GetFeatures());
}

void FeatureManager::InstallOn(GameLogicController& controller) {
    // The controller owns the manager while the manager works through a pointer back to it, so the
    // manager must not be used after its controller is gone.
    controller.featureMgr = std::make_unique<FeatureManager>(controller);
}

int32_t FeatureManager::LongestCombo() const {
    const ContinueScoreFeature* combo = GetComboFeature();
    // Takes the level's own longest combo, which StartUpContinueScore resets, and not
    // ComboCounter_2, which runs on across levels.
    return combo ? combo->LevelLongestCombo() : 0;
}

}  // namespace pellorin
