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
    // A failure fence removes the prop.
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;
    // Whatever a weapon or a force plane does to a prop uses it (Use).
    void Push(AbsGameCollider&, engine::Vec2) override { Use(); }
    void Slap(AbsGameCollider&, engine::Vec2) override { Use(); }
    void Tip(AbsGameCollider&, engine::Vec2) override { Use(); }
    void Catch(AbsGameCollider&) override { Use(); }
    // Used: hit effect, feature, removal, hit sound; nothing once the prop is being removed.
    virtual void Use();
    // The kind's feature (slow motion, double bonus, rescue wave, bomb).
    virtual void FeatureMethod() = 0;

    // The audio manager of a world (the game's, else any in the scene); nullptr when there is none.
    static AudioMgr* AudioIn(engine::World& world);

  protected:
    // Shows the setting's screen effect unless `slot` already holds a live one of this kind, and keeps
    // it in `slot`.
    void ShowScreenEffect(engine::Ref<engine::SceneObject>& slot);
};

}  // namespace pellorin
