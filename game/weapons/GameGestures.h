#pragma once
// Forwards the one-finger screen gesture to the weapons: every movement and the end of every drag,
// unfiltered, go to the world's skill manager with the game's camera. Sits on GameMain's scene object.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/ScreenTransformGesture.h"

namespace engine {
class Camera;
}

namespace pellorin {

class SkillManager;

class GameGestures : public engine::Component {
  public:
    // The recogniser whose events are forwarded; one is added to this object at creation when the
    // scene assigned none.
    engine::Ref<engine::ScreenTransformGesture> screenGesture;
    // Where the events go when set; while empty they go to the world's skill manager
    // (ForwardGestureToSkills with the game's camera), and nowhere in a world without one.
    std::function<void(engine::ScreenTransformGesture&)> forward;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnMoveGesture(engine::ScreenTransformGesture& sender);
    void OnMoveGestureCompleted(engine::ScreenTransformGesture& sender);
    // A drag lost without a release (focus lost, touch cancelled) ends like a release.
    void OnMoveGestureCancelled(engine::ScreenTransformGesture& sender);

  private:
    void Forward(engine::ScreenTransformGesture& sender);
    engine::ScreenTransformGesture* subscribed_ = nullptr;
};

// The gesture's previous and current screen points as world points through the camera (z 0; only x
// and y are used downstream).
struct GestureWorldPoints {
    engine::Vec3 previous;
    engine::Vec3 current;
};
GestureWorldPoints GestureToWorld(const engine::ScreenTransformGesture& gesture,
                                  const engine::Camera& camera);

// What a forwarded gesture does to the weapons: a finished (or cancelled) drag resets the
// weapon; any other state converts both points and calls UseSkill(previous, [current]). Without a
// camera a movement does nothing.
void ForwardGestureToSkills(const engine::ScreenTransformGesture& gesture, const engine::Camera* camera,
                            SkillManager& skills);

}  // namespace pellorin
