#pragma once
// The settings of the three weapons. Each names the store's weapon product it belongs to.
#include <cstdint>
#include <string>

#include "engine/assets/Curve.h"
#include "engine/core/Math.h"
#include "game/settings/SettingsCommon.h"

namespace pellorin {

struct AbstractSkillSetting : AbstractSetting {
    int32_t ProductId = 0;  // id of the weapon product in the store's skills list
};

// Look of the drawn swipe line: its colour runs from the oldest point to the newest.
struct LineMaterial {
    engine::Color startColor;
    engine::Color endColor;
};

struct SwipeSkillSetting : AbstractSkillSetting {
    float PerfectDuration = 0.0f;     // s: one struck enemy leaves the perfect window per period
    float colliderDuration = 0.0f;    // s: the collider path loses its oldest point per period
    float edgeRadius = 0.0f;          // world units
    float artDuration = 0.0f;         // s: the drawn path loses its oldest point per period
    engine::AnimationCurve artCurve;  // width of the line along its length (0 oldest … 1 newest)
    LineMaterial artMat;
    float pointDistance = 0.0f;     // world units: a new point needs at least this distance
    int32_t pointCount = 0;         // most points kept per path
    int32_t pointInitCount = 0;     // points recorded unconditionally at the start
    float tweenDistance = 0.0f;     // world units: fill-in spacing of fast moves (0: no fill-in)
    std::string skillParticle;      // effect template dropped at every new point
    float burnPathDuration = 0.0f;  // s: the burning path loses its oldest point per period
    std::string burnPahParticle;    // effect template laid along the burning path
};

// The pat and the basket share one shape.
struct PatSkillSetting : AbstractSkillSetting {
    float moveTweenDuration = 0.0f;     // s
    float rotateTweenDuration = 0.0f;   // s
    float destroyTimerDuration = 0.0f;  // s
    std::string skillPrefab;            // template of the weapon's look and colliders
};

struct BasketSkillSetting : AbstractSkillSetting {
    float moveTweenDuration = 0.0f;
    float rotateTweenDuration = 0.0f;
    float destroyTimerDuration = 0.0f;
    std::string skillPrefab;
};

SwipeSkillSetting ReadSwipeSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
PatSkillSetting ReadPatSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
BasketSkillSetting ReadBasketSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
