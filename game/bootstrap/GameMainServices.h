#pragma once
// The parts of GameMain's accessors that deal with the profile and the store, kept apart from the scene
// so they can be tried without one. GameMain holds one GameServices for the whole run.
#include <memory>

#include "game/bootstrap/CitySetting.h"
#include "game/bootstrap/GameSetting.h"
#include "game/bootstrap/StoreSettings.h"
#include "game/data/PersistentDataMgr.h"
#include "game/economy/GoldStore.h"

namespace pellorin {

class GameServices {
  public:
    // The settings of the configuration in use (test or production).
    GameServices(std::shared_ptr<const GoldStoreSetting> storeSetting,
                 std::shared_ptr<const CitySetting> citySetting, const UserDefaultSetting& userDefault);

    PersistentDataMgr& GetDataMgr() { return dataMgr_; }
    // The cached profile unless refresh; otherwise the data manager's, loaded from the store when it
    // has none or refresh is true. The result is also the one the data manager holds.
    std::shared_ptr<UserData> GetUserData(bool refresh);
    // Created on first use from the store settings.
    GoldStore& GetGoldStore();
    // The truck level record; nullptr (with the error line "car id is out of setting") when id is
    // outside the list.
    const CarLevel* GetCarLevel(int32_t id) const;
    // The skin in use; throws StoreOutOfRangeError when the stored skin id is outside the skin list.
    const CarSkin& GetCurCarSkin();
    // Equips an owned skin on the profile; false (and nothing changes) when it is not owned. GameMain
    // then refreshes the main screen's truck picture and rebuilds the truck object.
    bool ApplyCarSkin(int32_t skinId);

  private:
    std::shared_ptr<const GoldStoreSetting> storeSetting_;
    PersistentDataMgr dataMgr_;
    std::shared_ptr<UserData> userData_;
    std::unique_ptr<GoldStore> goldStore_;
};

}  // namespace pellorin
