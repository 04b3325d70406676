#pragma once
// The built-in player's purchases between levels: as a player who wants to get on, it buys the
// cheapest of the offers it may take — the next truck level, the next size or duration level of its
// special weapon and, when the farm counts, the next animal of the current city's farm — until the
// cheapest is too dear. Every purchase goes through the same calls the screens make (the store, the
// weapon manager, the farm), one transaction each.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace pellorin {

class AutoShopper {
  public:
    enum class Kind { Truck, WeaponSize, WeaponDuration, FarmAnimal };
    struct Offer {
        Kind kind = Kind::Truck;
        int32_t id = 0;  // truck level to reach, weapon product or farm animal
        float price = 0.0f;
    };

    // The special weapon the upgrades go to: the one in use, else the first special weapon owned;
    // -1 when the player owns none.
    static int32_t UpgradedWeapon(engine::World& world);
    // What may be bought next, cheapest first (a maxed track offers nothing; locked animals are not
    // offered).
    static std::vector<Offer> Offers(engine::World& world, bool farm);
    // Buys the cheapest offer while the gold reaches it; the number of purchases made.
    static int SpendAll(engine::World& world, bool farm);
    // "truck 3", "weapon 1 size", "animal 7": for the log.
    static std::string Describe(const Offer& offer);
};

}  // namespace pellorin
