#pragma once
// What the game hands out to every part of it, once per world: the settings of the configuration in
// use, the player's records and the store, the audio manager and the play field's scene roots.
// GameMain, the game's root, installs it at its creation; the layers below GameMain reach the game's
// services here instead of through GameMain. The records and store part works without a scene, so it
// can be tried on its own.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/data/PersistentDataMgr.h"
#include "game/economy/GoldStore.h"
#include "game/settings/CitySetting.h"
#include "game/settings/GameSetting.h"
#include "game/settings/StoreSettings.h"

namespace engine {
class Camera;
}

namespace pellorin {

class AudioMgr;
class GameFarm;
class SettingMananger;
struct UIPrefabSetting;

class GameServices : public engine::Subsystem {
  public:
    // The settings of the configuration in use (test or production).
    GameServices(std::shared_ptr<const GoldStoreSetting> storeSetting,
                 std::shared_ptr<const CitySetting> citySetting, const UserDefaultSetting& userDefault);

    // The world's services; nullptr before GameMain installed them.
    static GameServices* Find(engine::World& world);
    // The world's services; throws std::logic_error (naming `who`) when the game has not been created.
    static GameServices& Of(engine::World& world, const char* who = "the game");

    // ---- what GameMain's scene gives (set by GameMain at creation) ----
    engine::Ref<SettingMananger> settingMgr;
    engine::Ref<AudioMgr> audioMgr;
    engine::Ref<engine::SceneObject> gameSceneObj;
    engine::Ref<engine::SceneObject> carRoot;
    bool isTest = false;

    bool IsTest() const { return isTest; }
    // The scene's audio manager; nullptr in a world without sound.
    AudioMgr* GetAudioMgr() const { return audioMgr.Get(); }
    engine::SceneObject* GetGameSceneObj() const { return gameSceneObj.Get(); }
    engine::SceneObject* GetCarRoot() const { return carRoot.Get(); }
    // The game camera: the scene's main camera, re-fetched when the held one was destroyed.
    engine::Camera* GameCamera();

    // ---- settings of the configuration in use; std::logic_error without a settings manager ----
    const GameSetting& GetGameSetting() const;
    const CitySetting& GetCitySetting() const;
    const GoldStoreSetting& GetGoldStoreSetting() const;
    const UIPrefabSetting& GetUIPrefabSetting() const;
    // Settings edited while the game runs: the store (truck levels, prices) reads these from now on.
    void ReplaceStoreSetting(std::shared_ptr<const GoldStoreSetting> setting);
    // Element cityId of the city list; std::out_of_range beyond it.
    const CityData& GetCity(int cityId) const;
    const CityData& GetCurCity();
    const LevelSetting& GetGameLevels();

    // ---- records and the store ----
    PersistentDataMgr& GetDataMgr() { return dataMgr_; }
    // The cached profile unless refresh; otherwise the data manager's, loaded from the store when it
    // has none or refresh is true. The result is also the one the data manager holds.
    std::shared_ptr<UserData> GetUserData(bool refresh);
    UserData& Profile() { return *GetUserData(false); }
    // Created on first use from the store settings.
    GoldStore& GetGoldStore();
    // The truck level record; nullptr (with the error line "car id is out of setting") when id is
    // outside the list.
    const CarLevel* GetCarLevel(int32_t id) const;
    // The skin in use; throws StoreOutOfRangeError when the stored skin id is outside the skin list.
    const CarSkin& GetCurCarSkin();
    // Equips an owned skin on the profile; false (and nothing changes) when it is not owned. On success
    // OnCarSkinApplied is raised, so that the root rebuilds the truck and the main screen its picture.
    bool ApplyCarSkin(int32_t skinId);
    engine::Event<> OnCarSkinApplied;
    // Raised after the profile in use changed what the menus show of it (truck, skin, weapons, levels);
    // gold changes are the store's OnGoldChanged.
    engine::Event<> OnProfileChanged;

    // The world's farm, created on first use with the store, the farm setting of the city current at
    // that moment and the data manager's farm record.
    GameFarm& GetGameFarm();
    // The farm if it was created; nullptr otherwise.
    GameFarm* FindGameFarm() const { return gameFarm_.get(); }

    ~GameServices() override;

  private:
    void ProfileChanged() { OnProfileChanged.Raise(); }

    std::shared_ptr<const GoldStoreSetting> storeSetting_;
    PersistentDataMgr dataMgr_;
    std::shared_ptr<UserData> userData_;
    std::unique_ptr<GoldStore> goldStore_;
    std::unique_ptr<GameFarm> gameFarm_;
    engine::Ref<engine::Camera> camera_;
};

}  // namespace pellorin
