#pragma once
// The level select: one button per level of the current city, in order, a page of twelve at a time;
// levels beyond the highest unlocked one are shown locked. A button starts its level straight away and
// shows the best stars the player reached on it; a level never passed shows three empty slots, a
// locked one none. The last city's levels go on past its authored ones: the generated levels the
// player has reached follow on further pages (the next one locked), the panel opens on the page of
// the highest unlocked level, and the arrows below the grid turn the pages.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Translation.h"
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
    // The level's number as the player sees it (every city's levels counted); a generated level, which
    // has no authored name, is named after it.
    void SetNumber(int32_t number, bool generated);
    int32_t Number() const { return number_; }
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
    int32_t number_ = 1;
};

class LevelPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "LevelPanel";
    static constexpr const char* kGeneratedNameFormat = N_("第{0}关");
    static constexpr const char* kPageFormat = N_("第{0}-{1}关");
    static constexpr const char* kEndlessHint = N_("通关后，关卡无尽生成");
    // Level buttons on one page (the grid's four rows of three).
    static constexpr int32_t kPageSize = 12;

    // Template values: the button template and the path (below the panel) of the buttons' parent.
    std::string BtnLevelPrefab = "templates/ui/ButtonLevel.json";
    std::string btnContentPath = "Content";
    engine::Ref<engine::SceneObject> btnContent;
    // The buttons of the page shown, in order.
    std::vector<engine::Ref<ButtonLevel>> buttons;

    void Start() override;
    // Opens on the page of the highest unlocked level, marks the levels beyond it as locked and shows
    // every level's best stars.
    void RefreshPanel() override;
    void BtnCloseOnClick();
    // Shows page `page` (from 0), clamped to the pages there are.
    void ShowPage(int32_t page);
    int32_t CurrentPage() const { return page_; }
    int32_t PageCount();

  private:
    void BuildButtons();
    // The highest level index the pages show: the city's last authored level, or past it in the last
    // city the highest unlocked level and the locked one after it.
    int32_t LastShownLevel();
    bool built_ = false;
    int32_t page_ = 0;
    engine::Ref<engine::SceneObject> prevPage_, nextPage_;
    engine::Ref<engine::UiText> pageText_;
};

}  // namespace pellorin
