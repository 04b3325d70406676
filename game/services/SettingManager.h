#pragma once
// Hands out the settings assets: the test twins of the game, city and store settings while the game
// runs in its test configuration, the release ones otherwise; one UI settings asset for both.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/settings/SettingsLoader.h"

namespace pellorin {

class SettingManager : public engine::Component {
  public:
    std::shared_ptr<const GameSetting> gameSetting;
    std::shared_ptr<const CitySetting> citySetting;
    std::shared_ptr<const GoldStoreSetting> goldStoreSetting;
    std::shared_ptr<const GameSetting> gameSetting_test;
    std::shared_ptr<const CitySetting> citySetting_test;
    std::shared_ptr<const GoldStoreSetting> goldStoreSetting_test;
    std::shared_ptr<const pellorin::UIPrefabSetting> UIPrefabSetting;
    std::shared_ptr<const AudioClipSetting> audioSetting;

    // Takes the assets of both configurations (the scene's references to them).
    void Assign(const SettingsBundle& production, const SettingsBundle& test);

    // The assets of the configuration in use, shared.
    std::shared_ptr<const CitySetting> CitySettingPtr() const {
        return UseTest() ? citySetting_test : citySetting;
    }
    std::shared_ptr<const GoldStoreSetting> GoldStoreSettingPtr() const {
        return UseTest() ? goldStoreSetting_test : goldStoreSetting;
    }

    const GameSetting& GetGameSetting() const;
    const CitySetting& GetCitySetting() const;
    const GoldStoreSetting& GetGoldStoreSetting() const;
    const pellorin::UIPrefabSetting& GetUIPrefabSetting() const;
    const AudioClipSetting& GetAudioSetting() const;

    // Whether the test twins are handed out; GameMain sets it from its test flag at creation.
    bool useTest = false;

    void Awake() override;
    void OnDestroy() override;

    // The world's settings manager: the registered one, else the first in the scene; nullptr if none.
    static SettingManager* Of(engine::World& world);

  private:
    bool UseTest() const { return useTest; }
};

}  // namespace pellorin
