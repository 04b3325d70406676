/*
 * Keeps a table from type names to the functions that make their weapons. The shared table is
 * built at first use with the built-in weapons in it, and registering a class also makes its type
 * known to the settings.
 */
#include "game/weapons/WeaponTypes.h"

#include "game/weapons/BasketSkill.h"
#include "game/weapons/PatSkill.h"
#include "game/weapons/SwipeSkill.h"

namespace pellorin {

WeaponTypes::WeaponTypes() {
    // The built-in weapons; their settings shapes are built into the settings (WeaponSettingTypes).
    Register<SwipeSkill>("Swipe");
    Register<PatSkill>("Pat");
    Register<BasketSkill>("Basket");
}

WeaponTypes& WeaponTypes::Global() {
    static WeaponTypes types;
    return types;
}

void WeaponTypes::Register(const std::string& type, Factory make, WeaponSettingReader reader) {
    factories_[type] = std::move(make);
    WeaponSettingTypes& settings = WeaponSettingTypes::Global();
    if (reader || !settings.Find(type)) settings.Add(type, std::move(reader));
}

void WeaponTypes::Unregister(const std::string& type) {
    factories_.erase(type);
}

// The pointer leads into the map, so it must not be used after that type is unregistered.
const WeaponTypes::Factory* WeaponTypes::Find(const std::string& type) const {
    auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace pellorin
