/*
 * Ties a world's game state together: settings reach the records through Configure, and the
 * player's profile is then loaded on demand and kept. Records go through GetDataMgr, which throws
 * until Configure has run, while the city and level queries also need the settings manager that
 * the scene supplies. The gold store and the farm are built on first use, the farm from the store
 * and the current city. The profile held here is the one whose changes are passed on to the
 * screens.
 */
#include "game/economy/GameServices.h"

#include <stdexcept>
#include <string>

#include "engine/render/Camera.h"
#include "game/data/Debugger.h"
#include "game/economy/GameFarm.h"
#include "game/services/SettingManager.h"

namespace pellorin {

GameServices::GameServices(std::shared_ptr<engine::PrefsStore> store, bool isTest, uint64_t seed)
    : prefs_(std::move(store), isTest), random_(seed) {}

// Delegation leaves test mode off and the seed at 1. Since the first constructor has finished by
// then, the destructor still runs if Configure throws.
GameServices::GameServices(std::shared_ptr<engine::PrefsStore> store,
                           std::shared_ptr<const GoldStoreSetting> storeSetting,
                           std::shared_ptr<const CitySetting> citySetting, const UserDefaultSetting& userDefault)
    : GameServices(std::move(store)) {
    Configure(std::move(storeSetting), std::move(citySetting), userDefault);
}

void GameServices::Configure(std::shared_ptr<const GoldStoreSetting> storeSetting,
                             std::shared_ptr<const CitySetting> citySetting, const UserDefaultSetting& userDefault) {
    // Tested before anything is assigned, so a refused second call leaves the settings and records
    // in use untouched.
    if (dataMgr_) throw std::logic_error("the game's services are configured twice");
    storeSetting_ = std::move(storeSetting);
    // storeSetting_ is copied here, not moved, because the gold store and GetCarLevel read it
    // later; it must therefore be set before this line.
    dataMgr_.emplace(prefs_, ProfileSettings{std::move(citySetting), userDefault, storeSetting_});
}

PersistentDataMgr& GameServices::GetDataMgr() {
    if (!dataMgr_) throw std::logic_error("the game's records are used before the settings were given");
    return *dataMgr_;
}

GameServices::~GameServices() {
    // A profile someone still holds must not call back into services that are gone.
    if (userData_) userData_->OnChanged.Remove({this, &GameServices::ProfileChanged});
}

GameServices* GameServices::Find(engine::World& world) {
    return world.GetSubsystem<GameServices>();
}

GameServices& GameServices::Of(engine::World& world, const char* who) {
    if (auto* s = Find(world)) return *s;
    throw std::logic_error(std::string(who) + " needs the game's services: the world has none (no store was opened for it)");
}

engine::Camera* GameServices::GameCamera() {
    if (!camera_) camera_ = engine::Camera::Main(GetWorld());
    return camera_.Get();
}

namespace {
const SettingManager& Settings(const engine::Ref<SettingManager>& mgr) {
    if (!mgr) throw std::logic_error("the game's settings manager is missing");
    return *mgr.Get();
}
}  // namespace

const GameSetting& GameServices::GetGameSetting() const {
    return Settings(settingMgr).GetGameSetting();
}
const CitySetting& GameServices::GetCitySetting() const {
    return Settings(settingMgr).GetCitySetting();
}
const GoldStoreSetting& GameServices::GetGoldStoreSetting() const {
    return Settings(settingMgr).GetGoldStoreSetting();
}
const UIPrefabSetting& GameServices::GetUIPrefabSetting() const {
    return Settings(settingMgr).GetUIPrefabSetting();
}

const CityData& GameServices::GetCity(int cityId) const {
    const auto& cities = GetCitySetting().cities;
    // The sign is tested before the cast to an unsigned type. With three cities, ids 0 to 2 pass,
    // and 3 or -1 throws.
    if (cityId < 0 || size_t(cityId) >= cities.size())
        throw std::out_of_range("city id " + std::to_string(cityId) + " is out of the city list");
    return cities[size_t(cityId)];
}

const CityData& GameServices::GetCurCity() {
    // Needs both sources: the id comes from the configured records, the city from the settings
    // manager's list.
    return GetCity(Profile().CurCityId());
}

const LevelSetting& GameServices::GetGameLevels() {
    return *GetCurCity().levelSetting;
}

std::optional<LevelData> GameServices::GetLevel(int32_t index) {
    return CityLevel(GetCitySetting(), GetCurCity().id, index);
}

int32_t GameServices::LevelNumberOf(int32_t index) {
    return LevelNumber(GetCitySetting(), GetCurCity().id, index);
}

int32_t GameServices::LastLevelIndexOfCurCity() {
    return LastLevelIndex(GetCitySetting(), GetCurCity().id);
}

std::shared_ptr<UserData> GameServices::GetUserData(bool refresh) {
    if (!refresh && userData_) return userData_;
    // If the records were not configured this throws before the held profile or its subscription
    // is touched.
    std::shared_ptr<UserData> loaded = GetDataMgr().GetUserData(refresh);
    // The screens hear of the profile in use, whichever object holds it now.
    if (loaded != userData_) {
        // The handler moves from the old object to the new one, so exactly one profile reports
        // here. When the manager returns the same object nothing is added, which keeps a refresh
        // from raising OnProfileChanged twice per change.
        if (userData_) userData_->OnChanged.Remove({this, &GameServices::ProfileChanged});
        if (loaded) loaded->OnChanged.Add({this, &GameServices::ProfileChanged});
    }
    userData_ = std::move(loaded);
    return userData_;
}

void GameServices::ReplaceStoreSetting(std::shared_ptr<const GoldStoreSetting> setting) {
    storeSetting_ = std::move(setting);
    // The existing store is kept and only its settings pointer is swapped, so its event
    // subscribers stay connected. A store not built yet picks up storeSetting_ in GetGoldStore.
    if (goldStore_) goldStore_->setting = storeSetting_;
}

GoldStore& GameServices::GetGoldStore() {
    if (!goldStore_) goldStore_ = std::make_unique<GoldStore>(storeSetting_);
    return *goldStore_;
}

const CarLevel* GameServices::GetCarLevel(int32_t id) const {
    if (!storeSetting_ || id < 0 || size_t(id) >= storeSetting_->carLevel.size()) {
        Debugger::LogError("car id is out of setting");
        return nullptr;
    }
    return &storeSetting_->carLevel[size_t(id)];
}

const CarSkin& GameServices::GetCurCarSkin() {
    return GetGoldStore().GetCarSkinProduct(GetUserData(false)->CurCarSkinId());
}

GameFarm& GameServices::GetGameFarm() {
    if (!gameFarm_) {
        // The city list the profile was made with (the same as the settings manager's), so the farm
        // also works in a world without a scene.
        FarmSetting farmSetting;
        const auto& cities = GetDataMgr().Settings().citySetting;
        const int32_t cur = Profile().CurCityId();
        // A missing city list, an id outside it or a city without a farm leaves the default
        // FarmSetting in place.
        if (cities && cur >= 0 && size_t(cur) < cities->cities.size() && cities->cities[size_t(cur)].farm)
            farmSetting = *cities->cities[size_t(cur)].farm;
        // The farm gets a callback instead of a profile reference, so after a refresh it reaches
        // the new object.
        gameFarm_ = std::make_unique<GameFarm>(GetWorld(), GetGoldStore(), farmSetting,
                                               GetDataMgr().GetFarmData(false), [this]() -> UserData& { return Profile(); });
        gameFarm_->SetCities(cities);
    }
    return *gameFarm_;
}

bool GameServices::ApplyCarSkin(int32_t skinId) {
    if (!GetUserData(false)->ApplyCarSkin(skinId)) return false;
    // Raised after the profile has changed, so listeners already read the new skin.
    OnCarSkinApplied.Raise();
    return true;
}

}  // namespace pellorin
