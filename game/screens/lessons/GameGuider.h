#pragma once
// The level lessons of the tutorial, given inside a real level. The guide watches the level: when the
// first animal, the first slow-motion prop or the first rescue prop comes, it lets the item fall for a
// moment, then almost freezes the level and shows the overlay's moving hand drawing the swipe from the
// item to the truck; when the player swipes that very item the level runs again. After the first points
// it explains the goal and only then lets the level clock run. One guide serves every level of a run.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/LevelContext.h"

namespace pellorin {

class AbsGameCollider;
class AbstractItem;
class AutoMove;
class GameLogicController;
class NewTutorialPanel;
struct SettlementRecord;

class GameGuider {
  public:
    static constexpr float kFallSeconds = 0.8f;
    static constexpr float kFrozenScale = 0.001f;
    static constexpr float kGame5Delay = 2.0f;
    // How often a lesson that found another one on screen looks again.
    static constexpr float kRetrySeconds = 0.5f;

    // Subscribes to the level's events; with lesson 1 to give, the level's progress stays locked until
    // the score lesson ends.
    GameGuider(GameLogicController& controller, bool Game_Guide1, bool Game_Guide3, bool Game_Guide4);
    ~GameGuider();
    GameGuider(const GameGuider&) = delete;
    GameGuider& operator=(const GameGuider&) = delete;

    bool Game_Guide1 = false;
    bool Game_Guide2 = false;
    bool Game_Guide3 = false;
    bool Game_Guide4 = false;
    // The last item reported as swiped (compared by handle: a new item may reuse an old one's address).
    engine::Ref<AbsGameCollider> lastCollider;

    void SpawnHandler(AbstractItem* item);
    void OnChange_HPHandler(int32_t curPoint, int32_t realPoint, bool isBomb);
    void OnChange_GameScoreHandler(int64_t curPoint, int64_t realPoint);
    void SwipeItemHandler(AbsGameCollider* gcollider);
    // The level was settled: the lesson on screen closes, the waits are dropped, the clock lock goes.
    void OnSettled(const SettlementRecord& record);
    // The level was given up: as at a settlement, nothing of the lesson outlives it.
    void OnAbandoned();

    // A later level of the run starts: while the first lesson is still to be given its clock is locked.
    void OnLevelStarted();
    // Whether a lesson holds the level frozen right now.
    bool Freezing() const { return freezing_; }
    // The item the frozen lesson waits for the player to swipe (nullptr when none).
    AbstractItem* WaitingItem() const { return freezing_ ? waiting_.Get() : nullptr; }

  private:
    enum class Lesson { Game1, Game3, Game4 };
    void Arm(AbstractItem* item, Lesson lesson, engine::TimeKind clock);
    void Freeze(engine::Ref<AbstractItem> item, Lesson lesson);
    void Unfreeze();
    bool FrozenFor(Lesson lesson) const;
    // While the first lesson is to be given only one animal is in play at a time: when it goes without
    // a hit point change (which lets the next one come), the next one comes all the same.
    void WatchGuided(engine::Ref<AbstractItem> item);
    // While the level is frozen: when the item the lesson waits for is gone, the freeze ends.
    void WatchFrozen();
    // The rescue lesson's second page, once no other lesson is on screen.
    void ShowGame5Later(float seconds);
    // Whether a level lesson is on the overlay or holds the level frozen. A level lesson that comes
    // meanwhile waits for it: opening over it would cut it short and drop what its end does (the score
    // lesson's end lets the level's clock run again). A menu lesson left open is replaced, as before.
    bool LessonInProgress();
    NewTutorialPanel* Overlay();
    void CancelTimers();

    GameLogicController* controller_;
    engine::World* world_;
    std::vector<uint64_t> timers_;
    bool freezing_ = false;
    Lesson frozenFor_ = Lesson::Game1;
    engine::Ref<AbstractItem> waiting_;
};

// The moving hand of a level lesson: its movement child plays one pass of the swipe, then the hand goes
// back to the start of the pass, the trail is cleared and the pass plays again.
class GuideHand : public engine::Component {
  public:
    engine::Ref<class GuideTrail> trail;
    engine::Ref<AutoMove> am;

    void Start() override;
    void AutoMoveCallBack();
};

// The trail a lesson hand leaves: a streak on the overlay from where the pass began to where the moving
// object is now.
class GuideTrail : public engine::Component {
  public:
    // The moving object (a sibling of the trail).
    engine::Ref<engine::SceneObject> follow;
    float width = 46.0f;

    void Clear();
    void LateUpdate() override;

  private:
    engine::Vec2 from_;
    bool started_ = false;
};

}  // namespace pellorin
