#pragma once
// Registration of the render components with the template registry (called once by the app).
namespace engine {

class ComponentRegistry;

// Registers "SpriteRenderer" and "Camera" with their template field readers.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
