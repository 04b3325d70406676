#pragma once
// The props: slow motion, double bonus, the rescue wave, the bomb (and its wave), and the carnival
// that no level creates. Each kind but the bomb starts a timed feature and shows one full-screen effect
// of its kind while that feature runs; a second prop of the same kind used meanwhile shows no second
// one. The effect goes when the feature's timer stops or ends.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/items/PropItem.h"

namespace engine {
class SpriteRenderer;
class World;
}  // namespace engine

namespace pellorin {

class TimerObj;

// The full-screen effect of each prop kind while its feature runs, one set per world.
struct PropEffects {
    engine::Ref<engine::SceneObject> slow;
    engine::Ref<engine::SceneObject> multiBonus;
    engine::Ref<engine::SceneObject> rescue;
    engine::Ref<engine::SceneObject> carnival;
    static PropEffects& Of(engine::World& world);
};

class SlowProp : public PropItem {
  public:
    ColliderType GetColliderType() const override { return ColliderType::SlowProp; }
    // Slow-motion sound and screen effect, then the slow time of the setting's speed and duration.
    void FeatureMethod() override;
    // The feature timer's reports: at its end the effect and the sound go.
    static void TimerHandler(TimerObj& timer);
};

class MultiBonusProp : public PropItem {
  public:

    ColliderType GetColliderType() const override { return ColliderType::MultiBonusProp; }
    // Bonus sound and loop, screen effect, the level's double-bonus event (the HUD shows it), then the
    // score multiplier of the setting's multiple and duration.
    void FeatureMethod() override;
    static void TimerHandler(TimerObj& timer);
};

class RescueProp : public PropItem {
  public:
    ColliderType GetColliderType() const override { return ColliderType::RescueProp; }
    // Camera shake, screen effect, then the rescue wave: the level's items with their rescue weights at
    // the level's rescue interval and probability, for the setting's duration.
    void FeatureMethod() override;
    static void TimerHandler(TimerObj& timer);
};

class CarnivalProp : public PropItem {
  public:
    ColliderType GetColliderType() const override { return ColliderType::CarnivalProp; }
    void FeatureMethod() override {}
};

// The bomb: used by a weapon it lights up, shakes for 0.1 s of real time and then explodes into a
// bomb wave (camera shake, vibration, hit effect and sound).
class BombProp : public PropItem {
  public:
    static constexpr const char* kBombLightName = "BombLight";
    static constexpr float kShakeSeconds = 0.1f;

    ColliderType GetColliderType() const override { return ColliderType::BombProp; }
    // Used, the bomb only goes off: its explosion shows and removes it.
    void Use() override;
    // Once lit, only marks the bomb (its explosion removes it). A bomb that never went off (fallen out,
    // or still flying when the level ends) is removed like every item.
    void DestroyItem() override;
    // Lights and shakes the bomb; the explosion follows when the shake ends.
    void FeatureMethod() override;

    // True from the moment a weapon used the bomb.
    bool IsTriggered() const { return triggered_; }

  private:
    void Explode();
    bool triggered_ = false;
};

// The wave of an exploded bomb: grows from sizeFrom to sizeTo and fades out over its duration (real
// time), then removes itself. The enemies it reaches react to it; it reacts to nothing.
class BombWave : public AbstractItem {
  public:
    ColliderType GetColliderType() const override { return ColliderType::BombWave; }
    void InitItem() override;
    void OnGameTrigger(AbsGameCollider&, AbsGameCollider&, TriggerStatus) override {}
};

// The full-screen effect of a running prop feature: "effect1" (the prop's picture) fades in and
// breathes in the middle, "effect2" and "effect3" cover the camera's view and fade in to their alphas.
// It follows the camera through its shakes.
class PropScreenEffect : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kCoverMargin = 1.04f;

    engine::Ref<engine::SpriteRenderer> spriteRender_1;
    engine::Ref<engine::SpriteRenderer> spriteRender_2;
    engine::Ref<engine::SpriteRenderer> spriteRender_3;
    float zoomDuration = 1.0f;  // s of one breath of "effect1"
    float sprite1Fade = 1.0f;   // target alphas
    float sprite2Fade = 1.0f;
    float sprite3Fade = 1.0f;

    void Start() override;
    void LateUpdate() override;
    // Scales "effect2" and "effect3" to cover the main camera's view.
    void Adapt();
};

// Shakes the main camera for 0.3 s of game time and puts it back at the origin afterwards; nothing
// without a camera.
void ShakeMainCamera(engine::World& world);

}  // namespace pellorin
