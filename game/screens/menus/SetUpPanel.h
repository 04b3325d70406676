#pragma once
// The settings pop-up of the main screen: the music and effects levels, sound on or off, vibration on
// or off (where something can vibrate), reduced motion, the text size, the about screen, the tutorial
// reset, the rating button (where the game has a web page to open) and the language of the texts
// (Chinese or English, used from the next start of the game: every text is translated as it is made).
#include <map>
#include <optional>
#include <string>

#include "engine/ui/Translation.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Slider;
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
    static constexpr const char* kMotionReduced = N_("减少动效：开");
    static constexpr const char* kMotionFull = N_("减少动效：关");
    static constexpr const char* kTextSizeLabel = N_("文字大小：{0}%");
    static constexpr const char* kSoundOffSaid = N_("已静音（按 M 恢复）");
    static constexpr const char* kSoundOnSaid = N_("声音已打开");
    static constexpr const char* kNoPageSaid = N_("无法打开游戏主页");

    engine::Ref<engine::Button> BtnVolume;
    engine::Ref<engine::Button> BtnVibrate;
    engine::Ref<engine::Button> BtnLanguage;
    engine::Ref<engine::Slider> SliderMusic;
    engine::Ref<engine::Slider> SliderEffects;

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
    void BtnMotionOnClick();
    // 100 %, 125 %, 150 %, then 100 % again; the texts change at once.
    void BtnTextSizeOnClick();
    void MusicChanged(float percent);
    void EffectsChanged(float percent);

    // The mute key (M): sound off when it is on, on when it is off, said briefly over the screen and
    // shown on the settings screen when it is open.
    static void ToggleSoundByKey(engine::World& world);
    // Applies the stored reduced motion and text size to the world.
    static void ApplyDisplayChoices(engine::World& world);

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

  private:
    // Places the buttons for what this desktop offers: the sound button alone in its row without a
    // vibration switch, and the list closed up without a rating button.
    void ArrangeButtons(bool vibration, bool rating);
    void SetLabel(const char* object, const std::string& text);

    struct Place {
        engine::Vec2 position, size;
    };
    bool arranged_ = false;
    std::map<std::string, Place> templatePlaces_;
};

}  // namespace pellorin
