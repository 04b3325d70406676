/*
 * Keeps one settings component per world and serves its assets by reference. Awake enters the
 * component in the world's ServiceRegistry and, if it has no game setting yet, fills it from
 * GameContext; Of finds it again for callers. The getters choose between test and release assets
 * on every call, so the assets must be assigned before the first read.
 */
#include "game/services/SettingManager.h"

#include <stdexcept>

#include "game/settings/GameContext.h"
#include "engine/core/ServiceRegistry.h"

namespace pellorin {

// UI and audio come from the production bundle alone; the test bundle's are ignored.
void SettingManager::Assign(const SettingsBundle& production, const SettingsBundle& test) {
    gameSetting = production.gameSetting;
    citySetting = production.citySetting;
    goldStoreSetting = production.goldStoreSetting;
    gameSetting_test = test.gameSetting;
    citySetting_test = test.citySetting;
    goldStoreSetting_test = test.goldStoreSetting;
    UIPrefabSetting = production.uiPrefabSetting;
    audioSetting = production.audioSetting;
}

// A manager registered earlier keeps its place. gameSetting alone decides about loading: if it is
// set, the other fields stay as they are, even null.
void SettingManager::Awake() {
    auto& registry = engine::ServiceRegistry::Of(GetWorld());
    if (!registry.Get<SettingManager>()) registry.Set<SettingManager>(this);
    // The scene's references are the assets the application loaded.
    if (!gameSetting) {
        auto& ctx = GameContext::Of(GetWorld());
        Assign(ctx.Production(), ctx.Test());
    }
}

void SettingManager::OnDestroy() {
    engine::ServiceRegistry::Of(GetWorld()).Clear<SettingManager>(this);
}

SettingManager* SettingManager::Of(engine::World& world) {
    auto& registry = engine::ServiceRegistry::Of(world);
    if (auto* mgr = registry.Get<SettingManager>()) return mgr;
    auto* found = world.FindComponent<SettingManager>(/*includeInactive=*/true);
    if (found) registry.Set<SettingManager>(found);
    return found;
}

namespace {
// There is no fallback to the release asset: a null city twin in test mode throws, naming
// citySetting_test.
template <class T>
const T& Need(const std::shared_ptr<const T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string("settings asset not assigned: ") + what);
    return *p;
}
}  // namespace

const GameSetting& SettingManager::GetGameSetting() const {
    return UseTest() ? Need(gameSetting_test, "gameSetting_test") : Need(gameSetting, "gameSetting");
}
const CitySetting& SettingManager::GetCitySetting() const {
    return UseTest() ? Need(citySetting_test, "citySetting_test") : Need(citySetting, "citySetting");
}
const GoldStoreSetting& SettingManager::GetGoldStoreSetting() const {
    return UseTest() ? Need(goldStoreSetting_test, "goldStoreSetting_test")
                     : Need(goldStoreSetting, "goldStoreSetting");
}
const UIPrefabSetting& SettingManager::GetUIPrefabSetting() const {
    return Need(UIPrefabSetting, "UIPrefabSetting");
}
const AudioClipSetting& SettingManager::GetAudioSetting() const {
    return Need(audioSetting, "audioSetting");
}

}  // namespace pellorin
