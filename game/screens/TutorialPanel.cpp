/*
 * Steps through one of three slide lists, one tap at a time. A Show method picks the list and its
 * preference key, then calls the tap handler itself to put up the first slide. The tap after the
 * last slide closes the panel, stores false under that key and runs the completion callback.
 */
#include "game/screens/lessons/TutorialPanel.h"

#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void TutorialPanel::InitPanel() {
    AddButtonEvent("BtnBG", [this] { BGOnClick(); });
    // Template lists may name children of groups "FarmTutorial", "MainTutorial", "GameTutorial".
    auto fill = [this](std::vector<engine::Ref<engine::SceneObject>>& list, const char* name) {
        if (!list.empty()) return;
        if (engine::SceneObject* group = Owner().Find(name))
            for (engine::SceneObject* slide : group->Children()) {
                slide->SetActive(false);
                list.emplace_back(slide);
            }
    };
    fill(FarmTutorial, "FarmTutorial");
    fill(MainTutorial, "MainTutorial");
    fill(GameTutorial, "GameTutorial");
}

void TutorialPanel::Show(std::vector<engine::Ref<engine::SceneObject>>& list, PersistenceKey key) {
    // An empty list shows nothing.
    if (list.empty()) return;
    curTutorial = &list;
    tutorialKey = key;
    index = 0;
    BGOnClick();
}

void TutorialPanel::ShowFarmTutorial() {
    Show(FarmTutorial, PersistenceKey::TutorialFarm);
}

void TutorialPanel::ShowMainTutorial() {
    Show(MainTutorial, PersistenceKey::TutorialMain);
}

void TutorialPanel::ShowGameTutorial(std::function<void()> done) {
    Show(GameTutorial, PersistenceKey::TutorialGame);
    onComplete = std::move(done);
}

void TutorialPanel::BGOnClick() {
    if (!curTutorial || curTutorial->empty()) return;
    auto& slides = *curTutorial;
    // index is the next slide to show, so the visible one is index - 1. With three slides, Show
    // puts up slide 0, two taps bring slides 1 and 2, and the third tap ends the lesson.
    if (index < int32_t(slides.size())) {
        if (index > 0)
            if (auto* prev = slides[size_t(index - 1)].Get()) prev->SetActive(false);
        if (auto* slide = slides[size_t(index)].Get()) slide->SetActive(true);
        ++index;
        return;
    }
    if (auto* last = slides[size_t(index - 1)].Get()) last->SetActive(false);
    index = 0;
    curTutorial = nullptr;
    UIManager::Instance(GetWorld())->ClosePanel("TutorialPanel");
    GameServices::Of(GetWorld()).Prefs().SaveData(tutorialKey, false);
    // Moved out and cleared before the call, so a callback that starts another lesson does not
    // have its new callback wiped.
    std::function<void()> done = std::move(onComplete);
    onComplete = nullptr;
    if (done) done();
}

}  // namespace pellorin
