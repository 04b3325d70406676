#pragma once
// The root component of the game scene and the game's service locator: it wires the long-lived
// managers at creation, lays out the play field before its first frame, and hands out the settings,
// the player's records and the managers to every other part of the game.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bootstrap/GameMainServices.h"
#include "game/bootstrap/PlayFieldLayout.h"
#include "game/bootstrap/SettingsLoader.h"

namespace engine {
class Camera;
}

namespace pellorin {

class SettingMananger;
class AudioMgr;
class GameLogicController;
class SkillManager;

class GameMain : public engine::Component {
  public:
    // The single instance (set at creation, cleared when it is destroyed).
    static inline GameMain* instance = nullptr;

    // Scene references and the test flag, set by the scene template.
    SettingMananger* settingMgr = nullptr;
    engine::Ref<AudioMgr> audioMgr;
    GameLogicController* logicController = nullptr;
    engine::Ref<engine::SceneObject> CarRoot;
    engine::Ref<engine::SceneObject> GameSceneObj;
    bool isTest = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    GameMain();
    ~GameMain() override;
    void OnApplicationFocus(bool focus) override;

    // ---- accessors ----
    engine::Camera* GameCamera();
    // Width and height of the camera's view in world units, computed once.
    engine::Vec2 ViewSize();
    bool IsTest() const { return isTest; }
    engine::SceneObject* GetCarRoot() const { return CarRoot.Get(); }
    engine::SceneObject* GetGameSceneObj() const { return GameSceneObj.Get(); }

    const GameSetting& GetGameSetting() const;
    const CitySetting& GetCitySetting() const;
    const pellorin::UIPrefabSetting& GetUIPrefabSetting() const;
    const CheckInSetting& GetCheckInSetting() const;
    const EventPrizeSetting& GetEventPrizeSetting() const;
    // Element cityId of the city list; the list's out-of-range error propagates.
    const CityData& GetCity(int cityId) const;
    const CityData& GetCurCity();
    const LevelSetting& GetGameLevels();

    // ---- records and the store ----
    PersistentDataMgr& GetDataMgr() { return Services().GetDataMgr(); }
    // The cached profile, or (refresh, or none cached) the profile loaded from the store.
    UserData& GetUserData(bool refresh = false);
    GoldStore& GetGoldStore() { return Services().GetGoldStore(); }
    // nullptr (after the error line "car id is out of setting") for an id outside the list.
    const CarLevel* GetCarLevel(int id) const;
    const CarSkin& GetCurCarSkin() { return Services().GetCurCarSkin(); }
    // Equips an owned skin and rebuilds the truck; false when the player does not own it.
    bool ApplyCarSkin(int skinId);

    AudioMgr* GetAudioMgr() const { return audioMgr.Get(); }
    GameLogicController* GetLogicController() const { return logicController; }
    // The weapon manager, created on first use.
    SkillManager& GetSkillManager();
    // Stores the volume under Volume and applies it to the audio manager.
    void SetVolume(float value);
    // Stores the flag under Vibrate and switches vibration.
    void EnableVibrate(bool enable);
    // Applies the stored volume and vibration choices.
    void ApplyGameConfig();

    // Replaces the truck's visual object under CarRoot with the skin's car template.
    void CreateCarObj(const CarSkin& carSkin);

    // The play field's pieces placed for the current view (used before the first frame).
    PlayFieldLayout LayOutPlayField();

  private:
    GameServices& Services() const;
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<SkillManager> skillMgr;
    std::shared_ptr<UserData> userData;
    engine::Ref<engine::Camera> camera_;
    std::optional<engine::Vec2> viewSize_;
};

}  // namespace pellorin
