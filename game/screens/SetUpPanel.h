#pragma once
// The settings pop-up of the main screen: sound and vibration on or off, the about screen, the
// tutorial reset and the rating button.
#include <functional>

#include "engine/core/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace pellorin {

// What the settings screen asks of the game's root, which stores the choices and applies them to the
// sound and the vibration. The root fills these in when it is created.
struct SetUpPanelLinks {
    // Stores the volume under Volume and applies it.
    std::function<void(float value)> setVolume;
    // Stores the flag under Vibrate and switches vibration.
    std::function<void(bool enable)> enableVibrate;

    // The links of the world's settings screen.
    static SetUpPanelLinks& Of(engine::World& world);
};

class SetUpPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "SetUpPanel";

    engine::Ref<engine::Button> BtnVolume;
    engine::Ref<engine::Button> BtnVibrate;

    void InitPanel() override;
    void RefreshPanel() override;

    // Shows the button's "ImgDIsable" exactly when the setting is off.
    void SetBtnVolumeStatus(bool status);
    void SetBtnVibrateStatus(bool status);

    void BtnBGOnClick();
    void BtnVolumeOnClick();
    void BtnVibrateOnClick();
    void BtnAboutOnClick();
    void BtnAppraiseOnClick();
    void BtnTutorialOnClick();

    // Sound is on unless a volume of 0 or less is stored.
    static bool IsVolumeOn();
    // Vibration is on unless false is stored.
    static bool IsVibrateOn();
};

}  // namespace pellorin
