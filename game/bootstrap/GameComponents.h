#pragma once
#include "engine/assets/Template.h"

namespace pellorin {

// Registers every game component type that templates may name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
