#pragma once
// The failure streak: misses since the last score; once more than triggerCount misses have come in a
// row, every further miss hurts 1 + baseMulti^(misses − triggerCount) times.
#include <cstdint>

#include "game/features/AbsFeatureObject.h"

namespace pellorin {

class ContinueFailFeature : public AbsFeatureObject {
  public:
    using AbsFeatureObject::AbsFeatureObject;
    ~ContinueFailFeature() override;

    float baseMulti = 0.0f;
    float triggerCount = 0.0f;
    int32_t failCount = 0;

    ContinueFailFeature* SetUp(float base, float trigger) {
        baseMulti = base;
        triggerCount = trigger;
        return this;
    }
    void Startup() override;
    void Closedown() override;
    void Resume() override;

    void OnChange_HP(int32_t curScore, int32_t addend, bool isBomb);
    void OnChange_GameScore(int64_t curScore, int64_t addend);
    // 0 while fewer than triggerCount misses came in a row, else baseMulti^(failCount − triggerCount).
    float CalcFailMulti() const;

  private:
    void Subscribe();
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace pellorin
