/*
 * Looks up the world's GameContext subsystem, turning a missing one into an exception instead of
 * null.
 */
#include "game/settings/GameContext.h"

#include <stdexcept>

namespace pellorin {

GameContext& GameContext::Of(engine::World& world) {
    auto* ctx = world.GetSubsystem<GameContext>();
    if (!ctx) throw std::logic_error("the game has no context: the application must add a GameContext");
    return *ctx;
}

}  // namespace pellorin
