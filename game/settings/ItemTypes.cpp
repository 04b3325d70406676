/*
 * Turns item and ability kinds into their names by using the enum value as an index, so each list
 * must keep the order of its enum.
 */
#include "game/settings/ItemTypes.h"

namespace pellorin {

const std::vector<std::string>& GameItemTypeNames() {
    static const std::vector<std::string> names = {"Enemy1",   "Enemy2",     "Enemy3",   "Enemy4",
                                                   "Enemy5",   "Enemy6",     "SlowProp", "ResuceProp",
                                                   "BombProp", "DoubleBonus"};
    return names;
}

const std::vector<std::string>& AbilityTypeNames() {
    static const std::vector<std::string> names = {"Normal", "Parachute", "Separate"};
    return names;
}

namespace {
// A value outside the list comes back as its number: ability 2 gives Separate, 3 gives "3".
std::string NameOf(const std::vector<std::string>& names, int v) {
    return v >= 0 && v < int(names.size()) ? names[size_t(v)] : std::to_string(v);
}
}  // namespace

std::string ToString(GameItemType type) {
    return NameOf(GameItemTypeNames(), static_cast<int>(type));
}
std::string ToString(AbilityType type) {
    return NameOf(AbilityTypeNames(), static_cast<int>(type));
}

}  // namespace pellorin
