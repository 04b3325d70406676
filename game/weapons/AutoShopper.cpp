/*
 * Spends the profile's gold greedily. SpendAll rebuilds the priced offer list before every
 * purchase, takes its front entry and stops when the list is empty, the front price exceeds the
 * gold or a purchase is refused. The list draws on the gold store, the skill manager and, on
 * request, the farm, and the offer's kind decides which of them carries out the purchase. Nothing
 * is kept between calls: levels and gold are read from the user's profile each time.
 */
#include "game/weapons/AutoShopper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/economy/GoldStore.h"
#include "game/weapons/SkillManager.h"

namespace pellorin {

int32_t AutoShopper::UpgradedWeapon(engine::World& world) {
    UserData& user = GameServices::Of(world, "the built-in player's purchases").Profile();
    // The skill in use counts only if it also has an entry in the skill levels; ids of 0 and below
    // never qualify, here or in the loop.
    if (user.CurSkillId() > 0 && user.SkillsLevel().Contains(user.CurSkillId())) return user.CurSkillId();
    for (const auto& [id, levels] : user.SkillsLevel())
        if (id > 0) return id;
    return -1;
}

std::vector<AutoShopper::Offer> AutoShopper::Offers(engine::World& world, bool farm) {
    GameServices& gm = GameServices::Of(world, "the built-in player's purchases");
    UserData& user = gm.Profile();
    GoldStore& store = gm.GetGoldStore();
    std::vector<Offer> offers;

    const int32_t nextCar = user.CarLevelId() + 1;
    // With five car levels (0 to 4), a truck at level 3 gets an offer for 4; at level 4 the next
    // index 5 is not below 5, so the track is finished.
    if (nextCar >= 1 && size_t(nextCar) < store.Setting().carLevel.size())
        offers.push_back({Kind::Truck, nextCar, store.RealPrice(store.GetCarProduct(nextCar), 1)});

    if (SkillManager* skills = SkillManager::Of(world)) {
        const int32_t weapon = UpgradedWeapon(world);
        if (weapon > 0 && size_t(weapon) < skills->GetAllSkils().size()) {
            const SkillProduct& p = skills->GetSkill(weapon);
            const SkillLvData lv = skills->Levels(weapon);
            // Size and duration are separate tracks with their own ceilings: with countMax 5,
            // level 4 still yields an offer and level 5 does not.
            if (lv.sizeLv < p.sizeProduct.countMax)
                offers.push_back({Kind::WeaponSize, weapon, float(skills->GetSkillSizePrice(weapon))});
            if (lv.durationLv < p.durationProduct.countMax)
                offers.push_back({Kind::WeaponDuration, weapon, float(skills->GetSkillDurationPrice(weapon))});
        }
    }

    if (farm) {
        GameFarm& f = gm.GetGameFarm();
        for (const FarmAnimal& a : f.GetAllAnimal())
            if (f.AnimalIsUnlock(a) && !f.CountLimit(a)) offers.push_back({Kind::FarmAnimal, a.id, f.GetAnimalPrice(a.id)});
    }
    // Stable, so equal prices keep the order of insertion: truck, weapon size, weapon duration,
    // then the animals in the farm's order.
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return offers;
}

int AutoShopper::SpendAll(engine::World& world, bool farm) {
    GameServices& gm = GameServices::Of(world, "the built-in player's purchases");
    UserData& user = gm.Profile();
    int bought = 0;
    // Each purchase raises a price or ends a track, so this ends; the bound only guards a store whose
    // prices are all 0.
    for (int guard = 0; guard < 10000; ++guard) {
        const std::vector<Offer> offers = Offers(world, farm);
        // The list is sorted, so if the front is too dear, everything behind it is too. A price
        // equal to the gold is still bought: with 50 gold, an offer at 50 goes through and one at
        // 51 ends the loop.
        if (offers.empty() || offers.front().price > user.Gold()) break;
        const Offer& o = offers.front();
        StoreReceipt receipt = StoreReceipt::idError;
        switch (o.kind) {
            case Kind::Truck:
                receipt = gm.GetGoldStore().UpgradeCarTo(user, o.id);
                break;
            case Kind::WeaponSize:
                receipt = SkillManager::Of(world, "the built-in player's purchases").BuySkillSizeLv(o.id);
                break;
            case Kind::WeaponDuration:
                receipt = SkillManager::Of(world, "the built-in player's purchases").BuySkillDurationLv(o.id);
                break;
            case Kind::FarmAnimal:
                receipt = gm.GetGameFarm().BuyAnimal(user, o.id, 1);
                break;
        }
        // A refusal ends the whole round; the loop does not move on to a dearer offer.
        if (receipt != StoreReceipt::successed) {
            engine::log::Info("built-in player: buying " + Describe(o) + " failed: " + StoreReceiptName(receipt));
            break;
        }
        ++bought;
    }
    return bought;
}

std::string AutoShopper::Describe(const Offer& o) {
    switch (o.kind) {
        case Kind::Truck:
            // Truck ids count from 0 and the log counts from 1: id 2 reads "truck level 3".
            return "truck level " + std::to_string(o.id + 1);
        case Kind::WeaponSize:
            return "weapon " + std::to_string(o.id) + " size";
        case Kind::WeaponDuration:
            return "weapon " + std::to_string(o.id) + " duration";
        case Kind::FarmAnimal:
            return "animal " + std::to_string(o.id);
    }
    return "";
}

}  // namespace pellorin
