#pragma once
// The record of the level being played: hit points, score, time and the live items. Created by the
// first level start and reused by every later one.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/CitySetting.h"

namespace pellorin {

class AbstractItem;

class GameScene {
  public:
    int32_t hpMax = 0;
    int64_t gameScore = 0;  // without the combo score
    float totalTime = 0.0f;
    double startTime = 0.0;  // real time at the level's start
    float playTime = 0.0f;   // clock duration minus remaining time, set by the clock's callback
    LevelData level;
    std::vector<engine::Ref<AbstractItem>> enemies;
    std::vector<engine::Ref<AbstractItem>> props;
    bool isPass = false;

    int32_t hpCurrent() const { return hpCurrent_; }
    // Every assignment is clamped to [0, hpMax].
    void SetHpCurrent(int32_t hp);
    bool hadSettle() const { return hadSettle_; }
    void SetHadSettle(bool settled) { hadSettle_ = settled; }
    // playTime ÷ totalTime, clamped to [0, 1] (0 for a level without time).
    float gameProgress() const;

    // Readies the record for `lvl`: the previous level's items are destroyed, hit points are full
    // (`capacity`, the truck's), score and result are cleared.
    void InitData(const LevelData& lvl, int32_t capacity, double realTimeNow);
    // Destroys every listed enemy and prop that still exists and empties both lists.
    void DestroyItems();

  private:
    int32_t hpCurrent_ = 0;
    bool hadSettle_ = false;
};

}  // namespace pellorin
