#pragma once
// The gold a settled level pays. The level offers it at its settlement; the player collects it once,
// plainly or doubled by an advert, and the gold store credits it. A second collection of the same
// settlement pays nothing, whichever screen or callback asks.
#include <cstdint>

namespace engine {
class World;
}

namespace pellorin {

class LevelPayout {
  public:
    // The world's payout (made on first use; it lives as long as the world).
    static LevelPayout& Of(engine::World& world);

    // A settlement offers `gold` at multiple 1; an offer not collected yet is replaced.
    void Offer(int64_t gold);
    // The gold offered at multiple 1 by the last settlement.
    int64_t Offered() const { return offered_; }
    // True while an offer waits to be collected.
    bool Pending() const { return pending_; }
    // Credits the offer × multiple through the world's gold store and returns it; 0 (nothing paid)
    // when there is no offer or it was collected already.
    int64_t Collect(engine::World& world, int32_t multiple);

  private:
    int64_t offered_ = 0;
    bool pending_ = false;
};

}  // namespace pellorin
