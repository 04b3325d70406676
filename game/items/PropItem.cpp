#include "game/items/PropItem.h"

#include "engine/assets/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/economy/GameServices.h"
#include "game/level/LevelContext.h"
#include "game/services/AudioMgr.h"

namespace pellorin {

void PropItem::InitItem() {
    isRewardItem = true;
    if (auto* rb = GetComponent<engine::Rigidbody2D>(); rb && setting) rb->SetMass(setting->mass);
}

void PropItem::OnGameTrigger(AbsGameCollider& /*me*/, AbsGameCollider& other, TriggerStatus /*status*/) {
    if (destroyed) return;
    // Fallen out: gone without effect, and props never cost hit points.
    if (other.GetColliderType() == ColliderType::failureFence) DestroyItem();
}

void PropItem::Use() {
    if (destroyed) return;
    AttackedParticle();
    if (LevelContext* c = Controller()) c->ItemDelivered(*this);
    FeatureMethod();
    DestroyItem();
    PlayAudio();
}

AudioMgr* PropItem::AudioIn(engine::World& world) {
    if (GameServices* game = GameServices::Find(world))
        if (AudioMgr* audio = game->GetAudioMgr()) return audio;
    return world.FindComponent<AudioMgr>(/*includeInactive=*/true);
}

void PropItem::ShowScreenEffect(engine::Ref<engine::SceneObject>& slot) {
    // An effect that is already being removed does not count: a new activation shows a new one.
    if (engine::SceneObject* shown = slot.Get(); shown && !shown->IsDestroying()) return;
    const auto* prop = GetSetting<PropSetting>();
    if (!prop || prop->screenEffect.empty()) return;
    slot = engine::TemplateLibrary::Of(GetWorld()).Instantiate(prop->screenEffect);
}

}  // namespace pellorin
