/*
 * Fills the two message dialogs and answers their buttons. InitPanel finds the text and wires the
 * buttons, SetUpData takes text and actions by position from the PanelData, and a tap runs the
 * stored action, then closes the panel through UIManager.
 */
#include "game/ui/ShowDialogPanel.h"

#include "engine/ui/UiText.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
void SetText(const engine::Ref<engine::UiText>& text, std::string content) {
    if (text) text->SetText(std::move(content));
}
}  // namespace

void ShowDialogPanel_0Btn::InitPanel() {
    TxtContent = GetChildComponentByName<engine::UiText>("TxtContent");
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
}

void ShowDialogPanel_0Btn::SetUpData(const PanelData& panelData) {
    // Empty data changes nothing: the text and action of the previous set-up stay.
    if (panelData.empty()) return;
    SetText(TxtContent, PanelDataAt<std::string>(panelData, 0));
    action = PanelDataAt<PanelAction>(panelData, 1);
}

void ShowDialogPanel_0Btn::BtnBGOnClick() {
    // Called through a local copy, so the function object survives if the action sets this dialog
    // up again and replaces the member. With an empty action the tap only closes the dialog.
    if (PanelAction a = action) a();
    UIManager::Instance(GetWorld())->ClosePanel(PanelName);
}

void ShowDialogPanel_2Btn::InitPanel() {
    TxtContent = GetChildComponentByName<engine::UiText>("TxtContent");
    AddButtonEvent("BtnOK", [this] { BtnOKOnClick(); });
    AddButtonEvent("BtnCancel", [this] { BtnCancelOnClick(); });
}

void ShowDialogPanel_2Btn::SetUpData(const PanelData& panelData) {
    if (panelData.empty()) return;
    SetText(TxtContent, PanelDataAt<std::string>(panelData, 0));
    actionOK = PanelDataAt<PanelAction>(panelData, 1);
    actionCancel = PanelDataAt<PanelAction>(panelData, 2);
}

void ShowDialogPanel_2Btn::BtnOKOnClick() {
    if (PanelAction a = actionOK) a();
    UIManager::Instance(GetWorld())->ClosePanel(PanelName);
}

void ShowDialogPanel_2Btn::BtnCancelOnClick() {
    if (PanelAction a = actionCancel) a();
    UIManager::Instance(GetWorld())->ClosePanel(PanelName);
}

}  // namespace pellorin
