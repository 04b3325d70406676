/*
 * Reads prize records for two lists, events and check-ins, both through ReadPrize. The list
 * readers then replace the authored id with the position in the list, and check-ins add rules on
 * prize type and number.
 */
#include "game/settings/PrizeSettings.h"

namespace pellorin {

const std::vector<std::string>& PrizeTypeNames() {
    static const std::vector<std::string> names = {"Gold", "CarSkin", "Offline", "Income", "IncomeCycle"};
    return names;
}

Prize ReadPrize(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    Prize p;
    p.id = r.Int("id", 0);
    p.productId = ReadIntAtLeast(r, "productId", 0);
    p.type = ReadEnumAs<Prize::PrizeType>(r, "type", PrizeTypeNames());
    p.name = r.String("name");
    p.content_1 = r.String("content_1");
    p.content_2 = r.String("content_2");
    // The boosts divide by or multiply with count; below 1 they would mean nothing (or divide by 0).
    bool boost = p.type == Prize::PrizeType::Income || p.type == Prize::PrizeType::IncomeCycle;
    // Income with a count of 0 fails, while Gold with 0 passes.
    p.count = ReadIntAtLeast(r, "count", boost ? 1 : 0);
    p.unlockImage = ReadPictureRef(r, "unlockImage", assets);
    p.image = ReadPictureRef(r, "image", assets);
    return p;
}

EventPrizeSetting ReadEventPrizeSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    EventPrizeSetting s;
    for (const engine::JsonReader& e : r.OptionalObjectArray("prizes")) {
        EventPrize p;
        static_cast<Prize&>(p) = ReadPrize(e, ctx.Assets());
        // The size before the push is the index this prize is about to take.
        p.id = int32_t(s.prizes.size());
        s.prizes.push_back(p);
    }
    return s;
}

CheckInSetting ReadCheckInSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    CheckInSetting s;
    s.Times = ReadIntAtLeast(r, "Times", 0);
    std::vector<engine::JsonReader> list = r.ObjectArray("prizes");
    for (size_t i = 0; i < list.size(); ++i) {
        Prize p = ReadPrize(list[i], ctx.Assets());
        // Checked after ReadPrize, so a type that is valid for events still fails here, reported
        // on the element.
        if (p.type != Prize::PrizeType::Gold && p.type != Prize::PrizeType::CarSkin)
            list[i].Fail("type",
                         "a check-in prize must be Gold or CarSkin (no other kind can be granted there)");
        p.id = int32_t(i);
        s.prizes.push_back(p);
    }
    // Times is already known not to be negative, so the cast cannot wrap. Spare prizes are fine: 5
    // check-ins with 7 prizes pass, 8 with 7 fail.
    if (size_t(s.Times) > s.prizes.size())
        r.Fail("Times", "expected at most " + std::to_string(s.prizes.size()) + " (one prize per check-in)");
    return s;
}

}  // namespace pellorin
