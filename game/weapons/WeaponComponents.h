#pragma once
// Registration of the weapon components with the template registry.
namespace engine {
class ComponentRegistry;
}

namespace pellorin {

// Registers "GameGestures" and "AutoPlayer" (field "enabled", default false; "pauseSeconds").
void RegisterWeaponComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
