/*
 * Computes positions from the view size and the settings, with x 0 at the view's centre.
 */
#include "game/bootstrap/PlayFieldLayout.h"

#include "game/settings/GameSetting.h"

namespace pellorin {

PlayFieldLayout PlayFieldLayout::Compute(engine::Vec2 viewSize, const GameSetting& s) {
    const float halfW = viewSize.x / 2.0f;
    PlayFieldLayout l;
    // A view 10 wide gives halfW 5, so the fences stand at -6.2 and 6.2.
    l.failureFenceLeft = {-halfW - kFenceOutside, 0.0f};
    l.failureFenceRight = {halfW + kFenceOutside, 0.0f};
    l.spawnPoint = {s.spawnSetting.spawnPosition.x - halfW, s.spawnSetting.spawnPosition.y};
    l.carRoot = {-halfW + s.CarPosDelta.x, s.CarPosDelta.y};
    return l;
}

}  // namespace pellorin
