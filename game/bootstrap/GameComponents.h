#pragma once
#include "engine/assets/Template.h"

namespace pellorin {

// Registers every component type that templates may name: the engine's and the game's.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
