/*
 * Keeps the running level's hit points, progress and live items, and readies them for the next
 * level.
 */
#include "game/level/GameScene.h"

#include <algorithm>

#include "game/level/AbstractItem.h"

namespace pellorin {

void GameScene::SetHpCurrent(int32_t hp) {
    // The inner max keeps the bounds in order: std::clamp is undefined when the low bound exceeds
    // the high one.
    hpCurrent_ = std::clamp(hp, 0, std::max(hpMax, 0));
}

float GameScene::gameProgress() const {
    if (!(totalTime > 0.0f)) return playTime > 0.0f ? 1.0f : 0.0f;
    return std::clamp(playTime / totalTime, 0.0f, 1.0f);
}

void GameScene::DestroyItems() {
    for (auto* list : {&enemies, &props}) {
        // Destroying may report back (an item leaving a list); work on a copy.
        std::vector<engine::Ref<AbstractItem>> items;
        items.swap(*list);
        for (auto& ref : items)
            if (AbstractItem* item = ref.Get()) item->DestroyItem();
    }
}

void GameScene::InitData(const LevelData& lvl, int32_t capacity, double realTimeNow) {
    DestroyItems();
    level = lvl;
    totalTime = float(lvl.TotalTime);
    startTime = realTimeNow;
    hpMax = capacity;
    // Needs the new hpMax in place, or the clamp would cut the hit points to the previous level's
    // capacity.
    SetHpCurrent(hpMax);
    gameScore = 0;
    isPass = false;
    hadSettle_ = false;
}

}  // namespace pellorin
