#pragma once
// The root component of the game scene and the game's service locator: it wires the long-lived
// managers at creation, lays out the play field before its first frame, and hands out the settings,
// the player's records and the managers to every other part of the game.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/economy/GameServices.h"
#include "game/bootstrap/PlayFieldLayout.h"
#include "game/settings/SettingsLoader.h"

namespace engine {
class Camera;
}

namespace pellorin {

class SettingMananger;
class AudioMgr;
class GameLogicController;
class SkillManager;
class GameFarm;
class OfflineRevenueManager;
class GameEventManager;
class GameGuider;
struct LevelLinks;

class GameMain : public engine::Component {
  public:
    // The world's game root (registered at creation, cleared when it is destroyed); nullptr if none.
    static GameMain* Of(engine::World& world);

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
    // Holds the level and every sound while a rewarded video is on screen.
    void Update() override;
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
    // What the layers below reach instead of GameMain (installed at creation).
    GameServices& Services() const;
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
    // The world's farm, created on first use (the layers below reach it as GameFarm::Of(world)).
    GameFarm& GetGameFarm();
    // The seed account, created at start-up (nullptr before).
    OfflineRevenueManager* GetOfflineMgr() const { return offlineMgr.get(); }
    // The random reward event scheduler, created at start-up (nullptr before).
    GameEventManager* GetGameEventMgr() const { return eventMgr.get(); }
    // The in-level tutorial guide (nullptr until a level started with a level lesson pending).
    GameGuider* GetGameGuider() const { return gameGuider_.get(); }
    // The cached check-in record, or (refresh, or none cached) the one loaded from the store.
    CheckInData& GetCheckInData(bool refresh = false);

    // ---- the daily check-in (the rules are CheckInRules') ----
    // Check-ins made; a store without the count gets 0 written.
    int32_t GetCheckInTimes();
    // Whether a check-in prize is due now.
    bool HasCheckInReward();
    // Grants check-in prize prizeId and records the check-in, when it is due and the next one; false
    // (logged, nothing granted) otherwise.
    bool CheckInReward(int32_t prizeId);
    // The prize due next.
    bool CheckInReward();

    // Opens the offline income screen with the income (already credited) and the time away, when the
    // UI settings list it.
    void OpenOfflinePanel(float income, int64_t seconds);
    // Applies the stored volume and vibration choices.
    void ApplyGameConfig();

    // Replaces the truck's visual object under CarRoot with the skin's car template.
    void CreateCarObj(const CarSkin& carSkin);

    // The play field's pieces placed for the current view (used before the first frame).
    PlayFieldLayout LayOutPlayField();

  private:
    // The truck object follows an equipped skin.
    void OnCarSkinApplied();
    // The level controller's links upward: the weapons, then LinkLevelUpward.
    void LinkLevelController();
    // The level's calls to the screens: the settlement screen, the way back, the in-level guide.
    void LinkLevelUpward(LevelLinks& links);
    // The story on the very first run (over the main screen), the farm screen while the first farm
    // lesson waits, else the main screen.
    void OpenFirstScreen();
    // Starts or ends the hold of the level (when one is played) and of the sound for an advert.
    void HoldForAdvert(bool onScreen);

    GameServices* services_ = nullptr;
    std::shared_ptr<SkillManager> skillMgr;
    std::shared_ptr<OfflineRevenueManager> offlineMgr;
    std::shared_ptr<GameEventManager> eventMgr;
    std::shared_ptr<CheckInData> checkInData;
    std::optional<engine::Vec2> viewSize_;
    bool advertHold_ = false;
    std::unique_ptr<GameGuider> gameGuider_;
};

}  // namespace pellorin
