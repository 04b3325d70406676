#pragma once
// The guided overlay: every lesson of the tutorial is a group of pages in this panel's template. The
// panel shows a lesson's pages one after the other, puts the pointing hand on the spot each page marks
// ("HandPos") and binds the lesson's own buttons, which both turn the page and do the real thing on the
// screen underneath (start a level, open the truck screen, buy an upgrade, go to the farm, check in).
// Menu lessons are opened by the main and farm screens; level lessons by the in-level guide.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class TutorialData;
class UIFarmAnimal;

class NewTutorialPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "NewTutorialPanel";
    static constexpr float kGame5Seconds = 5.0f;
    static constexpr int32_t kFarm2Target = 5;

    engine::Ref<engine::UiImage> ImgHand;
    engine::Ref<engine::UiImage> ImgBG;
    engine::Ref<engine::Button> BtnBG;
    engine::Ref<engine::Button> BtnBGMask;
    int32_t index = 0;
    std::vector<engine::Ref<engine::SceneObject>> curTutorialObjs;
    engine::Ref<engine::SceneObject> curTutorial;
    std::function<void()> onComplete;

    engine::Ref<engine::SceneObject> Farm_1, Farm_2, Farm_3, Farm_4;
    engine::Ref<engine::SceneObject> Main_1, Main_2, Main_3, Main_4;
    engine::Ref<engine::SceneObject> Game_1, Game_2, Game_3, Game_4, Game_5;
    engine::Ref<UIFarmAnimal> uifa, uifa_upgrade, uifa_unlock, uifa_stage;
    engine::Ref<engine::Button> BtnTruck;
    engine::Ref<engine::UiText> TxtUpgradeNum;
    int32_t UpgradeNum = 0;
    engine::Ref<engine::UiText> TxtLv, TxtPrice, TxtCarHp;
    engine::Ref<engine::UiImage> ImgTruckMain;
    engine::Ref<engine::SceneObject> GuideHand_1, GuideHand_3, GuideHand_4;

    void InitPanel() override;

    // Turns one page; past the last page the lesson ends (the panel closes, onComplete runs once).
    void BGOnClick();
    // Ends the lesson's page, then presses the screen's button the hand pointed at.
    void CloseAndPress(const std::string& panel, const std::string& button);

    NewTutorialPanel* InitFarm_1();
    NewTutorialPanel* InitFarm_2();
    NewTutorialPanel* InitFarm_3();
    NewTutorialPanel* InitFarm_4();
    NewTutorialPanel* InitMain_1();
    NewTutorialPanel* InitMain_2();
    NewTutorialPanel* InitMain_3();
    NewTutorialPanel* InitMain_4();
    // Level lessons: the swipe hand starts at worldPos (play field coordinates) and points along
    // direction.
    NewTutorialPanel* InitGame_1(engine::Vec3 worldPos, engine::Vec3 direction);
    NewTutorialPanel* InitGame_2(std::function<void()> callBack);
    NewTutorialPanel* InitGame_3(engine::Vec3 worldPos, engine::Vec3 direction);
    NewTutorialPanel* InitGame_4(engine::Vec3 worldPos, engine::Vec3 direction);
    NewTutorialPanel* InitGame_5(std::function<void()> callBack);
    void CloseGame_3();
    void CloseGame_4();
    void CloseGame_5();
    void RefreshMain_2();
    void ShowGame_1();

    // Ends whatever lesson runs without calling its onComplete: the pages are hidden, the timers and
    // bindings dropped, the panel closed (the level's settlement does this to a level lesson).
    void AbortLesson();
    // The lesson group now shown (nullptr between lessons).
    engine::SceneObject* CurrentLesson() const { return curTutorial.Get(); }
    // Whether the lesson now shown is one given inside a level (Game 1 to 5).
    bool InLevelLesson() const;

    // Opens the world's overlay through the UI manager (nullptr when the UI settings do not list it).
    static NewTutorialPanel* Open(engine::World& world);
    // The world's overlay when it is shown, else nullptr.
    static NewTutorialPanel* Shown(engine::World& world);

  private:
    using Action = std::function<void()>;
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::Event<>::Handler handler;
    };
    // Shows lesson group G from its first page after `prepare` bound its buttons.
    NewTutorialPanel* OpenLesson(engine::SceneObject* group, const Action& prepare);
    // Adds a listener for the running lesson only; it goes when the lesson ends.
    void Bind(engine::Button* button, Action action);
    void BindIn(engine::SceneObject* group, const std::string& name, Action action);
    // A real-time wait of the running lesson; cancelled when the lesson ends.
    void After(float seconds, Action action);
    // A background tap for the running lesson.
    void BindBackground(Action action);
    // Whether one more animal of kind id can be bought now (unlocked and paid for).
    bool NextAnimalAffordable(int32_t id);
    void HideLater(engine::SceneObject* group);
    void KeepPauseMenuOnTop();
    void ClearBackground();
    void DropLessonState();
    void EndLesson(bool runComplete);
    void PlaceSwipeHand(engine::SceneObject* hand, engine::Vec3 worldPos, engine::Vec3 direction);
    TutorialData& Record();
    NewTutorialPanel* OpenLevelLesson(engine::SceneObject* group, engine::SceneObject* hand, engine::Vec3 worldPos,
                                      engine::Vec3 direction);

    std::vector<Binding> bindings_;
    std::vector<engine::Event<>::Handler> backgroundHandlers_;
    std::vector<uint64_t> timers_;
    engine::Tween handBob_;
    engine::Tween startPulse_;
};

}  // namespace pellorin
