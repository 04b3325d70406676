#pragma once
// Base of the power-ups (and the bomb) thrown among the enemies: props never score and never cost hit
// points. Each kind starts its feature in FeatureMethod when a weapon or force plane uses it.
#include "game/items/AbstractItem.h"

namespace pellorin {

class PropItem : public AbstractItem {
  public:
    // Props are reward items; the body takes the setting's mass.
    void InitItem() override;
    // The kind's feature (slow motion, double bonus, rescue wave, bomb).
    virtual void FeatureMethod() = 0;
};

}  // namespace pellorin
