#pragma once
// The random reward events: after a random wait of whole seconds an event is offered for a fixed time
// and ends when the player takes it or when its time runs out; then the next wait begins. Both timers
// count real time, so the game's pause and slow motion leave the schedule alone. An offer waits while a
// level runs: its time counts only where the player can take it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/TimerObj.h"

namespace engine {
class World;
}

namespace pellorin {

enum class GameEventType : int32_t { Reward = 0 };

class GameEvent {
  public:
    int32_t id = 0;
    std::string name;
    GameEventType type = GameEventType::Reward;
};

// The event is valid until the over notification for it has been raised; listeners must drop it then.
using OnGameEventStart = engine::Event<GameEvent*, TimerObj*>;
using OnGameEventOver = engine::Event<GameEvent*>;

class GameEventManager {
  public:
    explicit GameEventManager(engine::World& world);
    ~GameEventManager();
    GameEventManager(const GameEventManager&) = delete;
    GameEventManager& operator=(const GameEventManager&) = delete;

    engine::Ref<TimerObj> HappenTimer;
    engine::Ref<TimerObj> OverTimer;
    int32_t min = 0;       // seconds
    int32_t max = 0;       // seconds, included
    int32_t lostTime = 0;  // seconds an event stays on offer
    using OnStartHandler = OnGameEventStart::Handler;
    using OnOverHandler = OnGameEventOver::Handler;
    OnGameEventStart onEventStart;
    OnGameEventOver onEventOver;

    GameEventManager& Init(int32_t min, int32_t max, int32_t lostTime);

    // While this answers true (a level runs) the offer's timer stands still; the wait for the next
    // offer goes on. Asked once a frame by the offer timer.
    std::function<bool()> holdOffer;

    // Seconds until the next offer comes; none while one is on offer or nothing is scheduled.
    std::optional<float> SecondsToNextOffer() const;

    bool Enable() const { return enable_; }
    // true also schedules the next event; false stops nothing already running, only the wait that
    // would follow it.
    void Enable(bool value);

    // Starts a new wait, unless the schedule is off or an event is on offer (its end starts the wait).
    void Next();
    // Puts a new event on offer for lostTime seconds.
    void CreatEvent();

    void RegisterOnEventStart(const OnGameEventStart::Handler& callback) { onEventStart.Add(callback); }
    void RegisterOnEventOver(const OnGameEventOver::Handler& callback) { onEventOver.Add(callback); }

    // The event on offer and its offer timer; false (outputs untouched) while none is on offer.
    bool GetCurEvent(GameEvent*& eventObj, TimerObj*& eventTimer) const;
    // The event on offer, or nullptr.
    GameEvent* CurEvent() const { return curEvent_.get(); }
    // The player took the event: the over notification follows at the offer timer's next step.
    void CompleteEvent(GameEvent* eventObj);

  private:
    void WaitHandler(TimerObj& timer);
    void OfferHandler(TimerObj& timer);

    engine::World& world_;
    std::unique_ptr<GameEvent> curEvent_;
    bool enable_ = false;
};

}  // namespace pellorin
