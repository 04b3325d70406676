/*
 * Replays the delivery flash and turns a force plane's contact into a tip of the item.
 */
#include "game/items/FenceColliders.h"

#include "engine/render/AnimationClip.h"
#include "engine/render/Particles.h"
#include "game/level/AbstractItem.h"

namespace pellorin {

void SuccessFenceCollider::PlaySuccessEffect() {
    // Counted ahead of the effect check, so a fence without an effect object still counts its
    // deliveries.
    ++flashCount_;
    engine::SceneObject* effect = SuccessEffect.Get();
    if (!effect) return;
    if (!effect->ActiveSelf()) effect->SetActive(true);
    if (auto* animation = effect->GetComponent<engine::Animation>()) {
        animation->Stop(kSuccessClip);
        animation->Play(kSuccessClip);
    }
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->Restart();
}

void ForcePlaneCollider::OnItemContact(AbstractItem& item, AbsGameCollider& /*collider*/, TriggerStatus status) {
    // Only the enter report tips, so an item that stays in the plane is not pushed again until it
    // re-enters.
    if (status == TriggerStatus::enter) item.Tip(*this, GetDirectionLength());
}

engine::Vec2 ForcePlaneCollider::GetDirectionLength() const {
    return Owner().TransformDirection({0.0f, 1.0f}) * force;
}

}  // namespace pellorin
