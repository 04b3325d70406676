#include "game/ui/BasePanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "game/ui/UIMaskMgr.h"

namespace pellorin {

void BasePanel::Open() {
    Owner().SetActive(true);
    RefreshPanel();
}

void BasePanel::Close() {
    Owner().SetActive(false);
    if (formType == UIFormType::PopUp) UIMaskMgr::instance(GetWorld())->CancelMaskWindow();
}

void BasePanel::SetupType(const UIPrefabModel& model) {
    formType = model.formType;
    lucenyType = model.lucenyType;
    showMode = model.showMode;
}

engine::Button* BasePanel::AddButtonEvent(const std::string& name, std::function<void()> action) {
    auto* button = GetChildComponentByName<engine::Button>(name);
    if (!button) {
        // The engine log itself, so an authoring slip shows even with the game logger switched off.
        engine::log::Warning("btn name is not found!");
        return nullptr;
    }
    button->onClick.Add(engine::Event<>::Handler(std::move(action)));
    return button;
}

}  // namespace pellorin
