#include "game/settings/SkillSettings.h"

namespace pellorin {

namespace {
void ReadAbstractSkillSetting(const engine::JsonReader& r, AbstractSkillSetting& out) {
    ReadAbstractSetting(r, out);
    out.ProductId = ReadIntAtLeast(r, "ProductId", 0);
}

// A period of a repeating routine: zero would make it spin within one frame.
float ReadPeriod(const engine::JsonReader& r, const std::string& key) {
    return ReadPositiveAtMost(r, key, kMaxSeconds);
}

template <class T>
T ReadTweenSkill(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    T s;
    ReadAbstractSkillSetting(r, s);
    s.moveTweenDuration = ReadFloatIn(r, "moveTweenDuration", 0.0f, kMaxSeconds);
    s.rotateTweenDuration = ReadFloatIn(r, "rotateTweenDuration", 0.0f, kMaxSeconds);
    s.destroyTimerDuration = ReadFloatIn(r, "destroyTimerDuration", 0.0f, kMaxSeconds);
    s.skillPrefab = ReadTemplateRef(r, "skillPrefab", ctx.Assets());
    return s;
}
}  // namespace

SwipeSkillSetting ReadSwipeSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    SwipeSkillSetting s;
    ReadAbstractSkillSetting(r, s);
    s.PerfectDuration = ReadPeriod(r, "PerfectDuration");
    s.colliderDuration = ReadPeriod(r, "colliderDuration");
    s.edgeRadius = ReadFloatIn(r, "edgeRadius", 0.0f, kMaxWorldLength);
    s.artDuration = ReadPeriod(r, "artDuration");
    s.artCurve = engine::AnimationCurve::Read(r, "artCurve");
    engine::JsonReader mat = r.Object("artMat");
    s.artMat.startColor = mat.ReadColor("startColor");
    s.artMat.endColor = mat.ReadColor("endColor");
    s.pointDistance = ReadFloatIn(r, "pointDistance", 0.0f, kMaxWorldLength);
    s.pointCount = ReadIntAtLeast(r, "pointCount", 2);
    s.pointInitCount = ReadIntAtLeast(r, "pointInitCount", 0);
    s.tweenDistance = ReadFloatIn(r, "tweenDistance", 0.0f, kMaxWorldLength);
    s.skillParticle = ReadTemplateRef(r, "skillParticle", ctx.Assets());
    s.burnPathDuration = ReadPeriod(r, "burnPathDuration");
    s.burnPahParticle = ReadTemplateRef(r, "burnPahParticle", ctx.Assets());
    return s;
}

PatSkillSetting ReadPatSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    return ReadTweenSkill<PatSkillSetting>(r, ctx);
}

BasketSkillSetting ReadBasketSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    return ReadTweenSkill<BasketSkillSetting>(r, ctx);
}

}  // namespace pellorin
