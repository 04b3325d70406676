#pragma once
// The built-in player: it plays levels through the real gesture path, pressing, dragging and releasing
// a pointer of its own in viewport pixels. It picks an enemy that has left the spawn area and drags
// through it towards the truck, one stroke at a time with a short pause between strokes, and never
// while the level is paused. Switch it on and off with SetEnabled.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {
class Button;
}

namespace pellorin {

class AutoPlayer : public engine::Component {
  public:
    // What the player knows of one enemy.
    struct EnemyView {
        engine::Vec2 position;
        engine::Vec2 velocity;
        float mass = 1.0f;
        bool pushed = false;  // pushed before (it may already be on its way to the truck)
    };
    // One drag: from `from` to `to` in world points.
    struct Stroke {
        engine::Vec2 from;
        engine::Vec2 to;
        engine::Vec2 aim;  // where the enemy should be when the line reaches it
    };
    struct Tuning {
        float impulse = 10.8f;       // impulse a stroke gives (swipe force setting at full fill-in speed)
        float gravity = 9.8f;        // world units per s², downwards
        float leadSeconds = 0.05f;   // how far ahead the enemy's position is predicted
        float runUp = 1.6f;          // world units of line before the enemy
        float followThrough = 0.6f;  // and after it
        float step = 0.9f;           // world units the pointer moves per frame
        float viewMargin = 0.3f;     // enemies this close to the view's edge are still played
    };

    static constexpr engine::PointerId kPointer = 7001;

    Tuning tuning;
    // Real seconds between two strokes.
    float pauseSeconds = 0.1f;
    // Where the enemies come from; empty: the live enemies of the world that have left the spawn area.
    std::function<std::vector<EnemyView>()> enemySource;
    // An item a lesson asks the player to swipe now (the tutorial's frozen animal or prop); when it gives
    // one, that is the only target.
    std::function<std::optional<EnemyView>()> focusSource;
    // Where the truck's bed is; empty: the success fence of the world.
    std::function<std::optional<engine::Vec2>()> truckSource;

    // Where the HUD's weapon button is; empty: the button "BtnWeapon" of the world's "WeaponGroup".
    std::function<engine::Button*()> weaponButtonSource;

    // Strokes started so far.
    int64_t Strokes() const { return strokes_; }
    bool InStroke() const { return down_; }
    // Times the special weapon was set off (at most once a level, as soon as its button is ready).
    int64_t WeaponPresses() const { return weaponPresses_; }

    // The stroke for the most urgent enemy that can be played, or none. `view` is the world rectangle
    // on screen (x, y = bottom left).
    static std::optional<Stroke> PlanStroke(const std::vector<EnemyView>& enemies, engine::Vec2 truck,
                                            engine::Rect view, const Tuning& tuning);

    void Update() override;
    void OnDisable() override;

  private:
    bool LevelRunning() const;
    std::vector<EnemyView> FindEnemies() const;
    std::optional<engine::Vec2> FindTruck() const;
    void Lift();
    bool InLevel() const;
    engine::Button* FindWeaponButton() const;
    void UseSpecialWeapon();

    bool down_ = false;
    std::vector<engine::Vec2> path_;  // pointer points still to visit (world)
    engine::Vec2 last_;               // where the pointer is (viewport pixels)
    float wait_ = 0.0f;
    int64_t strokes_ = 0;
    bool weaponUsed_ = false;  // in this level
    int64_t weaponPresses_ = 0;
};

}  // namespace pellorin
