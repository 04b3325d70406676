#pragma once
// The split: while it waits the enemy shows an effect; on its first push it splits in two. A copy of
// the same kind appears at its place and flies off with the setting's velocity, protected from weapons
// and fences for a short while so that it is neither scored nor lost at once.
#include "engine/core/Object.h"
#include "game/items/AbsEnemyAbility.h"

namespace engine {
class SceneObject;
}

namespace pellorin {

class SeparateAbility : public AbsEnemyAbility {
  public:
    static constexpr float kGrowSeconds = 0.2f;  // the copy grows to full size, real time

    // The waiting effect (a child of the enemy).
    engine::Ref<engine::SceneObject> particleObj;

    // Shows the waiting effect and waits for the enemy's first push.
    void PrepareAbility() override;
    // The split (the push has already been applied to the enemy). Only the first push splits.
    void UseAbility() override;
    void OnDestroy() override;

    const SeparateSetting* Setting() const { return GetSetting<SeparateSetting>(); }
    // The copy the split made (empty before the split, or once the copy is gone).
    EnemyItem* Copy() const { return copy_.Get(); }

  private:
    engine::Ref<EnemyItem> copy_;
    bool subscribed_ = false;
};

}  // namespace pellorin
