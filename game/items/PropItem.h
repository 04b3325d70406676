#pragma once
// Base of the power-ups (and the bomb) thrown among the enemies: props never score and never cost hit
// points. Each kind starts its feature in FeatureMethod when a weapon or force plane uses it.
#include <string>

#include "engine/core/Object.h"
#include "game/level/AbstractItem.h"

namespace pellorin {

class AudioMgr;

class PropItem : public AbstractItem {
  public:
    bool IsProp() const override { return true; }
    // Props are reward items; the body takes the setting's mass.
    void InitItem() override;
    // A weapon or force plane uses the prop: hit effect, feature, removal, hit sound. A failure fence
    // only removes it.
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;
    // The kind's feature (slow motion, double bonus, rescue wave, bomb).
    virtual void FeatureMethod() = 0;

    // The weapons and force planes: what uses a prop.
    static bool IsUsedBy(ColliderType type);
    // The audio manager of a world (the game's, else any in the scene); nullptr when there is none.
    static AudioMgr* AudioIn(engine::World& world);

  protected:
    // Shows the setting's screen effect unless `slot` already holds a live one of this kind, and keeps
    // it in `slot`.
    void ShowScreenEffect(engine::Ref<engine::SceneObject>& slot);
};

}  // namespace pellorin
