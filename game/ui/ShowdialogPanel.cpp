/*
 * Fills the two message dialogs and answers their buttons. InitPanel finds the text and binds the
 * buttons, SetUpData stores the text and actions, and a click runs the stored action before
 * closing the panel by name.
 */
#include "game/ui/ShowdialogPanel.h"

#include "engine/ui/UiText.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
// A template without the text object is tolerated: the content is dropped.
void SetText(const engine::Ref<engine::UiText>& text, std::string content) {
    if (text) text->SetText(std::move(content));
}
}  // namespace

void ShowdialogPanel_0Btn::InitPanel() {
    TxtContent = GetChildComponentByName<engine::UiText>("TxtContent");
    AddBtnBtnEvent("BtnBG", [this] { BtnBGOnClick(); });
}

void ShowdialogPanel_0Btn::SetUpData(const PanelData& panelData) {
    // Empty data keeps the previous text and action.
    if (panelData.empty()) return;
    SetText(TxtContent, PanelDataAt<std::string>(panelData, 0));
    // A missing or wrongly typed element clears the action, so one from an earlier dialog cannot
    // run.
    action = PanelDataAt<PanelAction>(panelData, 1);
}

void ShowdialogPanel_0Btn::BtnBGOnClick() {
    // Runs a copy, as the action may call SetUpData and replace the member.
    if (PanelAction a = action) a();
    UIManager::Instance(GetWorld())->ClosePanel(PanelName);
}

void ShowdialogPanel_2Btn::InitPanel() {
    TxtContent = GetChildComponentByName<engine::UiText>("TxtContent");
    AddBtnBtnEvent("BtnOK", [this] { BtnOKOnClick(); });
    AddBtnBtnEvent("BtnCancel", [this] { BtnCancelOnClick(); });
}

void ShowdialogPanel_2Btn::SetUpData(const PanelData& panelData) {
    if (panelData.empty()) return;
    SetText(TxtContent, PanelDataAt<std::string>(panelData, 0));
    // Each action is optional; an empty one just closes the dialog.
    actionOK = PanelDataAt<PanelAction>(panelData, 1);
    actionCancel = PanelDataAt<PanelAction>(panelData, 2);
}

void ShowdialogPanel_2Btn::BtnOKOnClick() {
    if (PanelAction a = actionOK) a();
    UIManager::Instance(GetWorld())->ClosePanel(PanelName);
}

void ShowdialogPanel_2Btn::BtnCancelOnClick() {
    if (PanelAction a = actionCancel) a();
    UIManager::Instance(GetWorld())->ClosePanel(PanelName);
}

}  // namespace pellorin
