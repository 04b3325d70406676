#pragma once
// The rescue wave: for its duration the level's spawn point pours out the wave's items at a fixed
// interval and probability, and every item spawned meanwhile is a punishment item (it scores nothing).
// The spawn point's own schedule comes back when the wave closes.
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/core/Object.h"
#include "game/settings/CitySetting.h"
#include "game/settings/ItemSettings.h"
#include "game/features/TimerFeature.h"

namespace pellorin {

class AbstractItem;
class SpawnPoint;

class RescueFeature : public TimerFeature {
  public:
    using TimerFeature::TimerFeature;
    ~RescueFeature() override;

    std::vector<ItemData> items;
    float interval = 0.0f;
    float probability = 0.0f;
    engine::MinMaxCurve intervalCurve;  // stored with the wave; the wave's interval is fixed
    ItemSpawnSetting setting;           // stored with the wave
    float originInterval = 0.0f;
    float originProbability = 0.0f;
    std::vector<ItemData> originItems;

    RescueFeature* SetUp(const std::vector<ItemData>& newItems, const ItemSpawnSetting& newSetting,
                         float newInterval, float newProbability, const engine::MinMaxCurve& newCurve,
                         float newDuration) {
        items = newItems;
        setting = newSetting;
        interval = newInterval;
        probability = newProbability;
        intervalCurve = newCurve;
        duration = newDuration;
        return this;
    }
    // Takes the spawn point over (see the file comment) and plays the wave sound.
    void Behavior() override;
    // Hands the spawn point its own schedule back, when the wave had taken it over.
    void Closedown() override;
    void SpawnHandler(AbstractItem* item);

    // The spawn point the running wave has taken over (nullptr while none).
    SpawnPoint* TakenOver() const { return wavePoint_.Get(); }

  private:
    void Release();

    engine::Ref<SpawnPoint> wavePoint_;
    SpawnIntervalMode originMode_ = SpawnIntervalMode::ProgressCurve;
};

}  // namespace pellorin
