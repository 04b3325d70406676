#pragma once
// The settings of the weapons. The game settings list one entry per weapon, naming its type and its
// settings file; each names the store's weapon product it belongs to. The settings shape of a type is
// chosen by the type's name (WeaponSettingTypes).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/core/Math.h"
#include "game/settings/SettingsCommon.h"

namespace pellorin {

// Longest texts the weapon screen has room for (bytes of UTF-8).
inline constexpr size_t kMaxWeaponTitleBytes = 48;
inline constexpr size_t kMaxWeaponDescriptionBytes = 160;

// What every weapon's settings hold.
struct AbstractSkillSetting : AbstractSetting {
    // The weapon class that is made for it, by its registered type name.
    std::string type;
    int32_t ProductId = 0;  // id of the weapon product in the store's skills list
    // Template of the weapon's look and colliders ("" for a weapon that draws itself, as the swipe).
    std::string skillPrefab;
    // What the weapon screen calls the weapon and says it does, in the source language ("" none).
    std::string title;
    std::string description;
};

// Look of the drawn swipe line: its colour runs from the oldest point to the newest.
struct LineMaterial {
    engine::Color startColor;
    engine::Color endColor;
};

struct SwipeSkillSetting : AbstractSkillSetting {
    SwipeSkillSetting() { type = "Swipe"; }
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
    PatSkillSetting() { type = "Pat"; }
    float moveTweenDuration = 0.0f;     // s
    float rotateTweenDuration = 0.0f;   // s
    float destroyTimerDuration = 0.0f;  // s
};

struct BasketSkillSetting : AbstractSkillSetting {
    BasketSkillSetting() { type = "Basket"; }
    float moveTweenDuration = 0.0f;
    float rotateTweenDuration = 0.0f;
    float destroyTimerDuration = 0.0f;
};

SwipeSkillSetting ReadSwipeSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
PatSkillSetting ReadPatSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
BasketSkillSetting ReadBasketSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
// The shape of a weapon that needs nothing beyond name, ProductId and skillPrefab (a template).
AbstractSkillSetting ReadWeaponSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

// Reads one weapon's settings file into the record its class expects.
using WeaponSettingReader =
    std::function<std::shared_ptr<AbstractSkillSetting>(const engine::JsonReader&, SettingsLoadContext&)>;

// The weapon types the settings may name, each with the reader of its settings. "Swipe", "Pat" and
// "Basket" are always known; a weapon class adds its type when it registers (WeaponTypes), so an
// entry naming a type no class registered is refused at load.
class WeaponSettingTypes {
  public:
    static WeaponSettingTypes& Global();

    // Adds or replaces a type; without a reader the type reads the common shape (ReadWeaponSetting).
    void Add(const std::string& type, WeaponSettingReader reader = nullptr);
    const WeaponSettingReader* Find(const std::string& type) const;
    // The known type names, sorted (for messages).
    std::vector<std::string> Names() const;

  private:
    WeaponSettingTypes();
    std::map<std::string, WeaponSettingReader> readers_;
};

// One entry of the game settings' "weapons" list: {"type": name, "setting": settings file}.
std::shared_ptr<const AbstractSkillSetting> ReadWeaponEntry(const engine::JsonReader& r,
                                                            SettingsLoadContext& ctx);

}  // namespace pellorin
