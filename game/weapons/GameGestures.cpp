/*
 * Turns the events of a screen gesture into calls on the weapons. The component finds or adds a
 * recogniser, listens to it while enabled and sends all three kinds of event down one path, to the
 * `forward` callback if set and otherwise to the skill manager. There the gesture's state, not the
 * event that brought it, decides between resetting the weapon and moving it.
 */
#include "game/weapons/GameGestures.h"

#include "engine/render/Camera.h"
#include "game/economy/GameServices.h"
#include "game/weapons/SkillManager.h"

namespace pellorin {

void GameGestures::Awake() {
    if (!screenGesture) {
        // A recogniser already on the object is reused before a new one is added.
        auto* gesture = Owner().GetComponent<engine::ScreenTransformGesture>();
        screenGesture = gesture ? gesture : Owner().AddComponent<engine::ScreenTransformGesture>();
    }
}

void GameGestures::OnEnable() {
    engine::ScreenTransformGesture* g = screenGesture.Get();
    // Remembering the subscribed recogniser keeps a repeated enable from adding the handlers
    // twice, which would forward each event twice.
    if (!g || subscribed_ == g) return;
    g->Transformed.Add({this, &GameGestures::OnMoveGesture});
    g->TransformCompleted.Add({this, &GameGestures::OnMoveGestureCompleted});
    g->Cancelled.Add({this, &GameGestures::OnMoveGestureCancelled});
    subscribed_ = g;
}

void GameGestures::OnDisable() {
    engine::ScreenTransformGesture* g = screenGesture.Get();
    // If the recogniser is already gone, the reference is null and there is nothing to unsubscribe
    // from; subscribed_ is compared but not dereferenced.
    if (g && subscribed_ == g) {
        g->Transformed.Remove({this, &GameGestures::OnMoveGesture});
        g->TransformCompleted.Remove({this, &GameGestures::OnMoveGestureCompleted});
        g->Cancelled.Remove({this, &GameGestures::OnMoveGestureCancelled});
    }
    subscribed_ = nullptr;
}

void GameGestures::OnMoveGesture(engine::ScreenTransformGesture& sender) {
    Forward(sender);
}

void GameGestures::OnMoveGestureCompleted(engine::ScreenTransformGesture& sender) {
    Forward(sender);
}

void GameGestures::OnMoveGestureCancelled(engine::ScreenTransformGesture& sender) {
    Forward(sender);
}

void GameGestures::Forward(engine::ScreenTransformGesture& sender) {
    if (forward) {
        forward(sender);
        return;
    }
    engine::World& world = GetWorld();
    SkillManager* skills = SkillManager::Of(world);
    if (!skills) return;
    GameServices* game = GameServices::Find(world);
    ForwardGestureToSkills(sender, game ? game->GameCamera() : nullptr, *skills);
}

GestureWorldPoints GestureToWorld(const engine::ScreenTransformGesture& gesture,
                                  const engine::Camera& camera) {
    const engine::Vec2 cur = camera.ScreenToWorld(gesture.ScreenPosition());
    const engine::Vec2 prev = camera.ScreenToWorld(gesture.PreviousScreenPosition());
    return {engine::Vec3(prev.x, prev.y, 0.0f), engine::Vec3(cur.x, cur.y, 0.0f)};
}

void ForwardGestureToSkills(const engine::ScreenTransformGesture& gesture, const engine::Camera* camera,
                            SkillManager& skills) {
    const engine::GestureState state = gesture.State();
    // Handled before the camera check, so a drag can end even when there is no camera to convert
    // points with.
    if (state == engine::GestureState::Ended || state == engine::GestureState::Cancelled) {
        skills.ResetSkill();
        return;
    }
    if (!camera) return;
    const GestureWorldPoints p = GestureToWorld(gesture, *camera);
    // The previous point is where a new weapon is created and the current one is its target; a
    // weapon that is already live receives only the current point.
    skills.UseSkill(p.previous, MakeSkillParams(p.current));
}

}  // namespace pellorin
