/*
 * Serves the same kinds of settings as SettingManager under a component type of its own. Registry
 * entries are looked up by type, so the two register independently, though both fill themselves
 * from the same GameContext. Awake registers and loads, the getters read, and OnDestroy withdraws
 * the entry.
 */
#include "game/services/SettingMananger.h"

#include <stdexcept>

#include "game/settings/GameContext.h"
#include "engine/core/ServiceRegistry.h"

namespace pellorin {

void SettingMananger::Assign(const SettingsBundle& production, const SettingsBundle& test) {
    gameSetting = production.gameSetting;
    citySetting = production.citySetting;
    goldStoreSetting = production.goldStoreSetting;
    gameSetting_test = test.gameSetting;
    citySetting_test = test.citySetting;
    goldStoreSetting_test = test.goldStoreSetting;
    UIPrefabSetting = production.uiPrefabSetting;
    audioSetting = production.audioSetting;
}

// When gameSetting is null, Assign replaces every asset field, including ones that were set
// before.
void SettingMananger::Awake() {
    auto& registry = engine::ServiceRegistry::Of(GetWorld());
    if (!registry.Get<SettingMananger>()) registry.Set<SettingMananger>(this);
    // The scene's references are the assets the application loaded.
    if (!gameSetting) {
        auto& ctx = GameContext::Of(GetWorld());
        Assign(ctx.Production(), ctx.Test());
    }
}

// Of returns a registered pointer without searching further, so the entry must not outlive the
// component.
void SettingMananger::OnDestroy() {
    engine::ServiceRegistry::Of(GetWorld()).Clear<SettingMananger>(this);
}

// Registering the found component spares later calls the scene search. It does not load assets;
// that is left to Awake or Assign.
SettingMananger* SettingMananger::Of(engine::World& world) {
    auto& registry = engine::ServiceRegistry::Of(world);
    if (auto* mgr = registry.Get<SettingMananger>()) return mgr;
    auto* found = world.FindComponent<SettingMananger>(/*includeInactive=*/true);
    if (found) registry.Set<SettingMananger>(found);
    return found;
}

namespace {
// The returned reference shares no ownership, so it is valid only while some shared_ptr still
// holds the asset.
template <class T>
const T& Need(const std::shared_ptr<const T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string("settings asset not assigned: ") + what);
    return *p;
}
}  // namespace

const GameSetting& SettingMananger::GetGameSetting() const {
    return UseTest() ? Need(gameSetting_test, "gameSetting_test") : Need(gameSetting, "gameSetting");
}
const CitySetting& SettingMananger::GetCitySetting() const {
    return UseTest() ? Need(citySetting_test, "citySetting_test") : Need(citySetting, "citySetting");
}
const GoldStoreSetting& SettingMananger::GetGoldStoreSetting() const {
    return UseTest() ? Need(goldStoreSetting_test, "goldStoreSetting_test")
                     : Need(goldStoreSetting, "goldStoreSetting");
}
const UIPrefabSetting& SettingMananger::GetUIPrefabSetting() const {
    return Need(UIPrefabSetting, "UIPrefabSetting");
}
const AudioClipSetting& SettingMananger::GetAudioSetting() const {
    return Need(audioSetting, "audioSetting");
}

}  // namespace pellorin
