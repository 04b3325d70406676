/*
 * Runs a settings pop-up whose two switches keep no state of their own: whether sound or vibration
 * is on is read back from PlayerPrefsGame. A tap works out the opposite value, passes it to a
 * function held in SetUpPanelLinks, and RefreshPanel then reads the preferences again to redraw
 * the marks. The linked function therefore has to store its value before it returns, or the mark
 * keeps showing the old state.
 */
#include "game/screens/SetUpPanel.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/ui/Selectable.h"
#include "game/data/Debuger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ScriptUtils.h"
#include "game/screens/AboutPanel.h"
#include "game/screens/ScreenCommon.h"
#include "game/services/Vibration.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
constexpr const char* kDisabledMark = "ImgDIsable";

// The mark is the inverse of status: true hides it, false shows it. A missing button or mark is
// skipped without a message.
void ShowDisabled(engine::Button* button, bool status) {
    if (!button) return;
    if (engine::SceneObject* mark = ScriptUtils::FindTheChildNode(&button->Owner(), kDisabledMark))
        mark->SetActive(!status);
}
}  // namespace

SetUpPanelLinks& SetUpPanelLinks::Of(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Object<SetUpPanelLinks>();
}

bool SetUpPanel::IsVolumeOn() {
    // The default is passed in so that IsEmpty can tell a volume that was not stored from a stored
    // 0, which means off.
    const float volume = PlayerPrefsGame::GetDataFloat(PersistenceKey::Volume, PlayerPrefsGame::DefaultFloat);
    return PlayerPrefsGame::IsEmpty(volume) || volume > 0.0f;
}

bool SetUpPanel::IsVibrateOn() {
    const IntBoolen vibrate = PlayerPrefsGame::GetDataBoolen(PersistenceKey::Vibrate);
    return vibrate.IsEmpty() || vibrate.ToBoolen();
}

void SetUpPanel::InitPanel() {
    AddBtnBtnEvent("BtnBG", [this] { BtnBGOnClick(); });
    BtnVolume = AddBtnBtnEvent("BtnVolume", [this] { BtnVolumeOnClick(); });
    BtnVibrate = AddBtnBtnEvent("BtnVibrate", [this] { BtnVibrateOnClick(); });
    AddBtnBtnEvent("BtnAbout", [this] { BtnAboutOnClick(); });
    AddBtnBtnEvent("BtnAppraise", [this] { BtnAppraiseOnClick(); });
    AddBtnBtnEvent("BtnTutorial", [this] { BtnTutorialOnClick(); });
}

void SetUpPanel::RefreshPanel() {
    SetBtnVolumeStatus(IsVolumeOn());
    SetBtnVibrateStatus(IsVibrateOn());
}

void SetUpPanel::SetBtnVolumeStatus(bool status) {
    ShowDisabled(BtnVolume.Get(), status);
}

void SetUpPanel::SetBtnVibrateStatus(bool status) {
    ShowDisabled(BtnVibrate.Get(), status);
}

void SetUpPanel::BtnVolumeOnClick() {
    screens::PlayClick(GetWorld());
    const SetUpPanelLinks& links = SetUpPanelLinks::Of(GetWorld());
    if (!links.setVolume) {
        Debuger::LogError("SetUpPanel: the game has not linked the sound setting; the volume stays as it is");
        return;
    }
    // Only the two ends are written: a stored 0.4 counts as on and becomes 0, and the next tap
    // sets 1, not 0.4 again.
    links.setVolume(IsVolumeOn() ? 0.0f : 1.0f);
    RefreshPanel();
}

void SetUpPanel::BtnVibrateOnClick() {
    screens::PlayClick(GetWorld());
    const SetUpPanelLinks& links = SetUpPanelLinks::Of(GetWorld());
    if (!links.enableVibrate) {
        Debuger::LogError("SetUpPanel: the game has not linked the vibration setting; it stays as it is");
        return;
    }
    // Nothing stored counts as on, so the first tap switches vibration off.
    const bool enable = !IsVibrateOn();
    // The new value is worked out before this call, because the call changes the stored flag that
    // IsVibrateOn reads.
    links.enableVibrate(enable);
    // The player feels what was switched on.
    if (enable) Vibration::Vibrate();
    RefreshPanel();
}

void SetUpPanel::BtnAboutOnClick() {
    screens::PlayClick(GetWorld());
    screens::Ui(GetWorld()).OpenPanel<AboutPanel>();
}

void SetUpPanel::BtnAppraiseOnClick() {
    screens::PlayClick(GetWorld());
    Debuger::Log("BtnAppraiseOnClick");
}

void SetUpPanel::BtnTutorialOnClick() {
    screens::PlayClick(GetWorld());
    // Every lesson shows again from the next start of the game.
    PlayerPrefsGame::ClearTutorialData();
}

void SetUpPanel::BtnBGOnClick() {
    screens::PlayClose(GetWorld());
    screens::Ui(GetWorld()).ClosePanel(panelName);
}

}  // namespace pellorin
