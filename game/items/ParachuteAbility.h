#pragma once
// The parachute: the enemy is thrown on a steeper path of its own, opens a parachute at the top of its
// flight and sinks slowly, drifting right, until the first push tears the parachute away.
#include "engine/core/Object.h"
#include "game/items/AbsEnemyAbility.h"

namespace engine {
class Rigidbody2D;
class SceneObject;
}  // namespace engine

namespace pellorin {

class TimerObj;

class ParachuteAbility : public AbsEnemyAbility {
  public:
    static constexpr const char* kMassCenterName = "MassCenter";
    static constexpr float kWatchSeconds = 9999.0f;  // the watch for the top of the flight
    static constexpr float kOpenDriftX = 1.0f;       // world units per second once open
    static constexpr float kOpenSeconds = 0.2f;      // the parachute grows, real time
    static constexpr float kCloseSeconds = 0.2f;     // and shrinks and fades when torn away

    // Watches for the top of the flight (game time).
    engine::Ref<TimerObj> timer;
    engine::Ref<engine::Rigidbody2D> rigidbody;
    // The opened parachute (a child of the enemy).
    engine::Ref<engine::SceneObject> parachuteObj;
    // The parachute is open: drag acts in every physics step.
    bool isActive = false;
    engine::Ref<engine::SceneObject> particleObj;  // not used

    // Own throw velocity from the setting's ranges, the watch for the top, the push that cancels.
    void PrepareAbility() override;
    // Opens the parachute: the template under the enemy, the centre of mass at its "MassCenter", a
    // drift to the right, a swing of the enemy and the parachute growing in.
    void UseAbility() override;
    // The drag: an upward force of drag × mass.
    void FixedUpdate() override;
    // Stops the watch; an opened parachute shrinks and fades out (it stays on the enemy, invisible).
    void OnDestroy() override;

    // The enemy's OnAttacked handler.
    void OnEnemyAttacked();

    const ParachuteSetting* Setting() const { return GetSetting<ParachuteSetting>(); }

  private:
    void WatchTop(TimerObj& watch);
    bool subscribed_ = false;
};

}  // namespace pellorin
