/*
 * Turns taps and slider moves on the settings screen into stored choices and shows those choices
 * back. A handler that changes a setting reads the present value from PlayerPrefsGame, saves the
 * new one, and then calls RefreshPanel, which reads the store again and sets the controls from it.
 * Saving therefore has to come before refreshing. Reduced motion and text size take one more step
 * through ApplyDisplayChoices, which also works from the store. That method and ToggleSoundByKey
 * are static and need only a world, not an open panel.
 */
#include "game/screens/menus/SetUpPanel.h"

#include <cmath>

#include "engine/platform/WebPage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/data/DesktopChoices.h"
#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/data/ScriptUtils.h"
#include "game/screens/menus/AboutPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/PlayerChoices.h"
#include "game/services/Vibration.h"
#include "game/services/AudioMgr.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
// Looked up by name in the button's tree, so the spelling has to match the object's name exactly.
constexpr const char* kDisabledMark = "ImgDIsable";
// N_ only marks the text for translation; engine::Tr translates it in RefreshPanel, where the
// language name replaces {0}.
constexpr const char* kLanguageLabel = N_("语言：{0}");

// Each language is named in its own words, so a player finds theirs whatever is shown now.
const char* LanguageName(engine::Language lang) {
    return lang == engine::Language::English ? "English" : "中文";
}

// The wide buttons below the toggles, top to bottom: the rating button's place closes up when it
// is not shown, taking the language button and its note along.
constexpr float kRowStep = 130.0f;
// How far left of the centre the sound button stands when the vibration button shares its row: x
// is -170 then, and 0 when it is alone.
constexpr float kToggleSpread = 170.0f;

// Gives null both when the object is not there and when it has no RectTransform, so a layout
// without one of the named parts is simply skipped by the callers.
engine::RectTransform* RectIn(engine::SceneObject& root, const char* name) {
    engine::SceneObject* o = ScriptUtils::FindTheChildNode(&root, name);
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

// The mark stands for "off", hence the negation: status true hides it. A button without the mark
// is left as it is.
void ShowDisabled(engine::Button* button, bool status) {
    if (!button) return;
    if (engine::SceneObject* mark = ScriptUtils::FindTheChildNode(&button->Owner(), kDisabledMark))
        mark->SetActive(!status);
}
}  // namespace

bool SetUpPanel::IsVolumeOn(PlayerPrefsGame& prefs) {
    const float volume = prefs.GetDataFloat(PersistenceKey::Volume, PlayerPrefsGame::DefaultFloat);
    // An empty value means nothing was stored, which counts as on. So a new player has sound, a
    // stored 1 is on and a stored 0 is off.
    return PlayerPrefsGame::IsEmpty(volume) || volume > 0.0f;
}

bool SetUpPanel::IsVibrateOn(PlayerPrefsGame& prefs) {
    const IntBoolean vibrate = prefs.GetDataBoolean(PersistenceKey::Vibrate);
    // The stored value has three states, empty, true and false. Emptiness is tested first, because
    // a missing choice has to count as on.
    return vibrate.IsEmpty() || vibrate.ToBoolean();
}

std::optional<engine::Language> SetUpPanel::ChosenLanguage(PlayerPrefsGame& prefs) {
    const std::string stored = prefs.GetDataStr(PersistenceKey::Language, PlayerPrefsGame::DefaultStr);
    // Kept apart from the unreadable case below, since having no choice yet is normal and deserves
    // no warning.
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
    AddButtonEvent("BtnMotion", [this] { BtnMotionOnClick(); });
    AddButtonEvent("BtnTextSize", [this] { BtnTextSizeOnClick(); });
    SliderMusic = GetChildComponentByName<engine::Slider>("SliderMusic");
    SliderEffects = GetChildComponentByName<engine::Slider>("SliderEffects");
    // Connected once, when the panel is set up. RefreshPanel moves the sliders without notifying,
    // so these handlers answer changes that come from elsewhere, such as the player's drag.
    if (engine::Slider* s = SliderMusic.Get()) s->onValueChanged.Add([this](float v) { MusicChanged(v); });
    if (engine::Slider* s = SliderEffects.Get()) s->onValueChanged.Add([this](float v) { EffectsChanged(v); });
}

// Accepts either a text object or a button that holds one. "BtnMotion" leads to its child "Label",
// while "TxtMusicValue" has no such child and takes the text itself. An object that is missing or
// has no UiText is passed over.
void SetUpPanel::SetLabel(const char* object, const std::string& text) {
    engine::SceneObject* o = ScriptUtils::FindTheChildNode(&Owner(), object);
    if (o && o->Name() != "Label")
        if (engine::SceneObject* label = ScriptUtils::FindTheChildNode(o, "Label")) o = label;
    if (auto* t = o ? o->GetComponent<engine::UiText>() : nullptr) t->SetText(text);
}

