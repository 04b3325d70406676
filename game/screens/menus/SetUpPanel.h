#pragma once
// The settings pop-up of the main screen: sound and vibration on or off, the about screen, the
// tutorial reset, the rating button and the language of the texts (Chinese or English, used from the
// next start of the game: every text is translated as it is made).
#include <optional>

#include "engine/ui/Translation.h"

#include "engine/core/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace pellorin {

class GameServices;
class PlayerPrefsGame;

class SetUpPanel : public BasePanel {
  public:
    static constexpr const char* kResetTutorialQuestion = N_("重新开始新手教程吗？\n下次启动游戏时，教程会从头再来一遍。");
    static constexpr const char* kResetTutorialDone = N_("已重置教程，下次启动时生效。");
    static constexpr const char* panelName = "SetUpPanel";

    engine::Ref<engine::Button> BtnVolume;
    engine::Ref<engine::Button> BtnVibrate;
    engine::Ref<engine::Button> BtnLanguage;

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
    // Switches the stored language between Chinese and English; it is used from the next start.
    void BtnLanguageOnClick();

    // Sound is on unless a volume of 0 or less is stored.
    static bool IsVolumeOn(PlayerPrefsGame& prefs);
    // Vibration is on unless false is stored.
    static bool IsVibrateOn(PlayerPrefsGame& prefs);
    // The language stored under Language ("zh" or "en"); nullopt when none is (the desktop's is used)
    // or the stored text is no language (logged, and treated as none).
    static std::optional<engine::Language> ChosenLanguage(PlayerPrefsGame& prefs);
    // What the language button offers as chosen: the stored choice, else the language the world's
    // texts are shown in now.
    static engine::Language LanguageInEffect(GameServices& services);
};

}  // namespace pellorin
