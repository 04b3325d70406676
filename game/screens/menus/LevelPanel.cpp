#include "game/screens/menus/LevelPanel.h"

#include <algorithm>
#include <optional>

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
    stars_ = stars < 0 ? 0 : (stars > int32_t(starFills_.size()) ? int32_t(starFills_.size()) : stars);
    for (size_t i = 0; i < starFills_.size(); ++i)
        if (engine::SceneObject* fill = starFills_[i].Get()) fill->SetActive(int32_t(i) < stars_);
    // A locked level has nothing to show yet.
    if (engine::SceneObject* row = starRow_.Get()) row->SetActive(!locked_);
}

void ButtonLevel::SetLevelData(const LevelData& data) {
    levelData = data;
    number_ = data.id + 1;
    if (text_) text_->SetText(data.name);
}

void ButtonLevel::SetNumber(int32_t number, bool generated) {
    number_ = number;
    if (generated && text_)
        text_->SetText(screens::FormatText(engine::Tr(LevelPanel::kGeneratedNameFormat), {std::to_string(number)}));
}

void ButtonLevel::SetLocked(bool locked) {
    locked_ = locked;
    if (!button_) return;
    if (engine::SceneObject* row = starRow_.Get()) row->SetActive(!locked);
    button_->SetInteractable(!locked);
    if (auto* image = button_->GetComponent<engine::UiImage>())
        image->SetSprite(locked ? lockSprite : sprite);
}

std::string ButtonLevel::LockedText() const {
    // Level n + 1 opens when level n is passed.
    return screens::FormatText(engine::Tr(screens::kPassToUnlockFormat), {std::to_string(number_ - 1)});
}

void ButtonLevel::OnBtnClick() {
    if (locked_) return;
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
    built_ = true;
    btnContent = btnContentPath.empty() ? &Owner() : Owner().Find(btnContentPath);
    if (!btnContent) {
        Debugger::LogError("LevelPanel: no \"" + btnContentPath + "\" below the panel for the level buttons");
        return;
    }
    // One page of buttons, given the levels of the page shown.
    for (int32_t i = 0; i < kPageSize; ++i) {
        engine::SceneObject* obj =
            engine::TemplateLibrary::Of(GetWorld()).Instantiate(BtnLevelPrefab, btnContent.Get());
        ButtonLevel* button = obj->GetComponent<ButtonLevel>();
        if (!button) button = obj->AddComponent<ButtonLevel>();
        buttons.emplace_back(button);
    }
    AddButtonEvent("BtnClose", [this] { BtnCloseOnClick(); });
    if (engine::Button* prev = AddButtonEvent("BtnPrevPage", [this] { ShowPage(page_ - 1); })) prevPage_ = &prev->Owner();
    if (engine::Button* next = AddButtonEvent("BtnNextPage", [this] { ShowPage(page_ + 1); })) nextPage_ = &next->Owner();
    pageText_ = GetChildComponentByName<engine::UiText>("TxtPage");
}

int32_t LevelPanel::LastShownLevel() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const CitySetting& cities = gm.GetCitySetting();
    const int32_t city = gm.GetCurCity().id;
    const int32_t authoredLast = AuthoredLevelCount(cities, city) - 1;
    const int32_t highest = gm.Profile().GetCurLevel();
    if (highest <= authoredLast) return authoredLast;
    return std::min(highest + 1, LastLevelIndex(cities, city));
}

int32_t LevelPanel::PageCount() {
    return std::max(1, (LastShownLevel() + kPageSize) / kPageSize);
}

void LevelPanel::RefreshPanel() {
    BuildButtons();
    const int32_t highest = GameServices::Of(GetWorld(), "the menu screens").Profile().GetCurLevel();
    ShowPage(std::max(0, highest) / kPageSize);
}

void LevelPanel::ShowPage(int32_t page) {
    BuildButtons();
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const CitySetting& cities = gm.GetCitySetting();
    const int32_t cityId = gm.GetCurCity().id;
    const int32_t highest = gm.Profile().GetCurLevel();
    const int32_t lastShown = LastShownLevel();
    const int32_t pages = PageCount();
    page_ = std::clamp(page, 0, pages - 1);
    const LevelStarsData& best = gm.LevelStars();
    const int32_t first = page_ * kPageSize;
    int32_t lastOnPage = first;
    for (int32_t i = 0; i < int32_t(buttons.size()); ++i) {
        ButtonLevel* b = buttons[size_t(i)].Get();
        if (!b) continue;
        const int32_t index = first + i;
        std::optional<LevelData> level = index <= lastShown ? gm.GetLevel(index) : std::nullopt;
        b->Owner().SetActive(level.has_value());
        if (!level) continue;
        lastOnPage = index;
        const int32_t number = LevelNumber(cities, cityId, index);
        // One name per level ("BtnLevel1" for the first), so scripts and tests can tap a level.
        b->Owner().SetName("BtnLevel" + std::to_string(number));
        b->SetLevelData(*level);
        b->SetNumber(number, IsGeneratedLevel(cities, cityId, index));
        b->SetLocked(index > highest);
        b->SetStars(best.GetStars(cityId, index));
    }
    if (engine::SceneObject* prev = prevPage_.Get()) prev->SetActive(page_ > 0);
    if (engine::SceneObject* next = nextPage_.Get()) next->SetActive(page_ + 1 < pages);
    if (engine::UiText* text = pageText_.Get()) {
        // Several pages name the levels of this one; the last city's single page says more will come.
        const bool last = IsLastCity(cities, cityId);
        text->Owner().SetActive(pages > 1 || last);
        if (pages > 1)
            text->SetText(screens::FormatText(engine::Tr(kPageFormat), {std::to_string(LevelNumber(cities, cityId, first)),
                                                                        std::to_string(LevelNumber(cities, cityId, lastOnPage))}));
        else
            text->SetText(kEndlessHint);
    }
}

void LevelPanel::BtnCloseOnClick() {
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(panelName);
    ui.OpenPanel("MainPanel");
}

}  // namespace pellorin
