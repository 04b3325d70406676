#pragma once
// Zero-fail: once the truck has taken no hit for continueDuration seconds of game time, a score bonus
// is on until the next hit.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/features/AbsFeatureObject.h"
#include "game/services/TimerObj.h"

namespace pellorin {

using ZeroFailDelegate = engine::Delegate<void(bool zeroFail, TimerObj* continueTimer)>;

class ZeroFailFeature : public AbsFeatureObject {
  public:
    using AbsFeatureObject::AbsFeatureObject;
    ~ZeroFailFeature() override;

    float continueDuration = 0.0f;
    engine::Ref<TimerObj> continueTimer;
    engine::Event<bool, TimerObj*> ZeroFailEvent;

    ZeroFailFeature* SetUp(float duration) {
        continueDuration = duration;
        return this;
    }
    bool zeroFail() const { return zeroFail_; }

    void Startup() override;
    void Closedown() override;
    void Restart() override;
    void Pause() override;
    void Resume() override;
    void StartZeroFailTimer();
    void OnChange_HP(int32_t curScore, int32_t addend, bool isBomb);

  private:
    void OnTimer(TimerObj& timer);
    void Subscribe();
    void Unsubscribe();
    bool zeroFail_ = false;
    bool subscribed_ = false;
};

}  // namespace pellorin
