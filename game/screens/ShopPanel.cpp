/*
 * Shows the shop with the gold counter beside it, opening and closing GoldPanel along with itself.
 */
#include "game/screens/menus/ShopPanel.h"

#include "game/screens/common/GoldPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void ShopPanel::InitPanel() {
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
    AddButtonEvent("BtnClose", [this] { BtnBGOnClick(); });
}

void ShopPanel::Open() {
    BasePanel::Open();
    screens::Ui(GetWorld()).OpenPanel<GoldPanel>();
}

void ShopPanel::Close() {
    BasePanel::Close();
    screens::Ui(GetWorld()).ClosePanel<GoldPanel>();
}

void ShopPanel::BtnBGOnClick() {
    screens::PlayClose(GetWorld());
    UIManager& ui = screens::Ui(GetWorld());
    // The shop goes first because its Close also closes GoldPanel, which the main screen shows
    // too.
    ui.ClosePanel(panelName);
    ui.OpenPanel("MainPanel");
}

}  // namespace pellorin
