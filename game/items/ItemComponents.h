#pragma once
// Registration of the item and fence components with the template registry (called once by the app).
namespace engine {
class ComponentRegistry;
}

namespace pellorin {

// Registers "EnemyItem", "FailureFenceCollider", "SuccessFenceCollider" (field "SuccessEffect": path of
// an object of the same template, "" for its root), "ProtectFenceCollider", "ForcePlaneCollider" (field
// "force"), "ColliderController" and "AbstractItemComponent"; every game collider reads "canCollide". The
// physics components and "ParticleSystem", which the item templates name too, are registered along.
void RegisterItemComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
