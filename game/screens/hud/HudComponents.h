#pragma once
// The component types of the HUD, the settlement screen and the reward pop-up, and two small idle
// motions their templates use for the result effects (a spin and a pulse, both in real time so they
// keep moving while a level is paused or settled).
#include "engine/core/Scene.h"

namespace engine {
class ComponentRegistry;
}

namespace pellorin {

// Turns its object about z at `speed` degrees per real second (negative: clockwise).
class HudSpin : public engine::Component {
  public:
    float speed = 30.0f;
    void Update() override;
};

// Scales its object back and forth between `min` and `max` once every `period` real seconds.
class HudPulse : public engine::Component {
  public:
    float min = 0.9f;
    float max = 1.1f;
    float period = 1.0f;
    void Update() override;

  private:
    float phase_ = 0.0f;
};

// Registers "GamePanel", "SettlementPanel", "RewardPanel", "HudSpin" and "HudPulse" with their
// template fields (GamePanel: comboPrefab, comboPos, perfectPrefab, perfectPos, PerfectDuration).
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
