#pragma once
// The two message dialogs, opened through UIManager::ShowDialog_0Btn and ShowDialog_2Btn: a text with
// a tap-anywhere background, and a text with OK and Cancel buttons ("BtnOK", "BtnCancel").
#include "engine/core/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class UiText;
}

namespace pellorin {

class ShowDialogPanel_0Btn : public BasePanel {
  public:
    static constexpr const char* PanelName = "ShowDialogPanel_0Btn";

    engine::Ref<engine::UiText> TxtContent;
    PanelAction action;

    void InitPanel() override;
    // [0] the text, [1] the background action.
    void SetUpData(const PanelData& panelData) override;
    void BtnBGOnClick();
};

class ShowDialogPanel_2Btn : public BasePanel {
  public:
    static constexpr const char* PanelName = "ShowDialogPanel_2Btn";

    engine::Ref<engine::UiText> TxtContent;
    PanelAction actionOK;
    PanelAction actionCancel;

    void InitPanel() override;
    // [0] the text, [1] the OK action, [2] the cancel action.
    void SetUpData(const PanelData& panelData) override;
    void BtnOKOnClick();
    void BtnCancelOnClick();
};

}  // namespace pellorin
