/*
 * Keeps the player's profile and the gold store for the rest of the game, both obtained on first
 * request and then reused. Skin calls go through GetUserData(false), so they work on the cached
 * profile until someone asks for a refresh, which replaces the cached pointer.
 */
#include "game/bootstrap/GameMainServices.h"

#include "game/services/Debuger.h"

namespace pellorin {

GameServices::GameServices(std::shared_ptr<const GoldStoreSetting> storeSetting,
                           std::shared_ptr<const CitySetting> citySetting,
                           const UserDefaultSetting& userDefault)
    : storeSetting_(std::move(storeSetting)),
      dataMgr_(ProfileSettings{std::move(citySetting), userDefault}) {}

std::shared_ptr<UserData> GameServices::GetUserData(bool refresh) {
    if (!refresh && userData_) return userData_;
    userData_ = dataMgr_.GetUserData(refresh);
    return userData_;
}

GoldStore& GameServices::GetGoldStore() {
    if (!goldStore_) goldStore_ = std::make_unique<GoldStore>(storeSetting_);
    return *goldStore_;
}

const CarLevel* GameServices::GetCarLevel(int32_t id) const {
    // With three levels, ids 0 to 2 pass and 3 is refused. Absent store settings end in the same
    // error line and nullptr.
    if (!storeSetting_ || id < 0 || size_t(id) >= storeSetting_->carLevel.size()) {
        Debuger::LogError("car id is out of setting");
        return nullptr;
    }
    return &storeSetting_->carLevel[size_t(id)];
}

const CarSkin& GameServices::GetCurCarSkin() {
    return GetGoldStore().GetCarSkinProduct(GetUserData(false)->CurCarSkinId());
}

bool GameServices::ApplyCarSkin(int32_t skinId) {
    return GetUserData(false)->ApplyCarSkin(skinId);
}

}  // namespace pellorin
