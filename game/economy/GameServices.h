#pragma once
// The one way in to a world's game state: its preferences store, random source, vibration switch and
// language; the settings of the configuration in use, the player's records, the audio manager and the
// play field's scene roots. Whoever opens the store (the app, a test) installs it on the world before
// the scene is built; GameMain gives it the settings and the scene's pieces at its creation. Two worlds
// have two of these and share none of it. The records and store part works without a scene, so it can
// be tried on its own.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Translation.h"
#include "game/data/PersistentDataMgr.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GoldStore.h"
#include "game/settings/CitySetting.h"
#include "game/settings/EndlessLevels.h"
#include "game/settings/GameSetting.h"
#include "game/settings/StoreSettings.h"
#include "game/services/Vibration.h"

namespace engine {
class Camera;
}

namespace pellorin {

class AudioMgr;
class GameFarm;
class SettingManager;
struct UIPrefabSetting;

class GameServices : public engine::Subsystem {
  public:
    // The world's open store in the world's test mode (none: a world that stores nothing, such as a
    // bare play field in a test) and the seed of its random source.
    explicit GameServices(std::shared_ptr<engine::PrefsStore> store, bool isTest = false, uint64_t seed = 1);
    // The same, with the settings of the configuration in use given at once.
    GameServices(std::shared_ptr<engine::PrefsStore> store, std::shared_ptr<const GoldStoreSetting> storeSetting,
                 std::shared_ptr<const CitySetting> citySetting, const UserDefaultSetting& userDefault);

    // The settings of the configuration in use (test or production): the records are loaded with them.
    // Given once; a second call is a wiring mistake (std::logic_error).
    void Configure(std::shared_ptr<const GoldStoreSetting> storeSetting, std::shared_ptr<const CitySetting> citySetting,
                   const UserDefaultSetting& userDefault);
    bool IsConfigured() const { return dataMgr_.has_value(); }

    // ---- the world's own state ----
    PlayerPrefsGame& Prefs() { return prefs_; }
    // Seeded from --seed, so runs are repeatable.
    engine::Random& Random() { return random_; }
    pellorin::Vibration& Vibration() { return vibration_; }
    // The language this world's texts are shown in (the catalogue itself is the process's: see
    // engine/ui/Translation.h).
    engine::Language Language() const { return language_; }
    void SetLanguage(engine::Language language) { language_ = language; }
    // The player's "reduce motion" choice: no screen shake, no flashing, gentler transitions.
    bool ReduceMotion() const { return reduceMotion_; }
    void SetReduceMotion(bool reduce) { reduceMotion_ = reduce; }
    // The world's choice; false for a world without services (a bare test field).
    static bool MotionReduced(engine::World& world) {
        GameServices* services = Find(world);
        return services && services->ReduceMotion();
    }

    // The world's services; nullptr when none were installed.
    static GameServices* Find(engine::World& world);
    // The world's services; throws std::logic_error (naming `who`) when none were installed.
    static GameServices& Of(engine::World& world, const char* who = "the game");

    // ---- what GameMain's scene gives (set by GameMain at creation) ----
    engine::Ref<SettingManager> settingMgr;
    engine::Ref<AudioMgr> audioMgr;
    engine::Ref<engine::SceneObject> gameSceneObj;
    engine::Ref<engine::SceneObject> carRoot;

    // The test configuration is in use; the store's keys carry "_Test" then.
    bool IsTest() const { return prefs_.IsTestMode(); }
    void SetTest(bool isTest) { prefs_.SetTestMode(isTest); }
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
    // The authored levels of the city in play.
    const LevelSetting& GetGameLevels();
    // Level `index` of the city in play: authored, or generated past the last city's authored levels
    // (EndlessLevels.h); nothing outside the city's range.
    std::optional<LevelData> GetLevel(int32_t index);
    // The number the player sees for a level index of the city in play (earlier cities' levels count).
    int32_t LevelNumberOf(int32_t index);
    // The highest level index of the city in play (past the authored ones in the last city).
    int32_t LastLevelIndexOfCurCity();

    // ---- records and the store (std::logic_error before Configure) ----
    PersistentDataMgr& GetDataMgr();
    // The cached profile unless refresh; otherwise the data manager's, loaded from the store when it
    // has none or refresh is true. The result is also the one the data manager holds.
    std::shared_ptr<UserData> GetUserData(bool refresh);
    UserData& Profile() { return *GetUserData(false); }
    // The best stars per level.
    LevelStarsData& LevelStars() { return *GetDataMgr().GetLevelStarsData(); }
    // What the player has met and delivered, and the album rewards paid.
    AlbumData& Album() { return *GetDataMgr().GetAlbumData(); }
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
    PlayerPrefsGame prefs_;
    engine::Random random_;
    pellorin::Vibration vibration_;
    engine::Language language_ = engine::Language::Chinese;
    bool reduceMotion_ = false;
    void ProfileChanged() { OnProfileChanged.Raise(); }

    std::shared_ptr<const GoldStoreSetting> storeSetting_;
    std::optional<PersistentDataMgr> dataMgr_;
    std::shared_ptr<UserData> userData_;
    std::unique_ptr<GoldStore> goldStore_;
    std::unique_ptr<GameFarm> gameFarm_;
    engine::Ref<engine::Camera> camera_;
};

}  // namespace pellorin
