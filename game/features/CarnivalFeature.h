#pragma once
// The carnival: shaped like the rescue wave but without an effect; it only runs its timer and handler.
#include <vector>

#include "engine/assets/Curve.h"
#include "game/settings/CitySetting.h"
#include "game/settings/ItemSettings.h"
#include "game/features/TimerFeature.h"

namespace pellorin {

class CarnivalFeature : public TimerFeature {
  public:
    using TimerFeature::TimerFeature;

    std::vector<ItemData> items;
    float interval = 0.0f;
    float probability = 0.0f;
    engine::MinMaxCurve intervalCurve;
    ItemSpawnSetting setting;

    CarnivalFeature* SetUp(const std::vector<ItemData>& newItems, const ItemSpawnSetting& newSetting,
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
    void Behavior() override {}
};

}  // namespace pellorin
