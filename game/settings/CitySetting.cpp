#include "game/settings/CitySetting.h"

#include <cstdio>

#include "game/settings/EndlessLevels.h"

namespace pellorin {

const std::vector<std::string>& SpawnIntervalModeNames() {
    static const std::vector<std::string> names = {"Normal", "ProgressCurve"};
    return names;
}

ItemData ReadItemData(const engine::JsonReader& r) {
    ItemData d;
    d.type = ReadEnumAs<GameItemType>(r, "type", GameItemTypeNames(), d.type);
    d.interval = ReadFloatIn(r, "interval", 0.0f, kMaxSeconds, d.interval);
    d.Weight = ReadIntAtLeast(r, "Weight", 0, d.Weight);
    d.RescueWeight = ReadIntAtLeast(r, "ResuceWeight", 0, d.RescueWeight);
    return d;
}

AbilityData ReadAbilityData(const engine::JsonReader& r) {
    AbilityData d;
    d.type = ReadEnumAs<AbilityType>(r, "type", AbilityTypeNames());
    d.interval = ReadFloatIn(r, "interval", 0.0f, kMaxSeconds);
    d.Weight = ReadIntAtLeast(r, "Weight", 0, d.Weight);
    return d;
}

namespace {
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// The spawn interval is the level's Interval times this curve: a value of 0 or below would throw an
// item every frame. Only what MinMaxCurve::Evaluate uses is checked (the maximum constant, or the
// maximum curve times its multiplier).
void RefuseNonPositiveInterval(const engine::JsonReader& level, const engine::MinMaxCurve& c) {
    const std::string at = level.PathOf("intervalCurve");
    auto refuse = [&](const std::string& where, float value, const std::string& which = "") {
        throw engine::AssetError(level.File(), at + where,
                                 "expected a spawn interval factor above 0" + which + ", found " + Number(value));
    };
    if (c.mode == engine::MinMaxCurveMode::Constant || c.mode == engine::MinMaxCurveMode::TwoConstants) {
        if (!(c.constantMax > 0.0f)) refuse("/constantMax", c.constantMax);
        return;
    }
    if (!(c.curveMultiplier > 0.0f)) refuse("/curveMultiplier", c.curveMultiplier);
    const std::vector<engine::Keyframe>& keys = c.curveMax.Keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (!(keys[i].value > 0.0f)) refuse("/curveMax", keys[i].value, " at time " + Number(keys[i].time));
}
}  // namespace

LevelData ReadLevelData(const engine::JsonReader& r) {
    LevelData d;
    // An authored id is only checked for its type: the list position wins.
    d.id = r.Int("id", 0);
    d.name = r.String("name");
    d.TotalTime = ReadIntIn(r, "TotalTime", 1, kMaxLevelSeconds, d.TotalTime);
    d.bonusMultiplier = r.Float("bonusMultiplier", d.bonusMultiplier);
    d.multiplier = r.Float("multiplier", d.multiplier);
    // Gold is the score divided by this factor, so it must not be zero or negative.
    d.sourceMultiplier = r.Float("sourceMultiplier", d.sourceMultiplier);
    if (!(d.sourceMultiplier > 0.0f)) r.Fail("sourceMultiplier", "expected a number above 0");
    d.comboMultiple = r.Float("comboMultiple", d.comboMultiple);
    // A spawn interval of 0 would throw an item every frame; the chances are probabilities.
    d.Interval = ReadPositiveAtMost(r, "Interval", kMaxSeconds, d.Interval);
    d.Probability = ReadFloatIn(r, "Probability", 0.0f, 1.0f, d.Probability);
    d.RescueInterval = ReadPositiveAtMost(r, "ResuceInterval", kMaxSeconds, d.RescueInterval);
    d.RescueProbability = ReadFloatIn(r, "ResuceProbability", 0.0f, 1.0f, d.RescueProbability);
    d.DangerousTime = ReadFloatIn(r, "DangerousTime", 0.0f, kMaxSeconds, d.DangerousTime);
    if (r.Has("intervalCurve")) {
        d.intervalCurve = engine::MinMaxCurve::Read(r, "intervalCurve");
        RefuseNonPositiveInterval(r, d.intervalCurve);
    }
    d.Items = ReadObjectList<ItemData>(r, "Items", ReadItemData);
    // Nothing to throw: the level would wait for ever for an item to end it.
    if (d.Items.empty()) r.Fail("Items", "expected at least one item");
    d.abilitys = ReadOptionalObjectList<AbilityData>(r, "abilitys", ReadAbilityData);
    return d;
}

LevelSetting ReadLevelSetting(const engine::JsonReader& r, SettingsLoadContext&) {
    LevelSetting s;
    s.levels = ReadObjectList<LevelData>(r, "levels", ReadLevelData);
    if (s.levels.empty()) r.Fail("levels", "expected at least one level");
    for (size_t i = 0; i < s.levels.size(); ++i) s.levels[i].id = int32_t(i);
    return s;
}

CityData ReadCityData(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    CityData c;
    c.id = r.Int("id", 0);
    c.name = r.String("name");
    c.BGPrefabPath = r.String("BGPrefabPath");
    if (r.Has("UIImage")) c.UIImage = ReadPictureRef(r, "UIImage", ctx.Assets());
    c.offlineMultiplier = r.Int("offlineMultiplier", c.offlineMultiplier);
    c.seedId = ReadIntAtLeast(r, "seedId", 0);
    c.levelSetting = ctx.Ref<LevelSetting>(r, "levelSetting", ReadLevelSetting);
    c.farm = ctx.Ref<FarmSetting>(r, "farm", ReadFarmSetting);
    return c;
}

CitySetting ReadCitySetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    CitySetting s;
    s.cities = ReadObjectList<CityData>(r, "citys",
                                       [&](const engine::JsonReader& e) { return ReadCityData(e, ctx); });
    if (s.cities.empty()) r.Fail("citys", "expected at least one city");
    for (size_t i = 0; i < s.cities.size(); ++i) s.cities[i].id = int32_t(i);
    if (r.Has("endlessLevels")) s.endless = ReadEndlessLevelSetting(r.Object("endlessLevels"));
    return s;
}

}  // namespace pellorin
