#pragma once
// The level select: one button per level of the current city, in order; levels beyond the highest
// unlocked one are shown locked. A button starts its level straight away.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/CitySetting.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class ButtonLevel : public engine::Component {
  public:
    LevelData levelData;
    // Template values: the button's picture when playable and when locked.
    std::string sprite = "sprites/menus/level_button.svg";
    std::string lockSprite = "sprites/menus/level_button_lock.svg";

    void Awake() override;
    void SetLevelData(const LevelData& data);
    // A locked level's button does not react.
    void SetLocked(bool locked);
    bool IsLocked() const { return locked_; }
    void OnBtnClick();

  private:
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::UiText> text_;
    bool locked_ = false;
};

class LevelPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "LevelPanel";

    // Template values: the button template and the path (below the panel) of the buttons' parent.
    std::string BtnLevelPrefab = "templates/ui/ButtonLevel.json";
    std::string btnContentPath = "Content";
    engine::Ref<engine::SceneObject> btnContent;
    std::vector<engine::Ref<ButtonLevel>> buttons;

    void Start() override;
    // Creates the buttons once and marks the levels beyond the highest unlocked one as locked.
    void RefreshPanel() override;
    void BtnCloseOnClick();

  private:
    void BuildButtons();
    bool built_ = false;
};

}  // namespace pellorin
