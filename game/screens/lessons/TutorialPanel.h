#pragma once
// A plain slide show of three lists (farm, main screen, level), one slide per tap on the background,
// with a one-time "seen" flag per list. The guided overlay took its place in the game; it stays
// available for slides a designer wants to show without lesson buttons.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/PersistenceKey.h"
#include "game/ui/BasePanel.h"

namespace pellorin {

class TutorialPanel : public BasePanel {
  public:
    std::vector<engine::Ref<engine::SceneObject>> FarmTutorial;
    std::vector<engine::Ref<engine::SceneObject>> MainTutorial;
    std::vector<engine::Ref<engine::SceneObject>> GameTutorial;
    int32_t index = 0;
    std::vector<engine::Ref<engine::SceneObject>>* curTutorial = nullptr;
    PersistenceKey tutorialKey = PersistenceKey::TutorialMain;
    std::function<void()> onComplete;

    void InitPanel() override;
    void RefreshPanel() override {}

    void ShowFarmTutorial();
    void ShowMainTutorial();
    void ShowGameTutorial(std::function<void()> onComplete);
    void BGOnClick();

  private:
    void Show(std::vector<engine::Ref<engine::SceneObject>>& list, PersistenceKey key);
};

}  // namespace pellorin
