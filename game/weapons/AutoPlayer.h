#pragma once
// The built-in player: it plays levels through the real gesture path, pressing, dragging and releasing
// a pointer of its own in viewport pixels. It picks an enemy that has left the spawn area and drags
// through it towards the truck, one stroke at a time with a short pause between strokes, and never
// while the level is paused. Switch it on and off with SetEnabled. Its skill makes it play like a
// person: it notices a new animal only after a moment, its lines miss a little, its hand has a top
// speed, and it thinks of the special weapon when the field gets busy (the expert plays faultlessly).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {
class Button;
}

namespace pellorin {

// How well the built-in player plays.
enum class AutoPlaySkill { Novice, Casual, Expert };
// "novice", "casual" or "expert"; nullopt for anything else.
std::optional<AutoPlaySkill> ParseAutoPlaySkill(const std::string& name);
const char* AutoPlaySkillName(AutoPlaySkill skill);

// What makes one skill play like a person of that skill.
struct AutoPlaySkillProfile {
    float reactionMin = 0.0f;   // real seconds from an animal's arrival on the field until it is
    float reactionMax = 0.0f;   // noticed, drawn evenly from this range for every animal
    float aimError = 0.0f;      // world units: spread (standard deviation) of where the line crosses
    float angleError = 0.0f;    // radians: spread of the stroke's direction
    float strokesPerSecond = 0.0f;  // the hand's top rate of strokes; 0: no limit but the pause
    int weaponWhenBusy = 0;     // sets off the special weapon once this many animals are noticed at a
                                // time; 0: as soon as its button is ready
    float weaponForget = 0.0f;  // chance that it does not think of the special weapon in a level
    // The profile of each skill; the expert is the faultless player.
    static AutoPlaySkillProfile For(AutoPlaySkill skill);
};

class AutoPlayer : public engine::Component {
  public:
    // What the player knows of one enemy.
    struct EnemyView {
        engine::Vec2 position;
        engine::Vec2 velocity;
        float mass = 1.0f;
        bool pushed = false;  // pushed before (it may already be on its way to the truck)
        uint64_t id = 0;      // the same animal has the same id from frame to frame; 0: not known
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

    // Plays at this skill from now on; its random faults are drawn from a source seeded with `seed`,
    // so a run is repeatable. The default is the expert.
    void SetSkill(AutoPlaySkill skill, uint64_t seed);
    // Plays by this profile (a designer's own mix of faults); Skill() stays what it was.
    void SetProfile(const AutoPlaySkillProfile& profile, uint64_t seed);
    AutoPlaySkill Skill() const { return skill_; }
    const AutoPlaySkillProfile& Profile() const { return profile_; }
    // A stroke moved by aim errors: the line crosses `offset` away from the planned point and is
    // turned by `angle` radians about it.
    static Stroke Misaim(const Stroke& planned, engine::Vec2 offset, float angle, const Tuning& tuning);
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
    std::vector<EnemyView> FindEnemies();
    std::optional<engine::Vec2> FindTruck() const;
    void Lift();
    bool InLevel() const;
    engine::Button* FindWeaponButton() const;
    void UseSpecialWeapon(size_t noticed);
    // The enemies this player has noticed by now (all of them for the expert).
    std::vector<EnemyView> Noticed(std::vector<EnemyView> enemies, double now);
    uint64_t IdOf(const std::shared_ptr<engine::LifeToken>& life);
    float Gaussian(float spread);

    bool down_ = false;
    std::vector<engine::Vec2> path_;  // pointer points still to visit (world)
    engine::Vec2 last_;               // where the pointer is (viewport pixels)
    float wait_ = 0.0f;
    int64_t strokes_ = 0;
    bool weaponUsed_ = false;  // in this level
    bool weaponForgotten_ = false;  // decided once a level
    bool weaponDecided_ = false;
    int64_t weaponPresses_ = 0;

    AutoPlaySkill skill_ = AutoPlaySkill::Expert;
    AutoPlaySkillProfile profile_ = AutoPlaySkillProfile::For(AutoPlaySkill::Expert);
    engine::Random random_{1};
    double lastStrokeAt_ = -1e9;        // real time of the last stroke's start
    std::map<uint64_t, double> noticeAt_;  // animal id -> real time it is noticed
    std::vector<std::pair<std::weak_ptr<engine::LifeToken>, uint64_t>> ids_;
    uint64_t nextId_ = 1;
};

}  // namespace pellorin
