#pragma once
// The built-in player's shopping between levels (--autoplay-buy): a simple policy a designer can state
// in one line, so a simulated week of play spends its gold as a thrifty player would.
//
//   none      buys nothing (the balance report's levels, each with nothing bought)
//   cheapest  while the gold reaches it, buys the cheapest useful thing on offer: the next truck level,
//             the next animal of a farm kind that is unlocked and not full, the next size or duration
//             level of a weapon the player owns; then the next cheapest, until nothing is affordable
//
// Purchases go through the same store operations the truck, farm and weapon screens use, one
// transaction each.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace pellorin {

enum class BuyPolicy { None, Cheapest };

std::optional<BuyPolicy> ParseBuyPolicy(const std::string& name);

// One thing the player could buy now.
struct BuyOffer {
    enum class Kind { Truck, FarmAnimal, WeaponSize, WeaponDuration };
    Kind kind = Kind::Truck;
    int id = 0;          // the truck level, the farm kind or the weapon product bought
    double price = 0.0;
};

// "truck", "farm", "weapon_size", "weapon_duration".
const char* BuyKindName(BuyOffer::Kind kind);

// Every useful purchase on offer to the world's player now, cheapest first (ties in the order above).
std::vector<BuyOffer> UsefulOffers(engine::World& world);

// What was bought, in order.
struct Purchase {
    BuyOffer offer;       // as offered (the price the screens show)
    double paid = 0.0;    // the gold the store took
    double goldAfter = 0.0;
};

// Spends the gold by the policy; the purchases made (none for BuyPolicy::None).
std::vector<Purchase> SpendGold(engine::World& world, BuyPolicy policy);

}  // namespace pellorin