void SetUpPanel::ArrangeButtons(bool vibration, bool rating) {
    engine::SceneObject& root = Owner();
    if (engine::SceneObject* b = ScriptUtils::FindTheChildNode(&root, "BtnVibrate")) b->SetActive(vibration);
    if (engine::SceneObject* b = ScriptUtils::FindTheChildNode(&root, "BtnAppraise")) b->SetActive(rating);
    // Only x changes; y is read back from the transform, so the row keeps its height.
    if (auto* rt = RectIn(root, "BtnVolume"))
        rt->SetAnchoredPosition({vibration ? -kToggleSpread : 0.0f, rt->AnchoredPosition().y});
    // Laid out from the template's places each time, so showing the screen again moves nothing twice.
    if (!arranged_) {
        // Recorded once, before anything below moves these parts. Taking the places again on a
        // later call would record positions already shifted, and each refresh would add another
        // row.
        for (const char* name : {"Frame", "BtnLanguage", "TxtRestart", "TxtHint"})
            if (auto* rt = RectIn(root, name)) templatePlaces_[name] = {rt->AnchoredPosition(), rt->SizeDelta()};
        arranged_ = true;
    }
    // With a rating button the shift is 0 and every part returns to its template place. Without
    // one it is 130: a frame 1000 high becomes 870, TxtHint moves up by 65, and BtnLanguage and
    // TxtRestart move up by 130.
    const float closeUp = rating ? 0.0f : kRowStep;
    for (const auto& [name, place] : templatePlaces_) {
        auto* rt = RectIn(root, name.c_str());
        if (!rt) continue;
        if (name == "Frame") {
            // Shorter by one row about its centre: what hangs from its top comes down half a row.
            rt->SetSizeDelta({place.size.x, place.size.y - closeUp});
        } else if (name == "TxtHint") {
            rt->SetAnchoredPosition({place.position.x, place.position.y + closeUp / 2.0f});
        } else {
            rt->SetAnchoredPosition({place.position.x, place.position.y + closeUp});
        }
    }
}

// Brings the whole screen in line with the store, and is called after each change to a setting
// here. It saves nothing itself, so it can be repeated freely.
void SetUpPanel::RefreshPanel() {
    GameServices& services = GameServices::Of(GetWorld());
    SetBtnVolumeStatus(IsVolumeOn(services.Prefs()));
    SetBtnVibrateStatus(IsVibrateOn(services.Prefs()));
    // A switch for vibration only where something can vibrate; a rating button only with a page.
    ArrangeButtons(services.Vibration().IsOnMobile(),
                   services.IsConfigured() && !services.GetGameSetting().gamePageUrl.empty());
    const DesktopChoices choices = DesktopChoices::Read(services.Prefs());
    // Setting the value with notification would run MusicChanged, which saves and calls
    // RefreshPanel again; the quiet setter keeps a refresh from feeding itself.
    if (engine::Slider* s = SliderMusic.Get()) s->SetValueWithoutNotify(float(choices.musicPercent));
    if (engine::Slider* s = SliderEffects.Get()) s->SetValueWithoutNotify(float(choices.effectsPercent));
    SetLabel("TxtMusicValue", Percent(choices.musicPercent));
    SetLabel("TxtEffectsValue", Percent(choices.effectsPercent));
    SetLabel("BtnMotion", engine::Tr(choices.reduceMotion ? kMotionReduced : kMotionFull));
    SetLabel("BtnTextSize",
             screens::FormatText(engine::Tr(kTextSizeLabel), {std::to_string(choices.textSizePercent)}));
    const engine::Language lang = LanguageInEffect(services);
    if (engine::Button* button = BtnLanguage.Get())
        if (engine::SceneObject* label = ScriptUtils::FindTheChildNode(&button->Owner(), "Label"))
            if (auto* text = label->GetComponent<engine::UiText>())
                text->SetText(screens::FormatText(engine::Tr(kLanguageLabel), {LanguageName(lang)}));
    // The note shows while the choice differs from the language the texts are in now. Running in
    // Chinese, a tap to English shows it and a second tap back to Chinese hides it.
    if (engine::SceneObject* note = ScriptUtils::FindTheChildNode(&Owner(), "TxtRestart"))
        note->SetActive(lang != engine::CurrentLanguage());
}

void SetUpPanel::BtnLanguageOnClick() {
    screens::PlayClick(GetWorld());
    GameServices& services = GameServices::Of(GetWorld());
    // Starts from the language in effect, not from the stored one, so the first tap already
    // switches when nothing is stored: a game shown in Chinese stores English.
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
    // Only the two ends are stored here, 0 for off and 1 for on. The music and effects levels are
    // separate choices with their own sliders.
    PlayerChoices::SetVolume(services.Prefs(), screens::Audio(GetWorld()), IsVolumeOn(services.Prefs()) ? 0.0f : 1.0f);
    RefreshPanel();
}

