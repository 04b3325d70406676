#include "game/screens/menus/SetUpPanel.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/data/ScriptUtils.h"
#include "game/screens/menus/AboutPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/PlayerChoices.h"
#include "game/services/Vibration.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
constexpr const char* kDisabledMark = "ImgDIsable";
constexpr const char* kLanguageLabel = N_("语言：{0}");

// Each language is named in its own words, so a player finds theirs whatever is shown now.
const char* LanguageName(engine::Language lang) {
    return lang == engine::Language::English ? "English" : "中文";
}

void ShowDisabled(engine::Button* button, bool status) {
    if (!button) return;
    if (engine::SceneObject* mark = ScriptUtils::FindTheChildNode(&button->Owner(), kDisabledMark))
        mark->SetActive(!status);
}
}  // namespace

bool SetUpPanel::IsVolumeOn(PlayerPrefsGame& prefs) {
    const float volume = prefs.GetDataFloat(PersistenceKey::Volume, PlayerPrefsGame::DefaultFloat);
    return PlayerPrefsGame::IsEmpty(volume) || volume > 0.0f;
}

bool SetUpPanel::IsVibrateOn(PlayerPrefsGame& prefs) {
    const IntBoolean vibrate = prefs.GetDataBoolean(PersistenceKey::Vibrate);
    return vibrate.IsEmpty() || vibrate.ToBoolean();
}

std::optional<engine::Language> SetUpPanel::ChosenLanguage(PlayerPrefsGame& prefs) {
    const std::string stored = prefs.GetDataStr(PersistenceKey::Language, PlayerPrefsGame::DefaultStr);
    if (PlayerPrefsGame::IsEmpty(stored)) return std::nullopt;
    if (auto lang = engine::ParseLanguage(stored)) return lang;
    Debugger::LogWarning("the stored language \"" + stored + "\" is neither zh nor en; the desktop's is used");
    return std::nullopt;
}

engine::Language SetUpPanel::LanguageInEffect(GameServices& services) {
    return ChosenLanguage(services.Prefs()).value_or(services.Language());
}

void SetUpPanel::InitPanel() {
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
    BtnVolume = AddButtonEvent("BtnVolume", [this] { BtnVolumeOnClick(); });
    BtnVibrate = AddButtonEvent("BtnVibrate", [this] { BtnVibrateOnClick(); });
    AddButtonEvent("BtnAbout", [this] { BtnAboutOnClick(); });
    AddButtonEvent("BtnAppraise", [this] { BtnAppraiseOnClick(); });
    AddButtonEvent("BtnTutorial", [this] { BtnTutorialOnClick(); });
    BtnLanguage = AddButtonEvent("BtnLanguage", [this] { BtnLanguageOnClick(); });
}

void SetUpPanel::RefreshPanel() {
    GameServices& services = GameServices::Of(GetWorld());
    SetBtnVolumeStatus(IsVolumeOn(services.Prefs()));
    SetBtnVibrateStatus(IsVibrateOn(services.Prefs()));
    const engine::Language lang = LanguageInEffect(services);
    if (engine::Button* button = BtnLanguage.Get())
        if (engine::SceneObject* label = ScriptUtils::FindTheChildNode(&button->Owner(), "Label"))
            if (auto* text = label->GetComponent<engine::UiText>())
                text->SetText(screens::FormatText(engine::Tr(kLanguageLabel), {LanguageName(lang)}));
    if (engine::SceneObject* note = ScriptUtils::FindTheChildNode(&Owner(), "TxtRestart"))
        note->SetActive(lang != engine::CurrentLanguage());
}

void SetUpPanel::BtnLanguageOnClick() {
    screens::PlayClick(GetWorld());
    GameServices& services = GameServices::Of(GetWorld());
    const engine::Language next =
        LanguageInEffect(services) == engine::Language::Chinese ? engine::Language::English : engine::Language::Chinese;
    services.Prefs().SaveData(PersistenceKey::Language, engine::LanguageCode(next));
    RefreshPanel();
}

void SetUpPanel::SetBtnVolumeStatus(bool status) {
    ShowDisabled(BtnVolume.Get(), status);
}

void SetUpPanel::SetBtnVibrateStatus(bool status) {
    ShowDisabled(BtnVibrate.Get(), status);
}

void SetUpPanel::BtnVolumeOnClick() {
    screens::PlayClick(GetWorld());
    GameServices& services = GameServices::Of(GetWorld());
    PlayerChoices::SetVolume(services.Prefs(), screens::Audio(GetWorld()), IsVolumeOn(services.Prefs()) ? 0.0f : 1.0f);
    RefreshPanel();
}

void SetUpPanel::BtnVibrateOnClick() {
    screens::PlayClick(GetWorld());
    // Nothing stored counts as on, so the first tap switches vibration off.
    GameServices& services = GameServices::Of(GetWorld());
    const bool enable = !IsVibrateOn(services.Prefs());
    PlayerChoices::EnableVibrate(services.Prefs(), services.Vibration(), enable);
    // The player feels what was switched on.
    if (enable) services.Vibration().Vibrate();
    RefreshPanel();
}

void SetUpPanel::BtnAboutOnClick() {
    screens::PlayClick(GetWorld());
    screens::Ui(GetWorld()).OpenPanel<AboutPanel>();
}

void SetUpPanel::BtnAppraiseOnClick() {
    screens::PlayClick(GetWorld());
    Debugger::Log("BtnAppraiseOnClick");
}

void SetUpPanel::BtnTutorialOnClick() {
    screens::PlayClick(GetWorld());
    engine::World* world = &GetWorld();
    // Asked first: a stray tap must not bring every lesson back.
    screens::Ui(*world).ShowDialog_2Btn(
        kResetTutorialQuestion,
        [world] {
            // Every lesson shows again from the next start of the game; lessons about what the player
            // already owns pass by themselves then.
            GameServices::Of(*world).Prefs().ClearTutorialData();
            screens::Ui(*world).ShowDialog_0Btn(kResetTutorialDone, {});
        },
        {});
}

void SetUpPanel::BtnBGOnClick() {
    screens::PlayClose(GetWorld());
    screens::Ui(GetWorld()).ClosePanel(panelName);
}

}  // namespace pellorin
