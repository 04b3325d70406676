#pragma once
// Where the play field's fixed pieces stand for a given view size: the two failure fences just
// outside the screen edges, the spawn point and the truck relative to the left edge.
#include "engine/core/Math.h"

namespace pellorin {

struct GameSetting;

struct PlayFieldLayout {
    static constexpr float kFenceOutside = 1.2f;  // world units beyond the screen edge

    engine::Vec2 failureFenceLeft;
    engine::Vec2 failureFenceRight;
    engine::Vec2 spawnPoint;
    engine::Vec2 carRoot;

    static PlayFieldLayout Compute(engine::Vec2 viewSize, const GameSetting& setting);
};

}  // namespace pellorin
