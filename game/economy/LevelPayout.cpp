#include "game/economy/LevelPayout.h"

#include "engine/core/ServiceRegistry.h"
#include "game/economy/GameServices.h"

namespace pellorin {

LevelPayout& LevelPayout::Of(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Object<LevelPayout>();
}

void LevelPayout::Offer(int64_t gold) {
    offered_ = gold;
    pending_ = true;
}

int64_t LevelPayout::Collect(engine::World& world, int32_t multiple) {
    if (!pending_) return 0;
    pending_ = false;
    const int64_t gold = offered_ * int64_t(multiple);
    GameServices& game = GameServices::Of(world, "the level's payout");
    // What the multiple adds (the advert that doubles the settlement) is the advert's.
    game.GetGoldStore().Credit(game.Profile(), float(gold), GoldSource::Level, float(gold - offered_));
    return gold;
}

}  // namespace pellorin
