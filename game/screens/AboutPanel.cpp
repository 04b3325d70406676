/*
 * Fills the version label from the running application's version during setup, and closes the
 * panel when its background button is clicked.
 */
#include "game/screens/menus/AboutPanel.h"

#include "engine/platform/AppInfo.h"
#include "engine/ui/UiText.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void AboutPanel::InitPanel() {
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
    // A template without this label is accepted.
    if (auto* version = GetChildComponentByName<engine::UiText>("TxtVersion"))
        version->SetText(screens::FormatText(kVersionFormat, {engine::AppInfo::Version()}));
}

void AboutPanel::BtnBGOnClick() {
    screens::Ui(GetWorld()).ClosePanel<AboutPanel>();
    screens::PlayClose(GetWorld());
}

}  // namespace pellorin
