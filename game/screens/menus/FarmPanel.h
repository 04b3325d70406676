#pragma once
// The farm of the current city: one row per animal kind with its picture for its growth stage, name,
// income per cycle, count, price, the progress of its income cycle and a buy button. The truck driver
// and another character chatter in speech bubbles while the screen is open.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/settings/StoreSettings.h"
#include "game/screens/menus/UIFarmAnimal.h"
#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace engine {
class Button;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class DialogBox;
class TimerObj;

class FarmPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "FarmPanel";
    static constexpr const char* kComingSoon = N_("敬请期待");
    static constexpr float kComingSoonSeconds = 15.0f;
    static constexpr float kBubbleSeconds = 15.0f;

    std::vector<engine::Ref<UIFarmAnimal>> UIAnimals;
    engine::Ref<engine::SceneObject> ContentAnima;
    std::string animalPerfab;  // row template
    std::string contentPath = "ContentAnima";
    engine::Ref<DialogBox> DialogBoxTruck;
    engine::Ref<DialogBox> DialogBoxCharacter;
    engine::Ref<DialogBox> DialogBoxShop;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;

    void BtnMainOnClick();
    void BtnShopOnClick();
    void BtnTruckOnClick();
    void ShowDialogBoxTruck();
    void ShowDialogBoxCharacter();
    bool LessonShown();
};

}  // namespace pellorin
