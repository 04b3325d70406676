#pragma once
// The level select: one button per level of the current city, in order; levels beyond the highest
// unlocked one are shown locked. A button starts its level straight away and shows the best stars the
// player reached on it; a level never passed shows three empty slots, a locked one none.
#include <array>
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
    // A locked level's button does not start it; a tap says which level opens it.
    void SetLocked(bool locked);
    // "通过第N关解锁", N the level before this one.
    std::string LockedText() const;
    bool IsLocked() const { return locked_; }
    // Fills the first `stars` (0 to 3) of the button's star slots.
    void SetStars(int32_t stars);
    int32_t Stars() const { return stars_; }
    void OnBtnClick();

  private:
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::UiText> text_;
    engine::Ref<engine::SceneObject> starRow_;
    std::array<engine::Ref<engine::SceneObject>, 3> starFills_;
    bool locked_ = false;
    int32_t stars_ = 0;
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
    // Creates the buttons once, marks the levels beyond the highest unlocked one as locked and shows
    // every level's best stars.
    void RefreshPanel() override;
    void BtnCloseOnClick();

  private:
    void BuildButtons();
    // One button per level of the city in play, made again when that city has another number of levels.
    void MakeButtons();
    bool built_ = false;
};

}  // namespace pellorin
