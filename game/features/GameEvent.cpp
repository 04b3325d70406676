#include "game/features/GameEvent.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameServices.h"

namespace pellorin {

GameEventManager::GameEventManager(engine::World& world) : world_(world) {}

GameEventManager::~GameEventManager() {
    // The timers may outlive the manager in a world that keeps running: they must not call back.
    if (TimerObj* t = HappenTimer.Get()) t->RemoveTimerEvent({this, &GameEventManager::WaitHandler});
    if (TimerObj* t = OverTimer.Get()) t->RemoveTimerEvent({this, &GameEventManager::OfferHandler});
}

GameEventManager& GameEventManager::Init(int32_t min_, int32_t max_, int32_t lostTime_) {
    min = min_;
    max = max_;
    lostTime = lostTime_;
    return *this;
}

void GameEventManager::Enable(bool value) {
    enable_ = value;
    if (value) Next();
}

void GameEventManager::Next() {
    if (!enable_) return;
    // The end of the event on offer starts the next wait; a second wait beside it would overlap.
    if (curEvent_) return;
    const int wait = ScriptUtils::GetRandomInt(min, max + 1, GameServices::Of(world_).Random());
    if (TimerObj* t = HappenTimer.Get()) {
        t->duration = float(wait);
        t->Replay();
        return;
    }
    TimerObj* t = TimerObj::CreateOne(world_, float(wait), {this, &GameEventManager::WaitHandler}, true, true, false);
    HappenTimer = t;
    t->Play();
}

void GameEventManager::WaitHandler(TimerObj& timer) {
    if (timer.status == TimerStatus::ended) CreatEvent();
}

void GameEventManager::CreatEvent() {
    if (TimerObj* old = OverTimer.Get()) {
        old->RemoveTimerEvent({this, &GameEventManager::OfferHandler});
        old->Destroy();
    }
    curEvent_ = std::make_unique<GameEvent>();
    curEvent_->type = GameEventType::Reward;
    TimerObj* t =
        TimerObj::CreateOne(world_, float(lostTime), {this, &GameEventManager::OfferHandler}, true, true, false);
    OverTimer = t;
    t->Play();
    onEventStart.Raise(curEvent_.get(), t);
}

void GameEventManager::OfferHandler(TimerObj& timer) {
    // The player cannot reach the radio in a level: the offer waits for the menus.
    const bool hold = holdOffer && holdOffer();
    if (timer.status == TimerStatus::playing && hold) {
        timer.Pause();
        return;
    }
    if (timer.status == TimerStatus::pausing && !hold) {
        timer.Play();
        return;
    }
    if (timer.status != TimerStatus::ended && timer.status != TimerStatus::stop) return;
    if (!curEvent_) return;
    // Listeners drop the event in their handler; it is freed only after all of them heard.
    std::unique_ptr<GameEvent> over = std::move(curEvent_);
    onEventOver.Raise(over.get());
    over.reset();
    Next();
}

bool GameEventManager::GetCurEvent(GameEvent*& eventObj, TimerObj*& eventTimer) const {
    TimerObj* t = OverTimer.Get();
    if (!curEvent_ || !t) return false;
    eventObj = curEvent_.get();
    eventTimer = t;
    return true;
}

std::optional<float> GameEventManager::SecondsToNextOffer() const {
    if (curEvent_ || !enable_) return std::nullopt;
    const TimerObj* t = HappenTimer.Get();
    if (!t || t->status != TimerStatus::playing) return std::nullopt;
    return std::max(0.0f, t->countdown);
}

void GameEventManager::CompleteEvent(GameEvent* /*eventObj*/) {
    if (!curEvent_) return;
    if (TimerObj* t = OverTimer.Get()) t->Stop(true);
}

}  // namespace pellorin
