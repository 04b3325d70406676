#pragma once
// Loads the whole settings tree of one configuration (production or test) into one bundle that owns
// it: game settings, cities with their levels and farms, the gold store, the UI panels and the audio
// clips. The settings manager holds the bundle for the whole run.
#include <memory>
#include <string>

#include "engine/assets/Json.h"
#include "game/settings/AudioSetting.h"
#include "game/settings/CitySetting.h"
#include "game/settings/GameSetting.h"
#include "game/settings/StoreSettings.h"
#include "game/settings/UIPrefabSetting.h"

namespace pellorin {

// The settings files, relative to the asset root. Game, city and store settings have a test twin
// with the suffix "_test"; the UI and audio settings exist once.
struct SettingsFiles {
    static std::string GameSetting(bool isTest);
    static std::string CitySetting(bool isTest);
    static std::string GoldStoreSetting(bool isTest);
    static std::string UIPrefabSetting();
    static std::string AudioSetting();
};

struct SettingsBundle {
    bool isTest = false;
    std::shared_ptr<const GameSetting> gameSetting;
    std::shared_ptr<const CitySetting> citySetting;
    std::shared_ptr<const GoldStoreSetting> goldStoreSetting;
    std::shared_ptr<const UIPrefabSetting> uiPrefabSetting;
    std::shared_ptr<const AudioClipSetting> audioSetting;
};

// Loads every settings asset of the configuration and checks that the assets agree with each other
// (level items exist in the item settings, ids of trucks, skins, seeds, animals and weapons exist in
// the store). Throws engine::AssetError naming the file, the JSON path and what is wrong.
SettingsBundle LoadSettingsBundle(const engine::AssetRoot& assets, bool isTest);

// Single assets (with the assets they reference), for tools and tests.
std::shared_ptr<const GameSetting> LoadGameSetting(const engine::AssetRoot& assets,
                                                   const std::string& relPath);
std::shared_ptr<const CitySetting> LoadCitySetting(const engine::AssetRoot& assets,
                                                   const std::string& relPath);
std::shared_ptr<const LevelSetting> LoadLevelSetting(const engine::AssetRoot& assets,
                                                     const std::string& relPath);
std::shared_ptr<const GoldStoreSetting> LoadGoldStoreSetting(const engine::AssetRoot& assets,
                                                             const std::string& relPath);
std::shared_ptr<const UIPrefabSetting> LoadUIPrefabSetting(const engine::AssetRoot& assets,
                                                           const std::string& relPath);
std::shared_ptr<const AudioClipSetting> LoadAudioClipSetting(const engine::AssetRoot& assets,
                                                             const std::string& relPath);

}  // namespace pellorin
