/*
 * Turns the pause menu's presses into calls on the HUD, which does the actual resuming, restarting
 * and abandoning. The panel stores no HUD pointer and looks it up at each press that needs it.
 * Resume acts at once, while both ways out share AskThen and wait for the dialog's answer.
 */
#include "game/screens/hud/PausePanel.h"

#include "engine/core/Object.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/ui/Selectable.h"
#include "game/data/Debugger.h"
#include "game/screens/hud/GamePanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void PausePanel::InitPanel() {
    AddButtonEvent("BtnResume", [this] { BtnResumeOnClick(); });
    AddButtonEvent("BtnRestart", [this] { BtnRestartOnClick(); });
    AddButtonEvent("BtnHome", [this] { BtnHomeOnClick(); });
    // A template without this button is accepted: the handler is bound only when the lookup finds
    // one.
    if (GetChildComponentByName<engine::Button>("BtnReplay"))
        AddButtonEvent("BtnReplay", [this] { BtnReplayOnClick(); });
}

GamePanel* PausePanel::Hud() {
    UIManager& ui = screens::Ui(GetWorld());
    // A HUD that is not on screen counts as none, so callers must handle null.
    if (!ui.IsShown("GamePanel")) return nullptr;
    return ui.GetShownPanel<GamePanel>();
}

void PausePanel::BtnResumeOnClick() {
    screens::PlayClose(GetWorld());
    if (GamePanel* hud = Hud()) {
        hud->ResumeLevel();
    } else {
        // Nothing to go back to: the menu simply goes.
        Debugger::LogWarning("PausePanel: no level on screen to resume");
        screens::Ui(GetWorld()).ClosePanel(panelName);
    }
}

void PausePanel::BtnRestartOnClick() {
    AskThen(&GamePanel::RestartLevel);
}

void PausePanel::BtnHomeOnClick() {
    AskThen(&GamePanel::AbandonToMain);
}

void PausePanel::BtnReplayOnClick() {
    screens::PlayClick(GetWorld());
    auto* hook = engine::ServiceRegistry::Of(GetWorld()).FindObject<BugReportHook>();
    // Without a hook, or with one whose save function is empty, the dialog shows the translated
    // kNoReplay line.
    const std::string said = hook && hook->save ? hook->save() : engine::Tr(kNoReplay);
    screens::Ui(GetWorld()).ShowDialog_0Btn(said, {});
}

void PausePanel::AskThen(void (GamePanel::*leave)()) {
    screens::PlayClick(GetWorld());
    // The answer comes after this call has returned, so the lambda keeps a Ref and checks it
    // again.
    engine::Ref<GamePanel> hud(Hud());
    if (!hud) return;
    // Both ways out of a running level ask first: the level pays nothing.
    screens::Ui(GetWorld()).ShowDialog_2Btn(
        kAbandonQuestion,
        [hud, leave] {
            if (GamePanel* p = hud.Get()) (p->*leave)();
        },
        {});
}

}  // namespace pellorin
