#include "game/screens/lessons/GameGuider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "game/data/Debugger.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameServices.h"
#include "game/features/MotionComponents.h"
#include "game/items/Props.h"
#include "game/level/AbstractItem.h"
#include "game/level/GameLogicController.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/settings/GameSetting.h"
#include "game/ui/UIManager.h"

namespace pellorin {

using Source = GameLogicController::PauseSource;

GameGuider::GameGuider(GameLogicController& controller, bool guide1, bool guide3, bool guide4)
    : Game_Guide1(guide1), Game_Guide3(guide3), Game_Guide4(guide4), controller_(&controller),
      world_(&controller.GetWorld()) {
    controller.AddOnChange_HP({this, &GameGuider::OnChange_HPHandler});
    controller.AddOnChange_GameScore({this, &GameGuider::OnChange_GameScoreHandler});
    controller.AddOnSpawnHandler({this, &GameGuider::SpawnHandler});
    controller.AddOnSwipeTrigger({this, &GameGuider::SwipeItemHandler});
    controller.OnSettled.Add({this, &GameGuider::OnSettled});
    controller.OnAbandoned.Add({this, &GameGuider::OnAbandoned});
    if (Game_Guide1) controller.LockProgress(true);
}

GameGuider::~GameGuider() {
    CancelTimers();
    // The guide goes with the game's root; the controller on the same object may already be gone.
    engine::Ref<GameLogicController> alive(controller_);
    if (GameLogicController* c = alive.Get()) {
        c->RemoveOnChange_HP({this, &GameGuider::OnChange_HPHandler});
        c->RemoveOnChange_GameScore({this, &GameGuider::OnChange_GameScoreHandler});
        c->RemoveOnSpawnHandler({this, &GameGuider::SpawnHandler});
        c->RemoveOnSwipeTrigger({this, &GameGuider::SwipeItemHandler});
        c->OnSettled.Remove({this, &GameGuider::OnSettled});
        c->OnAbandoned.Remove({this, &GameGuider::OnAbandoned});
    }
}

NewTutorialPanel* GameGuider::Overlay() {
    return NewTutorialPanel::Open(*world_);
}

void GameGuider::CancelTimers() {
    for (uint64_t id : timers_) world_->CancelInvoke(id);
    timers_.clear();
}

// ---------------------------------------------------------------- items

void GameGuider::SpawnHandler(AbstractItem* item) {
    if (!item) return;
    if (Game_Guide1 && item->IsEnemy()) {
        controller_->PauseSpawn();
        Arm(item, Lesson::Game1, engine::TimeKind::Real);
        WatchGuided(engine::Ref<AbstractItem>(item));
    } else if (Game_Guide3 && dynamic_cast<SlowProp*>(item)) {
        Arm(item, Lesson::Game3, engine::TimeKind::Real);
    } else if (Game_Guide4 && dynamic_cast<RescueProp*>(item)) {
        Arm(item, Lesson::Game4, engine::TimeKind::Game);
    }
}

void GameGuider::Arm(AbstractItem* item, Lesson lesson, engine::TimeKind clock) {
    // The item falls untouchable for a moment, so that the player sees it before the level stops.
    item->EnableCollide(false);
    engine::Ref<AbstractItem> ref(item);
    timers_.push_back(world_->Invoke(
        controller_, kFallSeconds, [this, ref, lesson] { Freeze(ref, lesson); }, clock));
}

void GameGuider::Freeze(engine::Ref<AbstractItem> ref, Lesson lesson) {
    AbstractItem* item = ref.Get();
    // The item may be gone (delivered, escaped) or the level settled meanwhile: nothing to show then.
    if (!item || item->destroyed) return;
    item->EnableCollide(true);
    if (!controller_->InPlayGame) return;
    const bool pending = lesson == Lesson::Game1 ? Game_Guide1 : lesson == Lesson::Game3 ? Game_Guide3 : Game_Guide4;
    if (!pending) return;
    if (LessonInProgress()) {
        // The item stays in play meanwhile: swiping it before its turn teaches the lesson as well.
        timers_.push_back(world_->Invoke(
            controller_, kRetrySeconds, [this, ref, lesson] { Freeze(ref, lesson); }, engine::TimeKind::Real));
        return;
    }
    NewTutorialPanel* overlay = Overlay();
    if (!overlay) return;
    controller_->PauseGame(Source::Guide);
    controller_->SetTimeScale(kFrozenScale);
    freezing_ = true;
    frozenFor_ = lesson;
    waiting_ = ref;
    // A swipe on this item before the freeze (the same swipe may go on touching it) must not hide the
    // one the lesson waits for.
    lastCollider = nullptr;
    WatchFrozen();
    engine::Vec2 truck = item->Owner().Position();
    if (GameServices* game = GameServices::Find(*world_))
        if (engine::SceneObject* car = game->GetCarRoot()) truck = car->Position();
    const engine::Vec2 at = item->Owner().Position();
    const engine::Vec3 pos(at.x, at.y, 0.0f);
    const engine::Vec3 dir(truck.x - at.x, truck.y - at.y, 0.0f);
    switch (lesson) {
        case Lesson::Game1:
            overlay->InitGame_1(pos, dir);
            break;
        case Lesson::Game3:
            overlay->InitGame_3(pos, dir);
            break;
        case Lesson::Game4:
            overlay->InitGame_4(pos, dir);
            break;
    }
}

bool GameGuider::FrozenFor(Lesson lesson) const {
    // Only the lesson that froze the level lets it go: swiping an animal does not end the slow-motion
    // lesson's freeze.
    return freezing_ && frozenFor_ == lesson;
}

void GameGuider::Unfreeze() {
    freezing_ = false;
    controller_->RestoreGame(Source::Guide);
}

void GameGuider::SwipeItemHandler(AbsGameCollider* gcollider) {
    if (!gcollider) return;
    engine::Ref<AbsGameCollider> ref(gcollider);
    if (lastCollider == ref) return;
    lastCollider = ref;
    auto* item = dynamic_cast<AbstractItem*>(gcollider);
    if (!item) return;
    const float speed = controller_->GetGameSetting().GameSpeed;
    if (Game_Guide1 && item->IsEnemy()) {
        if (FrozenFor(Lesson::Game1)) {
            controller_->SetTimeScale(speed);
            Unfreeze();
            if (NewTutorialPanel* overlay = Overlay()) overlay->BGOnClick();
        }
        // The next animal comes only after a hit point change or the score lesson.
        controller_->PauseSpawn();
    } else if (Game_Guide3 && dynamic_cast<SlowProp*>(item)) {
        if (FrozenFor(Lesson::Game3)) {
            // The level goes on at the time scale of the moment: the slow motion's own, once it began.
            const float now = controller_->LevelWorld().TimeScale();
            controller_->RecordTimeScale = (now > 0.0f && now != kFrozenScale) ? now : speed;
            Unfreeze();
        }
        if (NewTutorialPanel* overlay = Overlay()) overlay->CloseGame_3();
        Game_Guide3 = false;
    } else if (Game_Guide4 && dynamic_cast<RescueProp*>(item)) {
        if (FrozenFor(Lesson::Game4)) {
            controller_->SetTimeScale(speed);
            Unfreeze();
        }
        if (NewTutorialPanel* overlay = Overlay()) overlay->CloseGame_4();
        Game_Guide4 = false;
        ShowGame5Later(kGame5Delay);
    }
}

void GameGuider::WatchGuided(engine::Ref<AbstractItem> ref) {
    // On the level's clock: a frozen or paused level keeps its animal.
    timers_.push_back(world_->Invoke(
        controller_, kRetrySeconds,
        [this, ref] {
            if (!Game_Guide1 || !controller_->InPlayGame) return;
            AbstractItem* item = ref.Get();
            if (item && !item->destroyed) return WatchGuided(ref);
            // Gone without points: an animal of the rescue wave escapes without costing hit points, a
            // bomb can take one. The next animal comes, as after an escape.
            if (!freezing_) controller_->RestoreSpawn();
        },
        engine::TimeKind::Game));
}

void GameGuider::WatchFrozen() {
    // On the real clock: the frozen level's own barely moves.
    timers_.push_back(world_->Invoke(
        controller_, kRetrySeconds,
        [this] {
            if (!freezing_ || !controller_->InPlayGame) return;
            AbstractItem* item = waiting_.Get();
            if (item && !item->destroyed) return WatchFrozen();
            // The item went while the level stood still (it was already crossing the edge, a bomb took
            // it): there is nothing left to swipe, so the level goes on and the lesson stays to be given
            // with the next one.
            Unfreeze();
            if (auto* overlay = NewTutorialPanel::Shown(*world_); overlay && overlay->InLevelLesson())
                overlay->AbortLesson();
        },
        engine::TimeKind::Real));
}

void GameGuider::ShowGame5Later(float seconds) {
    timers_.push_back(world_->Invoke(
        controller_, seconds,
        [this] {
            if (!controller_->InPlayGame) return;
            if (LessonInProgress()) return ShowGame5Later(kRetrySeconds);
            if (NewTutorialPanel* overlay = Overlay()) overlay->InitGame_5([] {});
        },
        engine::TimeKind::Real));
}

bool GameGuider::LessonInProgress() {
    if (freezing_) return true;
    NewTutorialPanel* overlay = NewTutorialPanel::Shown(*world_);
    return overlay && overlay->InLevelLesson();
}

// ---------------------------------------------------------------- points

void GameGuider::OnChange_HPHandler(int32_t, int32_t, bool) {
    // An animal escaped during the first lesson: the next one comes, and is guided again.
    if (Game_Guide1 && !freezing_) controller_->RestoreSpawn();
}

void GameGuider::OnChange_GameScoreHandler(int64_t, int64_t) {
    if (!Game_Guide1) return;
    Game_Guide1 = false;
    if (freezing_) {
        // Points from another animal while the first lesson was up: that lesson is over anyway.
        freezing_ = false;
        controller_->SetTimeScale(controller_->GetGameSetting().GameSpeed);
    }
    controller_->PauseGame(Source::Guide);
    NewTutorialPanel* overlay = Overlay();
    if (!overlay) {
        controller_->RestoreGame(Source::Guide);
        controller_->LockProgress(false);
        return;
    }
    GameLogicController* controller = controller_;
    engine::Ref<GameLogicController> alive(controller);
    overlay->InitGame_2([alive] {
        if (GameLogicController* c = alive.Get()) {
            if (!c->InPlayGame) return;
            c->RestoreGame(Source::Guide);
            c->LockProgress(false);
        }
    });
}

void GameGuider::OnSettled(const SettlementRecord&) {
    OnAbandoned();
}

void GameGuider::OnAbandoned() {
    CancelTimers();
    freezing_ = false;
    // A level lesson must not outlive its level: it would stand over the settlement.
    if (NewTutorialPanel* overlay = NewTutorialPanel::Shown(*world_)) overlay->AbortLesson();
}

void GameGuider::OnLevelStarted() {
    lastCollider = nullptr;
    if (Game_Guide1) controller_->LockProgress(true);
}

// ---------------------------------------------------------------- the hand

void GuideHand::Start() {
    am = Owner().GetComponentInChildren<AutoMove>(true);
    trail = Owner().GetComponentInChildren<GuideTrail>(true);
    if (AutoMove* m = am.Get()) {
        engine::Ref<GuideHand> self(this);
        m->SetCallBack([self] {
            if (GuideHand* h = self.Get()) h->AutoMoveCallBack();
        });
    }
}

void GuideHand::AutoMoveCallBack() {
    AutoMove* m = am.Get();
    if (!m) return;
    engine::SceneObject& o = m->Owner();
    o.SetLocalPosition({m->sourcePos.x + m->targetDelta.x, m->sourcePos.y + m->targetDelta.y});
    if (GuideTrail* t = trail.Get()) t->Clear();
    m->replay = true;
}

void GuideTrail::Clear() {
    started_ = false;
    if (auto* rect = Owner().GetComponent<engine::RectTransform>()) rect->SetSizeDelta({0.0f, width});
}

void GuideTrail::LateUpdate() {
    engine::SceneObject* f = follow.Get();
    if (!f) {
        if (auto* m = Owner().Parent() ? Owner().Parent()->GetComponentInChildren<AutoMove>(true) : nullptr)
            follow = &m->Owner();
        f = follow.Get();
        if (!f) return;
    }
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec2 at = f->LocalPosition();
    if (!started_) {
        // The pass begins at the movement's start (its rest position plus its offset).
        if (auto* m = f->GetComponent<AutoMove>()) {
            from_ = {m->sourcePos.x + m->targetDelta.x, m->sourcePos.y + m->targetDelta.y};
            if (m->sourcePos.x == 0.0f && m->sourcePos.y == 0.0f && at.x != 0.0f) return;  // not started yet
        } else {
            from_ = at;
        }
        started_ = true;
    }
    const engine::Vec2 d(at.x - from_.x, at.y - from_.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    rect->SetAnchoredPosition(from_);
    rect->SetSizeDelta({length, width});
    if (length > 0.0f) Owner().SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
}

}  // namespace pellorin
