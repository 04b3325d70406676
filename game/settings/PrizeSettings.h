#pragma once
// Prizes of the daily check-in and of the radio events. What a prize does is up to its reward
// operator, which the economy code binds by the prize's type; these are the authored records.
#include <cstdint>
#include <string>
#include <vector>

#include "game/settings/SettingsCommon.h"

namespace pellorin {

struct Prize {
    enum class PrizeType : int32_t { Gold = 0, CarSkin = 1, Offline = 2, Income = 3, IncomeCycle = 4 };

    int32_t id = 0;         // index in its list
    int32_t productId = 0;  // truck skin id of a CarSkin prize
    PrizeType type = PrizeType::Gold;
    std::string name;
    std::string content_1;
    std::string content_2;
    int32_t count = 0;  // gold, hours or boost factor, by type
    std::string unlockImage;
    std::string image;
};
const std::vector<std::string>& PrizeTypeNames();

struct EventPrize : Prize {};

struct EventPrizeSetting {
    std::vector<EventPrize> prizes;
};

struct CheckInSetting {
    int32_t Times = 0;          // check-ins in all
    std::vector<Prize> prizes;  // prize i for the (i + 1)-th check-in
};

Prize ReadPrize(const engine::JsonReader& r, const engine::AssetRoot& assets);
// Rewrites each prize's id with its index; an absent list reads as empty.
EventPrizeSetting ReadEventPrizeSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);
// Rewrites each prize's id with its index. Only gold and truck-skin prizes can be granted by a
// check-in, and every one of the Times check-ins needs its prize.
CheckInSetting ReadCheckInSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
