#pragma once
// The player's profile: gold, truck level and skin, weapons with their upgrade levels, unlocked cities
// and levels, the city in play and the seeds held. Loaded once from the preferences store and then
// shared; every operation that changes it writes the change straight back to the store.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/settings/CitySetting.h"
#include "game/settings/GameSetting.h"
#include "game/settings/StoreSettings.h"
#include "game/data/OrderedMap.h"
#include "game/data/SkillLvData.h"

namespace pellorin {

class PlayerPrefsGame;

// What the profile needs from the settings: the city list (ranges, seed kinds), a new player's
// defaults and the gold store's lists (truck levels, skins, weapons, seeds), against which the stored
// ids are checked when the profile is loaded. Without a store setting those ids are only checked to be
// at least 0.
struct ProfileSettings {
    std::shared_ptr<const CitySetting> citySetting;
    UserDefaultSetting userDefault;
    std::shared_ptr<const GoldStoreSetting> storeSetting;
};

// A city index beyond the city list given to UnlockCity.
class CityOutOfRangeError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

class UserData {
  public:
    // Saves go to `prefs`, which outlives the profile.
    UserData(PlayerPrefsGame& prefs, ProfileSettings settings);
    // The game state this record saves to (for a SaveScope around an action).
    PlayerPrefsGame& Prefs() const { return *prefs_; }

    // Loads the profile; creates (and stores) a new one when the player is new. Every stored value is
    // checked: one that cannot be sound (an id not in its list, a number out of range, a value of the
    // wrong kind, a missing key) is kept aside, logged once and replaced by the nearest sound value,
    // which is stored. A profile whose marker is missing while its data is there is repaired this way,
    // not created anew.
    static std::shared_ptr<UserData> GetLocalData(PlayerPrefsGame& prefs, const ProfileSettings& settings);
    // Creates, stores and returns a new player's profile; the marker isNewUser is written last.
    static std::shared_ptr<UserData> InitUserData(PlayerPrefsGame& prefs, const ProfileSettings& settings);

    // ---- fields (read-only: change them through the operations below) ----
    int32_t UnlockedCity() const { return unlockedCity_; }
    const OrderedIntMap<int32_t>& UnlockedCityLevel() const { return unlockedCityLevel_; }
    const OrderedIntMap<SkillLvData>& SkillsLevel() const { return skillsLevel_; }
    int32_t CurCityId() const { return curCityId_; }
    const OrderedIntMap<int32_t>& BoughtSeeds() const { return boughtSeeds_; }
    // Skin id → seconds time stamp of when it was obtained; no map until the first unlock.
    const std::optional<OrderedIntMap<std::string>>& CarSkin() const { return carSkin_; }
    int32_t CurCarSkinId() const { return curCarSkinId_; }
    int32_t CurSkillId() const { return curSkillId_; }
    int32_t CarLevelId() const { return carLevelId_; }
    float Gold() const { return gold_; }

    // Raised after an operation changed what the menus show of the player apart from gold: the truck
    // level and skin, the weapons and their levels, the unlocked levels and cities, the city in play.
    engine::Event<> OnChanged;
    using ChangeHandler = engine::Event<>::Handler;

    // ---- operations ----
    void SetGold(float value);
    // May be negative; no lower bound here (the store checks the balance before it debits).
    void AddGold(float amount);
    void SetCarId(int32_t value);
    void UpgradeCar();
    // Owned skins keep their first time stamp; always true.
    bool UnlockCarSkin(int32_t skinId);
    // False (and nothing changes) for a skin that is not owned.
    bool ApplyCarSkin(int32_t skinId);
    int32_t GetCurCarSkinId() const { return curCarSkinId_; }
    // Adds the weapon at (1, 1); puts it in use when no weapon above 0 is in use.
    void UnlockSkill(int32_t skillId);
    bool ApplySkill(int32_t skillId);
    void UpgradeSkillSize(int32_t skillId);
    void UpgradeSkillDuration(int32_t skillId);
    void ResetSkill(int32_t skillId);
    // Keeps the highest unlocked level per city; indexes beyond the settings are logged and ignored
    // (the last city's levels go on past its authored ones, up to kMaxLevelNumber).
    void UnlockLevel(int32_t city, int32_t level);
    void UnlockLevel(int32_t level) { UnlockLevel(curCityId_, level); }
    // The highest unlocked level of the city in play; a missing entry is added as 0 in memory only.
    int32_t GetCurLevel();
    // The levels the profile shows passed, as (city, level): in every city those below its highest
    // unlocked level, and the highest too in a city below the highest unlocked city.
    std::vector<std::pair<int32_t, int32_t>> PassedLevels() const;
    // Throws CityOutOfRangeError for an index beyond the city list.
    void UnlockCity(int32_t city);
    void SwitchCity(int32_t city);
    void AddSeeds(int32_t seedId);
    // The seeds held of that kind; the entry is left at 1.
    int32_t PickupSeeds(int32_t seedId);

    // The stored JSON texts (compact, entries in insertion order).
    std::string UnlockedCityLevelJson() const;
    std::string SkillsLevelJson() const;
    std::string BoughtSeedsJson() const;
    std::string CarSkinJson() const;

    // Gold above this is taken for damage when the profile is loaded.
    static constexpr float kMaxGold = 1e15f;

  private:
    // The checks and repairs of GetLocalData, maps first (the ids in use must be owned).
    void LoadStored();
    void LoadMaps();
    void LoadNumbers();
    void LoadIdsInUse();
    size_t CityCount() const;
    // The highest level index of the city (-1 outside the list).
    int32_t LastLevel(int32_t city) const;
    void SaveSkillsLevel();
    void SaveBoughtSeeds();

    PlayerPrefsGame* prefs_;
    ProfileSettings settings_;
    int32_t unlockedCity_ = -1;
    OrderedIntMap<int32_t> unlockedCityLevel_;
    OrderedIntMap<SkillLvData> skillsLevel_;
    int32_t curCityId_ = -1;
    OrderedIntMap<int32_t> boughtSeeds_;
    std::optional<OrderedIntMap<std::string>> carSkin_;
    int32_t curCarSkinId_ = 0;
    int32_t curSkillId_ = 0;
    int32_t carLevelId_ = -1;
    float gold_ = 0.0f;
    // Set while loading: the stored levels or weapons were lost, and are rebuilt from the rest.
    bool levelsRebuilt_ = false;
    bool weaponsRebuilt_ = false;
};

}  // namespace pellorin
