#pragma once
// Small weapon settings written in code and a world to run weapons in.
#include <memory>

#include "engine/assets/Curve.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/settings/SkillSettings.h"

namespace weapons_test {

// A swipe with round numbers: fill-in every 1 unit, points kept at least 0.25 apart, 3 points always
// recorded, at most 8 points; drains every 0.1 s (collider) / 0.2 s (line).
inline std::shared_ptr<pellorin::SwipeSkillSetting> SwipeSetting() {
    auto s = std::make_shared<pellorin::SwipeSkillSetting>();
    s->name = "Swipe";
    s->ProductId = 0;
    s->PerfectDuration = 0.5f;
    s->colliderDuration = 0.1f;
    s->edgeRadius = 0.1f;
    s->artDuration = 0.2f;
    s->artCurve = engine::AnimationCurve::Linear(0.0f, 0.02f, 1.0f, 0.2f);
    s->artMat.startColor = {1, 1, 1, 0};
    s->artMat.endColor = {1, 1, 1, 1};
    s->pointDistance = 0.25f;
    s->pointCount = 8;
    s->pointInitCount = 3;
    s->tweenDistance = 1.0f;
    s->burnPathDuration = 0.3f;
    return s;
}

}  // namespace weapons_test
