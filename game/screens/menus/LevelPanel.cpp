/*
 * Builds the level select and turns a tap into a started level. LevelPanel makes one ButtonLevel
 * per level of the current city and, on each refresh, hands every button its level data, its lock
 * and its best stars. Start and RefreshPanel both go through BuildButtons, so either may come
 * first; built_ keeps the setup to a single run. Each button then works by itself, starting its
 * own level or explaining its lock.
 */
#include "game/screens/menus/LevelPanel.h"
#include "game/economy/GameServices.h"

#include "engine/assets/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/LevelStarsData.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/level/LevelContext.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/data/Debugger.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void ButtonLevel::Awake() {
    auto buttons = Owner().GetComponentsInChildren<engine::Button>(true);
    if (!buttons.empty()) {
        button_ = buttons.front();
        button_->onClick.Add(engine::Event<>::Handler([this] { OnBtnClick(); }));
        // A locked level says which level opens it.
        button_->onRefused.Add(engine::Event<>::Handler([this] {
            // The lock is read at the time of the tap, so this one handler serves the button
            // through every later SetLocked.
            if (locked_) screens::Refuse(GetWorld(), &button_->Owner(), LockedText());
        }));
    }
    auto texts = Owner().GetComponentsInChildren<engine::UiText>(true);
    if (!texts.empty()) text_ = texts.front();
    starRow_ = Owner().Find("Stars");
    if (engine::SceneObject* row = starRow_.Get())
        for (size_t i = 0; i < starFills_.size(); ++i)
            if (engine::SceneObject* slot = row->Find("Star" + std::to_string(i + 1))) starFills_[i] = slot->Find("Fill");
    SetStars(0);
}

void ButtonLevel::SetStars(int32_t stars) {
    // Clamped to the number of slots: -1 becomes 0 and 5 becomes 3, so Stars() never reports more
    // than can be drawn.
    stars_ = stars < 0 ? 0 : (stars > int32_t(starFills_.size()) ? int32_t(starFills_.size()) : stars);
    // Index i is lit when it is below the count, so 2 stars light slots 0 and 1 and turn slot 2
    // off. Setting every slot also clears what an earlier, higher count had lit.
    for (size_t i = 0; i < starFills_.size(); ++i)
        if (engine::SceneObject* fill = starFills_[i].Get()) fill->SetActive(int32_t(i) < stars_);
    // A locked level has nothing to show yet.
    if (engine::SceneObject* row = starRow_.Get()) row->SetActive(!locked_);
}

void ButtonLevel::SetLevelData(const LevelData& data) {
    levelData = data;
    if (text_) text_->SetText(data.name);
}

void ButtonLevel::SetLocked(bool locked) {
    // Stored before the button check, because LevelPanel, SetStars and the tap handlers rely on
    // the flag even when no engine button was found.
    locked_ = locked;
    if (!button_) return;
    if (engine::SceneObject* row = starRow_.Get()) row->SetActive(!locked);
    button_->SetInteractable(!locked);
    if (auto* image = button_->GetComponent<engine::UiImage>())
        image->SetSprite(locked ? lockSprite : sprite);
}

// The id serves unchanged as the number of the level before: id 4 is the fifth level and the text
// names level 4.
std::string ButtonLevel::LockedText() const {
    // Level n + 1 opens when level n is passed (ids count from 0, the names from 1).
    return screens::FormatText(engine::Tr(screens::kPassToUnlockFormat), {std::to_string(levelData.id)});
}

void ButtonLevel::OnBtnClick() {
    // Scripts can call this directly, without the button's interactable state in between, so the
    // lock is tested here as well.
    if (locked_) return;
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    if (LevelContext* level = LevelContext::Of(GetWorld())) level->StartGame(levelData.id);
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(LevelPanel::panelName);
    ui.OpenPanel("GamePanel");
}

void LevelPanel::Start() {
    BuildButtons();
    RefreshPanel();
}

void LevelPanel::BuildButtons() {
    if (built_) return;
    // Set before the container lookup, so a missing container is logged once and not on every
    // refresh.
    built_ = true;
    btnContent = btnContentPath.empty() ? &Owner() : Owner().Find(btnContentPath);
    if (!btnContent) {
        Debugger::LogError("LevelPanel: no \"" + btnContentPath + "\" below the panel for the level buttons");
        return;
    }
    MakeButtons();
    AddButtonEvent("BtnClose", [this] { BtnCloseOnClick(); });
}

void LevelPanel::MakeButtons() {
    // Old buttons are destroyed before the list is emptied, since the list is how they are found.
    for (auto& ref : buttons)
        if (ButtonLevel* b = ref.Get()) b->Owner().Destroy();
    buttons.clear();
    if (!btnContent) return;
    for (const LevelData& level : GameServices::Of(GetWorld()).GetCurCity().levelSetting->levels) {
        engine::SceneObject* obj =
            engine::TemplateLibrary::Of(GetWorld()).Instantiate(BtnLevelPrefab, btnContent.Get());
        // One name per level ("BtnLevel1" for the first), so scripts and tests can tap a level.
        obj->SetName("BtnLevel" + std::to_string(level.id + 1));
        ButtonLevel* button = obj->GetComponent<ButtonLevel>();
        // A template that already carries a ButtonLevel keeps it, along with the pictures set
        // there; the component is added only where it is missing.
        if (!button) button = obj->AddComponent<ButtonLevel>();
        button->SetLevelData(level);
        buttons.emplace_back(button);
    }
}

void LevelPanel::RefreshPanel() {
    BuildButtons();
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const int32_t highest = gm.Profile().GetCurLevel();
    const int32_t cityId = gm.GetCurCity().id;
    const LevelStarsData& best = gm.LevelStars();
    // The buttons show the levels of the city in play, also after the player moved to another one.
    const auto& levels = gm.GetCurCity().levelSetting->levels;
    // Buttons are remade only when the counts differ. Two cities with equal counts share the same
    // buttons, which is why the loop below hands out the level data again. With no container the
    // list stays empty and MakeButtons returns without doing anything.
    if (levels.size() != buttons.size()) MakeButtons();
    for (size_t i = 0; i < buttons.size() && i < levels.size(); ++i)
        if (ButtonLevel* b = buttons[i].Get()) b->SetLevelData(levels[i]);
    for (auto& ref : buttons)
        if (ButtonLevel* b = ref.Get()) {
            // With highest at 3, ids 0 to 3 are playable and 4 is locked. The lock goes first
            // because SetStars reads it to decide whether the star row shows.
            b->SetLocked(b->levelData.id > highest);
            b->SetStars(best.GetStars(cityId, b->levelData.id));
        }
}

void LevelPanel::BtnCloseOnClick() {
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(panelName);
    ui.OpenPanel("MainPanel");
}

}  // namespace pellorin
