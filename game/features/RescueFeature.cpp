#include "game/features/RescueFeature.h"

#include "game/level/AbstractItem.h"
#include "game/level/LevelContext.h"
#include "game/level/SpawnPoint.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"

namespace pellorin {

RescueFeature::~RescueFeature() {
    // A spawn point that outlives the feature must not call back into it.
    if (SpawnPoint* sp = wavePoint_.Get()) sp->RemoveSpawnEvent({this, &RescueFeature::SpawnHandler});
}

void RescueFeature::Behavior() {
    SpawnPoint* sp = Controller().GetSpawnPoint();
    if (!sp) {
        Debugger::LogError("rescue wave without a spawn point: nothing to pour out");
        return;
    }
    originMode_ = sp->intervalMode;
    sp->intervalMode = SpawnIntervalMode::Normal;
    originInterval = sp->intervalBase;
    originProbability = sp->probability;
    originItems = sp->itemData;
    sp->intervalBase = interval;
    sp->probability = probability;
    sp->itemData = items;
    sp->RegisterSpawnEvent({this, &RescueFeature::SpawnHandler});
    wavePoint_ = sp;
    if (AudioMgr* audio = Controller().Audio()) audio->PlayCrazy();
}

void RescueFeature::Closedown() {
    TimerFeature::Closedown();
    Release();
}

void RescueFeature::Release() {
    // Only a wave that took the spawn point over gives anything back: a close-down of a wave that has
    // already ended (the level's end closes every feature) must not write an old schedule over the
    // current one.
    SpawnPoint* sp = wavePoint_.Get();
    wavePoint_.Reset();
    if (!sp) return;
    // The mode the spawn point had before the wave, which is the progress curve for every level.
    sp->intervalMode = originMode_;
    sp->intervalBase = originInterval;
    sp->probability = originProbability;
    sp->itemData = originItems;
    sp->RemoveSpawnEvent({this, &RescueFeature::SpawnHandler});
}

void RescueFeature::SpawnHandler(AbstractItem* item) {
    if (item) item->isPunishItem = true;
}

}  // namespace pellorin