void SetUpPanel::BtnVibrateOnClick() {
    screens::PlayClick(GetWorld());
    // Nothing stored counts as on, so the first tap switches vibration off.
    GameServices& services = GameServices::Of(GetWorld());
    // Read before the new value is saved, since the same answer also decides whether the device
    // vibrates below.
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
    GameServices& services = GameServices::Of(GetWorld());
    const std::string url = services.IsConfigured() ? services.GetGameSetting().gamePageUrl : std::string();
    std::string problem;
    // A failed open fills problem, which goes to the log; the player gets a short notice at the
    // button instead.
    if (engine::WebPage::Of(GetWorld()).Open(url, &problem)) {
        Debugger::Log("the game's page " + url + " is opened in the browser");
        return;
    }
    Debugger::LogWarning("the game's page " + url + " cannot be opened: " + problem);
    TapFeedback::Of(GetWorld()).Speak(ScriptUtils::FindTheChildNode(&Owner(), "BtnAppraise"), engine::Tr(kNoPageSaid));
}

void SetUpPanel::BtnMotionOnClick() {
    screens::PlayClick(GetWorld());
    GameServices& services = GameServices::Of(GetWorld());
    DesktopChoices::SaveReduceMotion(services.Prefs(), !DesktopChoices::Read(services.Prefs()).reduceMotion);
    // Has to follow the save, because it reads the choice back from the store and is not handed
    // the new value.
    ApplyDisplayChoices(GetWorld());
    RefreshPanel();
}

void SetUpPanel::BtnTextSizeOnClick() {
    screens::PlayClick(GetWorld());
    GameServices& services = GameServices::Of(GetWorld());
    DesktopChoices::SaveTextSize(services.Prefs(),
                                 DesktopChoices::NextTextSize(DesktopChoices::Read(services.Prefs()).textSizePercent));
    ApplyDisplayChoices(GetWorld());
    RefreshPanel();
}

void SetUpPanel::MusicChanged(float percent) {
    GameServices& services = GameServices::Of(GetWorld());
    // The slider gives a float and the store takes whole percent, so 62.6 is saved as 63. The
    // refresh then puts the slider and the figure beside it on that rounded value.
    PlayerChoices::SetMusicLevel(services.Prefs(), screens::Audio(GetWorld()), int(std::lround(percent)));
    RefreshPanel();
}

void SetUpPanel::EffectsChanged(float percent) {
    GameServices& services = GameServices::Of(GetWorld());
    // Read before the save overwrites it, as the click below depends on both the old and the new
    // level.
    const int before = DesktopChoices::Read(services.Prefs()).effectsPercent;
    const int now = int(std::lround(percent));
    PlayerChoices::SetEffectsLevel(services.Prefs(), screens::Audio(GetWorld()), now);
    // A click at every tenth lets the player hear the level being chosen.
    if (now / 10 != before / 10) screens::PlayClick(GetWorld());
    RefreshPanel();
}

void SetUpPanel::ToggleSoundByKey(engine::World& world) {
    GameServices* services = GameServices::Find(world);
    // The key can be pressed at any time, so this looks the services up with Find and does nothing
    // when there are none or the store is not open.
    if (!services || !services->Prefs().IsOpen()) return;
    const bool on = PlayerChoices::ToggleSound(services->Prefs(), screens::Audio(world));
    if (UIManager* ui = UIManager::Find(world))
        if (auto* panel = ui->GetShownPanel<SetUpPanel>()) panel->RefreshPanel();
    // No object is named for the notice, since the key belongs to no button on the screen.
    TapFeedback::Of(world).Speak(nullptr, engine::Tr(on ? kSoundOnSaid : kSoundOffSaid));
}

void SetUpPanel::ApplyDisplayChoices(engine::World& world) {
    GameServices& services = GameServices::Of(world);
    const DesktopChoices c = DesktopChoices::Read(services.Prefs());
    services.SetReduceMotion(c.reduceMotion);
    // The store holds percent and the UI takes a factor, so 125 becomes 1.25. A world without a
    // UiSystem still gets its reduced motion setting.
    if (engine::UiSystem* ui = engine::UiSystem::Of(world)) ui->SetTextScale(float(c.textSizePercent) / 100.0f);
}

void SetUpPanel::BtnTutorialOnClick() {
    screens::PlayClick(GetWorld());
    // The dialog's callback keeps the world and not the panel, so it uses nothing of this panel
    // when the player answers.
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
