#pragma once
// Registration of the item and fence components with the template registry (called once by the app).
namespace engine {
class ComponentRegistry;
}

namespace pellorin {

// Registers "EnemyItem", "FailureFenceCollider", "SuccessFenceCollider" (field "SuccessEffect": path of
// an object of the same template, "" for its root), "ProtectFenceCollider", "ForcePlaneCollider" (field
// "force"), "ColliderController", "AbstractItemComponent", the props "SlowProp", "RescueProp",
// "BombProp", "MultiBonusProp", "CarnivalProp", the "BombWave", and "PropScreenEffect" (fields
// "zoomDuration", "sprite1Fade", "sprite2Fade", "sprite3Fade"); every game collider reads "canCollide".
// The engine types that the item, effect and truck templates name besides (the physics components,
// "ParticleSystem", "Animation") are registered along.
void RegisterItemComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
