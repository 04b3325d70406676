/*
 * Animates HUD objects and ties the HUD's component types to their template names. The spin and
 * the pulse advance by unscaled time, so they keep moving at the same pace while the level is
 * slowed or stopped. During registration each template value falls back to the one the component
 * already holds, and durations out of range are reported through the reader.
 */
#include "game/screens/hud/HudComponents.h"

#include <cmath>
#include <numbers>

#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "game/screens/hud/GamePanel.h"
#include "game/screens/hud/NumberEffects.h"
#include "game/screens/hud/SettlementPanel.h"
#include "game/screens/common/RewardPanel.h"

namespace pellorin {

void HudSpin::Update() {
    engine::SceneObject& o = Owner();
    // The remainder keeps the angle within one turn however long the spin lasts: 350 plus a step
    // of 18 gives 8, not 368.
    o.SetLocalRotation(std::fmod(o.LocalRotation() + speed * GetWorld().Time().unscaledDeltaTime, 360.0f));
}

void HudPulse::Update() {
    // Guards the division below, since period can also be set without passing the template check.
    if (period <= 0.0f) return;
    phase_ = std::fmod(phase_ + GetWorld().Time().unscaledDeltaTime / period, 1.0f);
    // Maps the phase to a smooth there-and-back: 0 gives min, 0.5 gives max, and 1 is min again,
    // so the wrap shows no jump.
    const float t = 0.5f - 0.5f * std::cos(phase_ * 2.0f * std::numbers::pi_v<float>);
    Owner().SetLocalScale(engine::Vec2(min + (max - min) * t, min + (max - min) * t));
}

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<GamePanel>(
        "GamePanel", [](GamePanel& p, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
            p.comboPrefab = r.FileRef("comboPrefab", ctx.assets, "");
            p.perfectPrefab = r.FileRef("perfectPrefab", ctx.assets, "");
            p.comboPosName = r.String("comboPos", p.comboPosName);
            p.perfectPosName = r.String("perfectPos", p.perfectPosName);
            p.PerfectDuration = r.Float("PerfectDuration", p.PerfectDuration);
            // The negated comparison also rejects NaN, which a plain "less than 0" test would let
            // through.
            if (!(p.PerfectDuration >= 0.0f)) r.Fail("PerfectDuration", "expected a duration of 0 s or more");
        });
    RegisterNumberEffects(registry);
    registry.Register<SettlementPanel>("SettlementPanel");
    registry.Register<RewardPanel>("RewardPanel");
    registry.Register<HudSpin>("HudSpin",
                               [](HudSpin& s, const engine::JsonReader& r, const engine::TemplateContext&) {
                                   s.speed = r.Float("speed", s.speed);
                               });
    registry.Register<HudPulse>("HudPulse",
                                [](HudPulse& s, const engine::JsonReader& r, const engine::TemplateContext&) {
                                    s.min = r.Float("min", s.min);
                                    s.max = r.Float("max", s.max);
                                    s.period = r.Float("period", s.period);
                                    if (!(s.period > 0.0f))
                                        r.Fail("period", "expected a positive number of seconds");
                                });
}

}  // namespace pellorin
