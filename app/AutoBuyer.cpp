#include "app/AutoBuyer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/weapons/SkillManager.h"

namespace pellorin {

std::optional<BuyPolicy> ParseBuyPolicy(const std::string& name) {
    if (name == "none") return BuyPolicy::None;
    if (name == "cheapest") return BuyPolicy::Cheapest;
    return std::nullopt;
}

const char* BuyKindName(BuyOffer::Kind kind) {
    switch (kind) {
        case BuyOffer::Kind::Truck: return "truck";
        case BuyOffer::Kind::FarmAnimal: return "farm";
        case BuyOffer::Kind::WeaponSize: return "weapon_size";
        case BuyOffer::Kind::WeaponDuration: return "weapon_duration";
    }
    return "?";
}

std::vector<BuyOffer> UsefulOffers(engine::World& world) {
    std::vector<BuyOffer> offers;
    GameServices& game = GameServices::Of(world, "the built-in player's shopping");
    UserData& user = game.Profile();
    GoldStore& store = game.GetGoldStore();
    const GoldStoreSetting& s = store.Setting();
    // The next truck level, as the truck screen sells it (unit 1 of the level).
    const int next = user.CarLevelId() + 1;
    if (next >= 0 && size_t(next) < s.carLevel.size())
        offers.push_back({BuyOffer::Kind::Truck, next, double(store.RealPrice(s.carLevel[size_t(next)], 1))});
    // The next animal of every farm kind the player may keep more of.
    GameFarm& farm = game.GetGameFarm();
    const std::vector<FarmAnimal>& animals = farm.GetAllAnimal();
    // (the animals of the current city's farm, by their store ids)
    for (const FarmAnimal& a : animals)
        if (farm.AnimalIsUnlock(a) && !farm.CountLimit(a))
            offers.push_back({BuyOffer::Kind::FarmAnimal, int(a.id), double(farm.GetAnimalPrice(a.id))});
    // The next levels of the weapons owned (product 0, the swipe, has no upgrades to sell).
    if (SkillManager* skills = SkillManager::Of(world))
        for (const auto& [id, levels] : user.SkillsLevel()) {
            if (id <= 0 || size_t(id) >= s.skills.size()) continue;
            const SkillProduct& w = s.skills[size_t(id)];
            if (levels.sizeLv < w.sizeProduct.countMax)
                offers.push_back({BuyOffer::Kind::WeaponSize, id, double(skills->GetSkillSizePrice(id))});
            if (levels.durationLv < w.durationProduct.countMax)
                offers.push_back({BuyOffer::Kind::WeaponDuration, id, double(skills->GetSkillDurationPrice(id))});
        }
    offers.erase(std::remove_if(offers.begin(), offers.end(),
                                [](const BuyOffer& o) { return !std::isfinite(o.price) || o.price < 0.0; }),
                 offers.end());
    std::stable_sort(offers.begin(), offers.end(),
                     [](const BuyOffer& a, const BuyOffer& b) { return a.price < b.price; });
    return offers;
}

namespace {

StoreReceipt Buy(engine::World& world, const BuyOffer& offer) {
    GameServices& game = GameServices::Of(world, "the built-in player's shopping");
    UserData& user = game.Profile();
    switch (offer.kind) {
        case BuyOffer::Kind::Truck: return game.GetGoldStore().UpgradeCarTo(user, offer.id);
        case BuyOffer::Kind::FarmAnimal: return game.GetGameFarm().BuyAnimal(user, offer.id, 1);
        case BuyOffer::Kind::WeaponSize: return SkillManager::Of(world, "the built-in player").BuySkillSizeLv(offer.id);
        case BuyOffer::Kind::WeaponDuration:
            return SkillManager::Of(world, "the built-in player").BuySkillDurationLv(offer.id);
    }
    return StoreReceipt::idError;
}

}  // namespace

std::vector<Purchase> SpendGold(engine::World& world, BuyPolicy policy) {
    std::vector<Purchase> bought;
    if (policy == BuyPolicy::None) return bought;
    UserData& user = GameServices::Of(world, "the built-in player's shopping").Profile();
    // Every purchase changes the prices (and may unlock nothing new), so the offers are taken again after
    // each one; a store that keeps refusing ends the round instead of looping.
    for (int guard = 0; guard < 1000; ++guard) {
        const std::vector<BuyOffer> offers = UsefulOffers(world);
        if (offers.empty() || offers.front().price > double(user.Gold())) break;
        const BuyOffer& cheapest = offers.front();
        const double before = double(user.Gold());
        const StoreReceipt receipt = Buy(world, cheapest);
        if (receipt != StoreReceipt::successed) {
            engine::log::Warning(std::string("the built-in player could not buy ") + BuyKindName(cheapest.kind) + " " +
                                 std::to_string(cheapest.id) + ": " + StoreReceiptName(receipt));
            break;
        }
        bought.push_back({cheapest, before - double(user.Gold()), double(user.Gold())});
    }
    return bought;
}

}  // namespace pellorin
