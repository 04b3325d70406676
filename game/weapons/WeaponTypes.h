#pragma once
// The weapon classes by the type name their settings entry gives: what the skill manager makes for a
// weapon product. A class is registered once, with the reader of its settings when it needs a shape
// of its own; the three built-in weapons are always registered.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/settings/SkillSettings.h"
#include "game/weapons/AbstractSkill.h"

namespace engine {
class World;
}

namespace pellorin {

class WeaponTypes {
  public:
    // Makes a weapon object at `position` (AbstractSkill::SkillFactory of its class).
    using Factory = std::function<AbstractSkill*(engine::World&, engine::Vec3 position, const SkillParams&,
                                                 std::shared_ptr<const AbstractSkillSetting>)>;

    static WeaponTypes& Global();

    // Registers class T under `type`, and the type with the settings: `reader` reads its settings
    // file (nullptr: the type keeps the reader it has, else reads the common shape).
    template <class T>
    void Register(const std::string& type, WeaponSettingReader reader = nullptr) {
        Register(
            type,
            [](engine::World& w, engine::Vec3 position, const SkillParams& parms,
               std::shared_ptr<const AbstractSkillSetting> s) -> AbstractSkill* {
                return AbstractSkill::SkillFactory<T>(w, position, parms, std::move(s));
            },
            std::move(reader));
    }
    void Register(const std::string& type, Factory make, WeaponSettingReader reader = nullptr);
    // Forgets the class of a type (its settings stay readable): a weapon of it is no longer made.
    void Unregister(const std::string& type);
    // The maker of a type; nullptr for a type no class registered.
    const Factory* Find(const std::string& type) const;

  private:
    WeaponTypes();
    std::map<std::string, Factory> factories_;
};

}  // namespace pellorin
