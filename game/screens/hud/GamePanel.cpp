/*
 * Runs the HUD of a level: it turns the level controller's events into bars, numbers, tips and
 * overlays, and button taps into pausing, resuming, restarting, leaving or using the weapon skill.
 * InitPanel finds the widgets by name and binds the progress event until OnDestroy; Open and Close
 * add and remove the other subscriptions in pairs. RefreshPanel stops what the last level left
 * running and reads the new level's figures, so the level must be started before it runs. The
 * tweens use real time, and those kept in members are killed before a new event restarts them. The
 * danger pause passes from ChangeGameProgress to a timer, which Update and DangerTimerHandler then
 * steer.
 */
#include "game/screens/hud/GamePanel.h"

#include "game/features/FeatureManager.h"
#include "game/features/MotionComponents.h"
#include "game/items/Props.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PersistenceKey.h"
#include "game/economy/GameServices.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/settings/EndlessLevels.h"
#include "game/settings/GameSetting.h"
#include "game/settings/StoreSettings.h"
#include "game/data/ProjectHelper.h"
#include "game/data/UserData.h"
#include "game/level/GameLogicController.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/TransitionPanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/SkillManager.h"
#include "game/weapons/SwipeSkill.h"

namespace pellorin {

namespace {

// Shown on the pause button while the level is paused; SetPauseLook puts the button's own picture
// back afterwards.
constexpr const char* kPlaySprite = "sprites/hud/button_play.svg";
// The pause menu, opened and closed by its name (it finds this screen the same way).
constexpr const char* kPauseMenu = "PausePanel";

// Alpha of an object as the HUD fades it: its canvas group when it has one (so its texts fade with
// it), else its graphic.
float AlphaOf(engine::SceneObject* obj) {
    // A missing object reads as 0, while an object with neither a group nor a graphic reads as 1,
    // since nothing can fade it.
    if (!obj) return 0.0f;
    if (auto* g = obj->GetComponent<engine::CanvasGroup>()) return g->Alpha();
    if (auto* gr = obj->GetComponent<engine::UiGraphic>()) return gr->Alpha();
    return 1.0f;
}

// Picks the component in the same order as AlphaOf. If the two differed, a fade would read its
// start from one component and write its steps to another.
void SetAlphaOf(engine::SceneObject* obj, float a) {
    if (!obj) return;
    if (auto* g = obj->GetComponent<engine::CanvasGroup>())
        g->SetAlpha(a);
    else if (auto* gr = obj->GetComponent<engine::UiGraphic>())
        gr->SetAlpha(a);
}

// Fades through AlphaOf and SetAlphaOf, so callers need not know whether the object has a canvas
// group or a bare graphic. The object is also the tween's target, and the lambdas hold it as a
// plain pointer, so it has to live as long as the fade does.
engine::Tween FadeOf(engine::TweenSystem& tweens, engine::SceneObject* obj, float to, float duration) {
    return tweens.TweenFade(
        obj, [obj] { return AlphaOf(obj); }, [obj](float a) { SetAlphaOf(obj, a); }, to, duration);
}

// Touches the object only when its own active flag differs, so calling this repeatedly with the
// same state does not toggle anything.
void SetShown(engine::UiImage* image, bool shown) {
    if (image && image->Owner().ActiveSelf() != shown) image->Owner().SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GamePanel::InitPanel() {
    AddButtonEvent("BtnClose", [this] { BtnCloseOnClick(); });
    AddButtonEvent("BtnPause", [this] { BtnPauseOnClick(); });
    BtnWeapon = AddButtonEvent("BtnWeapon", [this] { BtnWeaponOnClick(); });
    // The cooldown ring is the image on the weapon button's own object; the picture of the weapon
    // is the separate ImgWeapon.
    ImgSkillCD = GetChildComponentByName<engine::UiImage>("BtnWeapon");
    textTime = GetChildComponentByName<engine::UiText>("TxtTime");
    TxtCarHp = GetChildComponentByName<engine::UiText>("TxtCarHp");
    TxtCurLevel = GetChildComponentByName<engine::UiText>("TxtCurLevel");
    TxtTargetLevel = GetChildComponentByName<engine::UiText>("TxtTargetLevel");
    TxtZeroFail = GetChildComponentByName<engine::UiText>("TxtZeroFail");
    TxtScore = GetChildComponentByName<engine::UiText>("TxtScore");
    sliderProgress = GetChildComponentByName<engine::Slider>("SliderProgress");
    SliderHp = GetChildComponentByName<engine::Slider>("SliderHp");
    SliderHpRed = GetChildComponentByName<engine::Slider>("SliderHpRed");
    ImgZeroFailTimer = GetChildComponentByName<engine::UiImage>("ImgZeroFailTimer");
    ImageScore001 = GetChildComponentByName<engine::UiImage>("ImageScore001");
    ImgWeapon = GetChildComponentByName<engine::UiImage>("ImgWeapon");
    ImageGreed = GetChildComponentByName<engine::UiImage>("ImageGreed");
    ImageYel = GetChildComponentByName<engine::UiImage>("ImageYel");
    ImageRed = GetChildComponentByName<engine::UiImage>("ImageRed");
    Drangerous_1 = ScriptUtils::FindTheChildNode(&Owner(), "Drangerous_1");
    Drangerous_2 = ScriptUtils::FindTheChildNode(&Owner(), "Drangerous_2");
    pauseImage_ = GetChildComponentByName<engine::UiImage>("BtnPause");
    // Taken before SetPauseLook can swap the sprite, so this is the picture to return to. While it
    // is empty SetPauseLook changes nothing.
    if (pauseImage_) pauseSprite_ = pauseImage_->Sprite();
    comboPos = ScriptUtils::FindTheChildNode(&Owner(), comboPosName);
    perfectPos = ScriptUtils::FindTheChildNode(&Owner(), perfectPosName);

    // Yellow and red start hidden so that green is the one fill showing. ShownHpFill returns the
    // first active image, and UpdateHpColor relies on there being a single one.
    SetShown(ImageYel.Get(), false);
    SetShown(ImageRed.Get(), false);
    if (GameLogicController* c = Controller()) {
        // Bound here rather than in Open, so Close leaves it in place and OnDestroy takes it off.
        // The flag records that the binding was made.
        c->AddOnGameProgress({this, &GamePanel::ChangeGameProgress});
        progressBound_ = true;
    } else {
        Debugger::LogError("GamePanel: no level controller in the scene; the progress bar stays still");
    }
    PropTip = ScriptUtils::FindTheChildNode(&Owner(), "PropTip");
    TxtPropTip = GetChildComponentByName<engine::UiText>("TxtPropTip");
    ImgPropTip = GetChildComponentByName<engine::UiImage>("ImgPropTip");
    EscapeLeft = ScriptUtils::FindTheChildNode(&Owner(), "EscapeLeft");
    EscapeRight = ScriptUtils::FindTheChildNode(&Owner(), "EscapeRight");
    SlowEffectObj = ScriptUtils::FindTheChildNode(&Owner(), "SlowEffectObj");
    CrazyEffectObj = ScriptUtils::FindTheChildNode(&Owner(), "CrazyEffectObj");
    // This first call also looks up the two bonus objects, and hides them until the controller
    // reports a double bonus.
    ShowDoubleEffect(false);
}

// Each subscription made here has its counterpart in Close. A handler added to one has to be added
// to the other and to OnDestroy, or the controller keeps calling a closed or destroyed panel.
void GamePanel::Open() {
    GameLogicController* c = Controller();
    if (FeatureManager* features = FeatureManager::Of(c)) {
        features->AddContinueScoreEvent({this, &GamePanel::ContinueScoreHandler});
        features->AddZeroFailEvent({this, &GamePanel::ZeroFailHandler});
    }
    BasePanel::Open();
    if (c) {
        c->AddOnChange_HP({this, &GamePanel::OnChange_HP});
        c->AddOnChange_GameScore({this, &GamePanel::OnChange_GameScore});
        c->OnDoubleBonus.Add({this, &GamePanel::ShowDoubleEffect});
        c->AddOnSpawnHandler({this, &GamePanel::SpawnHandler});
        c->OnEscape.Add({this, &GamePanel::EscapeHandler});
        c->OnSettled.Add({this, &GamePanel::SettledHandler});
    }
    SwipeSkill::SetPerfectDisplay([this](int count) { PerfectShow(count); });
}

void GamePanel::Close() {
    BasePanel::Close();
    // The callback set in Open captures this panel, so it is taken back when the panel closes.
    SwipeSkill::SetPerfectDisplay(nullptr);
    if (GameLogicController* c = Controller()) {
        if (FeatureManager* features = FeatureManager::Of(*c)) {
            features->RemoveContinueScoreEvent({this, &GamePanel::ContinueScoreHandler});
            features->RemoveZeroFailEvent({this, &GamePanel::ZeroFailHandler});
        }
        c->RemoveOnChange_HP({this, &GamePanel::OnChange_HP});
        c->RemoveOnChange_GameScore({this, &GamePanel::OnChange_GameScore});
        c->OnDoubleBonus.Remove({this, &GamePanel::ShowDoubleEffect});
        c->RemoveOnSpawnHandler({this, &GamePanel::SpawnHandler});
        c->OnEscape.Remove({this, &GamePanel::EscapeHandler});
        c->OnSettled.Remove({this, &GamePanel::SettledHandler});
    }
}

void GamePanel::OnDestroy() {
    // The controller outlives a panel only in tests; it must not call into a destroyed one.
    if (GameLogicController* c = controller_.Get()) {
        if (progressBound_) c->RemoveOnGameProgress({this, &GamePanel::ChangeGameProgress});
        c->RemoveOnChange_HP({this, &GamePanel::OnChange_HP});
        c->RemoveOnChange_GameScore({this, &GamePanel::OnChange_GameScore});
        c->OnDoubleBonus.Remove({this, &GamePanel::ShowDoubleEffect});
        c->RemoveOnSpawnHandler({this, &GamePanel::SpawnHandler});
        c->OnEscape.Remove({this, &GamePanel::EscapeHandler});
        c->OnSettled.Remove({this, &GamePanel::SettledHandler});
        if (FeatureManager* features = FeatureManager::Of(*c)) {
            features->RemoveContinueScoreEvent({this, &GamePanel::ContinueScoreHandler});
            features->RemoveZeroFailEvent({this, &GamePanel::ZeroFailHandler});
        }
    }
    // The timer's handler is bound to this panel, so a danger pause still running has to let go of
    // it before the panel is gone.
    if (TimerObj* t = dangerTimer.Get()) t->RemoveTimerEvent({this, &GamePanel::DangerTimerHandler});
}

// Searches the world once and keeps the result; the search is repeated only when the cached
// reference is empty, for instance before the first find. Callers still have to handle null, as
// there may be no controller at all.
GameLogicController* GamePanel::Controller() {
    if (GameLogicController* c = controller_.Get()) return c;
    controller_ = GetWorld().FindComponent<GameLogicController>(/*includeInactive=*/true);
    return controller_.Get();
}

// Returns null when there is no controller, when no weapons link is set, or when the linked object
// is not a SkillManager. RefreshPanel then hides the weapon button and BtnWeaponOnClick does
// nothing.
SkillManager* GamePanel::Skills() {
    GameLogicController* c = Controller();
    return c && c->links.weapons ? dynamic_cast<SkillManager*>(c->links.weapons()) : nullptr;
}

void GamePanel::RefreshPanel() {
    GameLogicController* c = Controller();
    GameScene* scene = c ? c->GetGameScene() : nullptr;
    if (!scene) {
        Debugger::LogError("GamePanel opened without a level: start the level before opening the HUD");
        // Without a scene there are no figures to show, so the widgets and the tweens are left as
        // they were.
        return;
    }
    curLevel = scene->level;

    // A level may end while a bar tween still runs; the new level starts from clean bars.
    hpBarSeq_.Kill();
    hpNumberTween_.Kill();
    scoreTween_.Kill();
    progressTween_.Kill();
    if (engine::Slider* s = sliderProgress.Get()) s->SetValueWithoutNotify(0.0f);
    if (engine::Slider* s = SliderHp.Get()) s->SetValueWithoutNotify(1.0f);
    UpdateHpColor();

    // The HP and score tweens read their starting point from intHp and gameScore, so both are set
    // to the level's values here. Otherwise the first change would count from the last level's
    // figure.
    intHp = scene->hpMax;
    if (TxtCarHp) TxtCarHp->SetText(ProjectHelper::ShowNumber(int32_t(scene->hpMax), true));
    gameScore = scene->gameScore;
    if (TxtScore) TxtScore->SetText(ProjectHelper::ShowNumber(float(gameScore), true));

    // The numbers of the level being played (the level select can start any unlocked level, so the
    // profile's highest level is not necessarily this one).
    // The numbers count every city's levels; the last city's go on past its authored ones.
    const CitySetting& cities = c->Main().GetCitySetting();
    const int32_t city = c->GetCurCity().id;
    const int32_t last = LastLevelIndex(cities, city);
    if (TxtCurLevel) TxtCurLevel->SetText(std::to_string(LevelNumber(cities, city, curLevel.id)));
    // "Max" needs both conditions to fail: the level is at or past the last index, and the city is
    // the last one. With a last index of 9, level 9 of an earlier city still shows the number for
    // index 10, while level 9 of the last city shows "Max".
    if (TxtTargetLevel)
        TxtTargetLevel->SetText(curLevel.id < last || !IsLastCity(cities, city)
                                    ? std::to_string(LevelNumber(cities, city, curLevel.id + 1))
                                    : "Max");

    SkillManager* skills = Skills();
    const SkillProduct* skill = skills ? skills->GetCurSkill() : nullptr;
    if (BtnWeapon) {
        BtnWeapon->Owner().SetActive(skill != nullptr);
        // The plate under the button goes with it: an empty slot would look unfinished.
        if (engine::SceneObject* group = BtnWeapon->Owner().Parent())
            if (group->Name() == "WeaponGroup") group->SetActive(skill != nullptr);
        BtnWeapon->SetInteractable(skill != nullptr);
    }
    if (skill) {
        if (ImgWeapon) {
            // A press pop or the shrink after use may still be scaling the picture. It is killed
            // first so that it cannot override the scale set below.
            engine::TweenSystem::Of(GetWorld()).KillTweensOf(&ImgWeapon->Owner());
            ImgWeapon->SetSprite(skill->UIImage);
            // A skill without a picture gets a fully transparent image, so no blank white square
            // shows in its place.
            ImgWeapon->SetColor(skill->UIImage.empty() ? engine::Color{1, 1, 1, 0} : engine::Color::White());
            ImgWeapon->Owner().SetLocalScale({1.0f, 1.0f});
        }
        if (ImgSkillCD) ImgSkillCD->SetFillAmount(1.0f);
    }
    // Kept for BtnWeaponOnClick and ActiveSkillHandler, which take the normal and the disabled
    // picture from it. It is null when the level has no skill.
    curSkill = skill;

    // Gives back the one weapon use of the level; BtnWeaponOnClick refuses as soon as this is
    // above 0.
    skillTimes = 0;
    dangerSeq_.Kill();
    if (Drangerous_1) Drangerous_1->SetActive(false);
    if (Drangerous_2) Drangerous_2->SetActive(false);
    isShowDrangerous = false;
    // Lets ChangeGameProgress start the danger pause again, once for the new level.
    hasDangerousTime = false;
    // A danger pause still running from the last level must not resume this level's spawning.
    if (TimerObj* t = dangerTimer.Get()) {
        // The handler comes off before the stop, so whatever the timer reports on stopping cannot
        // reach DangerTimerHandler, whose ended branch switches spawning back on.
        t->RemoveTimerEvent({this, &GamePanel::DangerTimerHandler});
        t->Stop(true);
    }
    dangerTimer.Reset();
    isPause = false;
    SetPauseLook(false);
    // A tip or an edge glow of the last level goes with it.
    tipSeq_.Kill();
    escapeLeftSeq_.Kill();
    escapeRightSeq_.Kill();
    for (engine::SceneObject* o : {PropTip.Get(), EscapeLeft.Get(), EscapeRight.Get()})
        if (o) o->SetActive(false);
}

// ---------------------------------------------------------------- every frame

void GamePanel::Update() {
    // Checked every frame because the bar's value is tweened: the colour follows the length the
    // bar shows at the moment, not the HP already reached.
    UpdateHpColor();
    // A window that lost its focus paused the level: the player comes back to the pause menu.
    if (!isPause)
        if (GameLogicController* c = Controller())
            if (c->InPlayGame && c->IsPausedBy(GameLogicController::PauseSource::Focus)) OpenPauseMenu();
    // The zero-fail ring has no handler of its own here; it reads the progress of the timer that
    // ZeroFailHandler stored.
    if (TimerObj* t = zeroFailTimer.Get())
        if (ImgZeroFailTimer) ImgZeroFailTimer->SetFillAmount(t->GetProgress());

    // The danger pause counts the level's time: it halts while the level is paused, and spawning stays
    // off for all of it even when a resume switched the spawn point back on.
    if (TimerObj* t = dangerTimer.Get()) {
        // The timer was started on unscaled time, so a time scale of 0 does not stop it by itself.
        // It is paused and played by hand, each only from the matching status, so a timer that has
        // ended or been stopped is not started again.
        const bool frozen = GetWorld().TimeScale() <= 0.0f;
        if (frozen && t->status == TimerStatus::playing)
            t->Pause();
        else if (!frozen && t->status == TimerStatus::pausing)
            t->Play();
        if (t->status == TimerStatus::playing)
            if (GameLogicController* c = Controller()) c->PauseSpawn();
    }
}

engine::UiImage* GamePanel::ShownHpFill() const {
    for (engine::UiImage* img : {ImageGreed.Get(), ImageYel.Get(), ImageRed.Get()})
        if (img && img->Owner().ActiveSelf()) return img;
    return nullptr;
}

// Picks the fill image from the bar's value: 0.5 shows yellow, 0.1 and 0 show red, and 1 shows
// green. A value outside 0 to 1 matches no band, and the present image stays.
void GamePanel::UpdateHpColor() {
    engine::Slider* bar = SliderHp.Get();
    if (!bar) return;
    // Compared in double precision: the float values 0.6 and 0.2 lie just above the bounds, so 6 of 10
    // reads green and 2 of 10 yellow. The checks run in this order; the last match wins.
    const double v = bar->Value();
    engine::UiImage* show = nullptr;
    if (0.2 <= v && v <= 0.6) show = ImageYel.Get();
    if (0.0 <= v && v <= 0.2) show = ImageRed.Get();
    if (0.6 <= v && v <= 1.0) show = ImageGreed.Get();
    if (!show || ShownHpFill() == show) return;
    for (engine::UiImage* img : {ImageGreed.Get(), ImageYel.Get(), ImageRed.Get()})
        SetShown(img, img == show);
    // The slider has to stretch the image now showing. Without the new fill rect it would keep
    // sizing the hidden one, and without the refresh the new image would keep its old length until
    // the value next changed.
    bar->SetFillRect(show->Rect());
    bar->UpdateVisuals();
}

// ---------------------------------------------------------------- level events

void GamePanel::OnChange_HP(int32_t hp, int32_t /*change*/, bool /*isBomb*/) {
    GameLogicController* c = Controller();
    GameScene* scene = c ? c->GetGameScene() : nullptr;
    const int32_t hpMax = scene ? scene->hpMax : 0;
    auto& tweens = engine::TweenSystem::Of(GetWorld());

    // A killed count leaves intHp at the number on screen, so the next one goes on from there.
    // Falling from 100 to 80 and hit again at 90 with 60 HP left, the text runs from 90 to 60
    // without a jump.
    hpNumberTween_.Kill();
    hpNumberTween_ = tweens
                         .TweenFloat(
                             this, [this] { return float(intHp); },
                             [this](float v) {
                                 intHp = int32_t(v);
                                 if (TxtCarHp) TxtCarHp->SetText(ProjectHelper::ShowNumber(intHp, true));
                             },
                             float(hp), kNumberTweenSeconds)
                         .SetEase(engine::Ease::OutQuad)
                         .SetUpdate(engine::TimeKind::Real);

    // The number above is already counting, so a level without sliders still shows its HP. The
    // test for hpMax also keeps the division below from dividing by zero.
    if (hpMax <= 0 || !SliderHp || !SliderHpRed) return;
    // Both sides become float first, as 60 / 100 in whole numbers would give 0 instead of 0.6.
    const float fraction = float(hp) / float(hpMax);
    hpBarSeq_.Kill();
    // The main bar moves first, then a pause of the same length, then the red bar follows to the
    // same fraction, which leaves the loss visible for a moment. A new hit kills the sequence, and
    // both bars go on from where they stand.
    hpBarSeq_ = tweens.NewSequence(this)
                    .Append(engine::UiTweens::Value(SliderHp.Get(), fraction, kBarSeconds))
                    .AppendInterval(kBarSeconds)
                    .Append(engine::UiTweens::Value(SliderHpRed.Get(), fraction, kBarSeconds))
                    .SetUpdate(engine::TimeKind::Real);
}

void GamePanel::OnChange_GameScore(int64_t score, int64_t /*added*/) {
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // The killed count leaves gameScore at the value last shown. A gain to 150 cut off at 130 by a
    // gain to 180 therefore continues from 130 to 180.
    scoreTween_.Kill();
    // A double carries every score a level reaches exactly; a float would not.
    auto value = std::make_shared<double>(double(gameScore));
    scoreTween_ = tweens
                      .TweenFloat(
                          this, [value] { return float(*value); },
                          [this, value](float v) {
                              *value = v;
                              gameScore = int64_t(v);
                              if (TxtScore)
                                  TxtScore->SetText(ProjectHelper::ShowNumber(float(gameScore), true));
                          },
                          float(score), kNumberTweenSeconds)
                      .SetEase(engine::Ease::OutQuad)
                      .SetUpdate(engine::TimeKind::Real)
                      .OnComplete([this, score] {
                          // The tween counts in float, which cannot hold every whole number above
                          // 16,777,216. Writing the exact score at the end removes any rounding
                          // left in gameScore, which is also where the next count starts.
                          gameScore = score;
                          if (TxtScore) TxtScore->SetText(ProjectHelper::ShowNumber(float(gameScore), true));
                      });
    ScorePulse();
}

void GamePanel::ScorePulse() {
    // The score icon's zoom starts again from its largest size at every gain.
    engine::UiImage* icon = ImageScore001.Get();
    if (!icon) return;
    if (AutoZoom* zoom = icon->Owner().GetComponent<AutoZoom>()) zoom->replay = true;
}

void GamePanel::ChangeGameProgress(float progress, float playTime) {
    if (engine::Slider* s = sliderProgress.Get()) {
        // Progress reports can come faster than one tween lasts, so the old one is killed and the
        // bar heads for the newest value from its present place.
        progressTween_.Kill();
        progressTween_ = engine::UiTweens::Value(s, progress, kProgressSeconds)
                             .SetEase(engine::Ease::Linear)
                             .SetUpdate(engine::TimeKind::Real);
    }
    GameLogicController* c = Controller();
    // A DangerousTime of 0 means the level has no danger pause. With 30, a report at 29.9 seconds
    // returns here and one at 30.1 goes on, after which the flag blocks further reports until
    // RefreshPanel clears it.
    if (hasDangerousTime || !c || curLevel.DangerousTime == 0.0f || playTime < curLevel.DangerousTime) return;
    hasDangerousTime = true;
    c->PauseSpawn();
    const float pause = c->GetGameSetting().DangerousPauseTime;
    // The reference is what lets Update halt this timer together with the level, and RefreshPanel
    // stop it when a new level begins.
    dangerTimer =
        TimerObj::PlayOne(GetWorld(), pause, {this, &GamePanel::DangerTimerHandler}, /*unTimeScale=*/true,
                          /*autoDestroy=*/true, /*loop=*/false);
}

void GamePanel::DangerTimerHandler(TimerObj& timer) {
    if (timer.status == TimerStatus::playing) {
        // The warning comes in the second half of the pause: with a pause of 4 seconds it appears
        // after 2. The timer reports this repeatedly while playing, and ShowDrangerousTime ignores
        // the repeats.
        if (timer.GetProgress() >= 0.5f) ShowDrangerousTime(true);
    } else if (timer.status == TimerStatus::ended) {
        // Dropped first, because Update calls PauseSpawn for as long as it sees a playing timer
        // here, which would work against the restore on the next line.
        dangerTimer.Reset();
        if (GameLogicController* c = Controller()) c->RestoreSpawn();
        ShowDrangerousTime(false);
    }
}

// Showing drops the first image from double size to normal while it fades in, then the second,
// 0.15 seconds each. Hiding shrinks and fades both together in 0.2 seconds. Both images are
// needed; if one is missing nothing is shown.
void GamePanel::ShowDrangerousTime(bool show) {
    engine::SceneObject* d1 = Drangerous_1.Get();
    engine::SceneObject* d2 = Drangerous_2.Get();
    if (!d1 || !d2) return;
    d1->SetActive(true);
    d2->SetActive(true);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    if (show) {
        // DangerTimerHandler asks for the warning again on each report, and restarting the
        // sequence each time would keep it from finishing.
        if (isShowDrangerous) return;
        isShowDrangerous = true;
        dangerSeq_.Kill();
        // The second image waits its turn unseen.
        SetAlphaOf(d1, 0.0f);
        SetAlphaOf(d2, 0.0f);
        dangerSeq_ = tweens.NewSequence(this)
                         .Append(tweens.Scale(d1, 1.0f, 0.15f).From(2.0f).SetEase(engine::Ease::InCirc))
                         .Join(FadeOf(tweens, d1, 1.0f, 0.15f).From(0.0f).SetEase(engine::Ease::OutCirc))
                         .Append(tweens.Scale(d2, 1.0f, 0.15f).From(2.0f).SetEase(engine::Ease::InCirc))
                         .Join(FadeOf(tweens, d2, 1.0f, 0.15f).From(0.0f).SetEase(engine::Ease::OutCirc))
                         .SetUpdate(engine::TimeKind::Real);
    } else {
        isShowDrangerous = false;
        dangerSeq_.Kill();
        // No start values are given, so the images leave from whatever size and alpha they have,
        // even halfway through appearing. They stay active at scale 0 until RefreshPanel switches
        // them off, and the next showing starts them from double size again.
        dangerSeq_ = tweens.NewSequence(this)
                         .Append(tweens.Scale(d1, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
                         .Join(tweens.Scale(d2, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
                         .Join(FadeOf(tweens, d1, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
                         .Join(FadeOf(tweens, d2, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
                         .SetUpdate(engine::TimeKind::Real);
    }
}

// ---------------------------------------------------------------- first-sight tips and escapes

void GamePanel::SpawnHandler(AbstractItem* item) {
    PersistenceKey key;
    const char* text = nullptr;
    if (dynamic_cast<BombProp*>(item)) {
        key = PersistenceKey::TipBombProp;
        text = kBombTip;
    } else if (dynamic_cast<MultiBonusProp*>(item)) {
        key = PersistenceKey::TipDoubleBonus;
        text = kDoubleBonusTip;
    } else {
        // Other items have no tip. A null item also ends here, since a dynamic_cast of null gives
        // null.
        return;
    }
    PlayerPrefsGame& prefs = GameServices::Of(GetWorld()).Prefs();
    if (!PlayerPrefsGame::IsEmpty(prefs.GetDataInt(key, PlayerPrefsGame::DefaultInt))) return;
    prefs.SaveData(key, int32_t(1));
    std::string picture;
    // The tip shows the picture of the very item that spawned; inactive children are searched as
    // well. Without a renderer the string stays empty, and ShowPropTip leaves the image unchanged.
    if (auto* sr = item->Owner().GetComponentInChildren<engine::SpriteRenderer>(true)) picture = sr->Sprite();
    ShowPropTip(text, picture);
}

void GamePanel::ShowPropTip(const char* text, const std::string& picture) {
    engine::SceneObject* tip = PropTip.Get();
    if (!tip) return;
    if (TxtPropTip) TxtPropTip->SetText(text);
    if (ImgPropTip && !picture.empty()) ImgPropTip->SetSprite(picture);
    tip->SetActive(true);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // A second tip replaces the first. The old sequence has to go, or its closing callback would
    // hide the object while the new words are still up.
    tipSeq_.Kill();
    SetAlphaOf(tip, 0.0f);
    engine::Ref<engine::SceneObject> keep(tip);
    // Real time: a slow-motion prop must not hold the words up longer.
    tipSeq_ = tweens.NewSequence(this)
                  .Append(FadeOf(tweens, tip, 1.0f, kTipFadeSeconds).From(0.0f))
                  .AppendInterval(kTipHoldSeconds)
                  .Append(FadeOf(tweens, tip, 0.0f, kTipFadeSeconds))
                  .AppendCallback([keep] {
                      // The callback holds an engine reference instead of a plain pointer, so it
                      // can tell whether the object still exists.
                      if (engine::SceneObject* o = keep.Get()) o->SetActive(false);
                  })
                  .SetUpdate(engine::TimeKind::Real);
}

void GamePanel::EscapeHandler(engine::Vec2 where, int32_t lost) {
    // The sign of the world x picks the edge; exactly 0 counts as the right one.
    const bool left = where.x < 0.0f;
    engine::SceneObject* edge = left ? EscapeLeft.Get() : EscapeRight.Get();
    if (!edge) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // Each edge has its own sequence, so an escape on the left does not cut short a glow on the
    // right. A second escape on the same side restarts that side's glow.
    engine::Sequence& seq = left ? escapeLeftSeq_ : escapeRightSeq_;
    seq.Kill();
    edge->SetActive(true);
    engine::Ref<engine::SceneObject> keep(edge);
    // With less motion asked for the edge glows up and down softly instead of flashing.
    const bool soft = GameServices::MotionReduced(GetWorld());
    const float peak = soft ? kSoftEscapeAlpha : 1.0f;
    // The share of the flash spent brightening. Normally 30 percent goes up and 70 percent down;
    // in the soft case both halves are equal.
    const float rise = soft ? 0.5f : 0.3f;
    const engine::Ease ease = soft ? engine::Ease::InOutSine : engine::Ease::Linear;
    seq = tweens.NewSequence(this)
              .Append(FadeOf(tweens, edge, peak, kEscapeFlashSeconds * rise).From(0.0f).SetEase(ease))
              .Append(FadeOf(tweens, edge, 0.0f, kEscapeFlashSeconds * (1.0f - rise)).SetEase(ease))
              .AppendCallback([keep] {
                  if (engine::SceneObject* o = keep.Get()) o->SetActive(false);
              })
              .SetUpdate(engine::TimeKind::Real);

    // The edge glows even when nothing was lost; the floating number is made only for a real loss.
    if (lost <= 0) return;
    engine::SceneObject* number = nullptr;
    try {
        number = engine::TemplateLibrary::Of(GetWorld()).Instantiate(kEscapeLossPrefab, edge->Parent());
    } catch (const std::exception& e) {
        // A template that cannot be created costs only the number. The error is logged, and the
        // edge glow started above carries on.
        Debugger::LogError(std::string("GamePanel: no escape marker: ") + e.what());
    }
    if (!number) return;
    if (auto* text = number->GetComponent<engine::UiText>()) text->SetText("-" + std::to_string(lost));
    // At the height the animal left by, just inside the edge.
    float fromTop = 0.5f;
    if (auto* render = GetWorld().GetSubsystem<engine::RenderSystem>())
        if (engine::Camera* cam = engine::Camera::Main(GetWorld())) {
            const engine::Vec2 size = render->ScreenSize();
            // Height as a share of the screen: 270 of 1080 gives 0.25. The clamp keeps the marker
            // off the very top and bottom, so 0.02 becomes 0.15. Without a camera or a screen
            // height it stays in the middle at 0.5.
            if (size.y > 0.0f) fromTop = std::clamp(cam->WorldToScreen(where, size).y / size.y, 0.15f, 0.85f);
        }
    if (auto* rect = number->GetComponent<engine::RectTransform>()) {
        // Anchors count from the bottom, hence the 1 - fromTop: 0.25 from the top becomes 0.75.
        // Equal minimum and maximum pin the marker to one point on the edge, and the offset of 150
        // then moves it inwards from there.
        rect->SetAnchorMin({left ? 0.0f : 1.0f, 1.0f - fromTop});
        rect->SetAnchorMax({left ? 0.0f : 1.0f, 1.0f - fromTop});
        rect->SetAnchoredPosition({left ? 150.0f : -150.0f, 0.0f});
    }
    SetAlphaOf(number, 1.0f);
    engine::Ref<engine::SceneObject> gone(number);
    // Not kept in a member, so several markers can rise at the same time. Each sequence has its
    // own number as target and destroys it when the rise and fade are over.
    tweens.NewSequence(number)
        .Append(tweens.TweenFloat(
            number, [number] { return number->GetComponent<engine::RectTransform>()->AnchoredPosition().y; },
            [number](float y) {
                auto* r = number->GetComponent<engine::RectTransform>();
                r->SetAnchoredPosition({r->AnchoredPosition().x, y});
            },
            kEscapeRise, kEscapeRiseSeconds).SetEase(engine::Ease::OutQuad))
        .Join(FadeOf(tweens, number, 0.0f, kEscapeRiseSeconds).SetEase(engine::Ease::InQuad))
        .AppendCallback([gone] {
            if (engine::SceneObject* o = gone.Get()) o->Destroy();
        })
        .SetUpdate(engine::TimeKind::Real);
}

// ---------------------------------------------------------------- features

void GamePanel::ContinueScoreHandler(int32_t count, TimerObj* timer) {
    ContinueTimer = timer;
    if (!timer) return;
    // A combo is shown from the second score on. Further scores reuse the effect in comboObj, and
    // its closing delay is set to the timer's duration, so it lasts about as long as the combo can
    // still be continued.
    if (count > 1 && timer->status == TimerStatus::playing) {
        if (NumberVFX* fx = NumberEffect(comboObj, comboPrefab, comboPos.Get(), "combo")) {
            fx->SetCombo(count);
            fx->CloseDelay(timer->duration, [this] { comboObj.Reset(); });
        }
    } else if (timer->status == TimerStatus::stop) {
        if (NumberVFX* fx = comboObj.Get()) {
            fx->CloseDelay(0.02f, [this] { comboObj.Reset(); });
            // The slot is emptied at once rather than after the short delay, so a combo that
            // starts meanwhile gets a new effect instead of the one that is closing.
            comboObj.Reset();
        }
    }
}

NumberVFX* GamePanel::NumberEffect(engine::Ref<NumberVFX>& slot, const std::string& prefab,
                                   engine::SceneObject* at, const char* what) {
    // Creates the effect only when the slot is empty, which lets quick repeats update one number
    // instead of stacking several. An empty prefab name switches the effect off, and the result is
    // then null.
    if (!slot && !prefab.empty()) {
        engine::SceneObject* fx = engine::TemplateLibrary::Of(GetWorld()).Instantiate(prefab, at);
        slot = fx ? fx->GetComponent<NumberVFX>() : nullptr;
        if (fx && !slot)
            Debugger::LogError(std::string("GamePanel: the ") + what + " template " + prefab + " has no number effect");
    }
    return slot.Get();
}

void GamePanel::PerfectShow(int32_t perfectNum) {
    if (NumberVFX* fx = NumberEffect(perfectObj, perfectPrefab, perfectPos.Get(), "perfect")) {
        fx->SetCombo(perfectNum);
        // Empties the slot when the effect closes, so the next perfect creates a new one.
        fx->CloseDelay(PerfectDuration, [this] { perfectObj.Reset(); });
    }
}

void GamePanel::ZeroFailHandler(bool zeroFail, TimerObj* timer) {
    // Update reads this timer each frame to fill the ring, so the newest one replaces the old
    // here.
    zeroFailTimer = timer;
    if (TxtZeroFail) {
        TxtZeroFail->SetText(zeroFail ? "True" : "False");
        // The zero-fail display is hidden until the feature first reports.
        if (engine::SceneObject* group = TxtZeroFail->Owner().Parent()) group->SetActive(true);
    }
}

void GamePanel::ShowDoubleEffect(bool show) {
    // Looked up on first use and then remembered, even when nothing was found, so repeated events
    // do not search the tree again.
    if (!doubleLooked_) {
        DoubleBonus1 = ScriptUtils::FindTheChildNode(&Owner(), "DoubleBonus1");
        DoubleBonus2 = ScriptUtils::FindTheChildNode(&Owner(), "DoubleBonus2");
        doubleLooked_ = true;
    }
    if (DoubleBonus1) DoubleBonus1->SetActive(show);
    if (DoubleBonus2) DoubleBonus2->SetActive(show);
}

void GamePanel::PlaySlowEffect(float duration) {
    PlayOverlay(SlowEffectObj.Get(), mSlowSeq, duration);
}

void GamePanel::PlayCrazyEffect(float duration) {
    PlayOverlay(CrazyEffectObj.Get(), mCrazySeq, duration);
}

// Shows a full overlay for `duration` seconds plus 0.1 seconds of fade at each end, while its
// images pulse. The group's alpha carries the appearing and leaving, the images' own alpha the
// pulse, so the two do not fight over one value.
void GamePanel::PlayOverlay(engine::SceneObject* overlay, engine::Sequence& seq, float duration) {
    if (!overlay) return;
    overlay->SetActive(true);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    auto breathe = [&tweens](engine::UiGraphic* g, float from, float to) {
        if (!g) return;
        // The pulse loops without end. Playing the overlay again without this would put a second
        // loop on the same graphic, both writing its alpha.
        tweens.KillTweensOf(g);
        engine::UiTweens::Fade(g, to, 0.5f)
            .From(from)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TimeKind::Real);
    };
    breathe(overlay->GetComponent<engine::UiImage>(), 0.5f, 0.3f);
    if (engine::SceneObject* first = overlay->Child(0))
        breathe(first->GetComponent<engine::UiImage>(), 0.1f, 0.25f);
    seq.Kill();
    auto* group = overlay->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    engine::Ref<engine::SceneObject> keep(overlay);
    // Playing again while the overlay is up restarts the fade and the full duration; the remaining
    // time is not added.
    seq = tweens.NewSequence(overlay)
              .Append(engine::UiTweens::Fade(group, 1.0f, 0.1f).From(0.0f).SetEase(engine::Ease::Linear))
              .AppendInterval(duration)
              .Append(engine::UiTweens::Fade(group, 0.0f, 0.1f).SetEase(engine::Ease::Linear))
              .AppendCallback([keep] {
                  // Faded out: the breathing loops stop with it.
                  if (engine::SceneObject* o = keep.Get()) o->SetActive(false);
              })
              .SetUpdate(engine::TimeKind::Real);
}

// ---------------------------------------------------------------- buttons

void GamePanel::SetPauseLook(bool paused) {
    if (engine::UiImage* img = pauseImage_.Get())
        if (!pauseSprite_.empty()) img->SetSprite(paused ? kPlaySprite : pauseSprite_);
}

void GamePanel::BtnPauseOnClick() {
    if (isPause)
        ResumeLevel();
    else
        OpenPauseMenu();
}

void GamePanel::OpenPauseMenu() {
    GameLogicController* c = Controller();
    // Update calls this too when the window has lost its focus, so the guard on isPause keeps a
    // second call from pausing and opening the menu twice.
    if (!c || !c->InPlayGame || isPause) return;
    c->PauseGame(GameLogicController::PauseSource::Player);
    isPause = true;
    SetPauseLook(true);
    if (AudioMgr* audio = c->Audio()) audio->PlayClick();
    screens::OpenListedPanel(GetWorld(), kPauseMenu);
}

void GamePanel::ResumeLevel() {
    // Comes before the test, so an open menu is closed even if this panel does not think the level
    // is paused.
    screens::Ui(GetWorld()).ClosePanel(kPauseMenu);
    if (!isPause) return;
    isPause = false;
    SetPauseLook(false);
    // Lifts the player's own pause, the same source OpenPauseMenu used. Another source has to be
    // restored under its own name.
    if (GameLogicController* c = Controller()) c->RestoreGame(GameLogicController::PauseSource::Player);
}

void GamePanel::RestartLevel() {
    GameLogicController* c = Controller();
    if (!c || !c->InPlayGame || !c->GetGameScene()) return;
    // A copy: the level's record is replaced by the new start.
    const LevelData level = c->GetGameScene()->level;
    // The order matters: the old run is abandoned and both panels are closed before the new start,
    // and the HUD opens last because RefreshPanel needs a running level.
    c->AbandonGame();
    isPause = false;
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(kPauseMenu);
    // Closed and opened again, the HUD starts from the new level's figures.
    ui.ClosePanel("GamePanel");
    try {
        c->StartGame(level);
    } catch (const std::exception& e) {
        Debugger::LogError(std::string("GamePanel: the level cannot start again: ") + e.what());
        // The HUD is already closed at this point, so a failed start would leave the player with
        // no screen; the main panel takes its place.
        ui.OpenPanel("MainPanel");
        return;
    }
    ui.OpenPanel("GamePanel");
}

void GamePanel::AbandonToMain() {
    GameLogicController* c = Controller();
    if (!c || !c->InPlayGame) return;
    c->AbandonGame();
    isPause = false;
    SetPauseLook(false);
    engine::World* world = &GetWorld();
    UIManager& ui = screens::Ui(*world);
    ui.ClosePanel(kPauseMenu);
    // Holds the world and not this panel, because the curtain may run it later and its first step
    // closes this very panel.
    auto swap = [world] {
        UIManager& mgr = screens::Ui(*world);
        mgr.ClosePanel("GamePanel");
        mgr.OpenPanel("MainPanel");
    };
    // With a curtain the screens change as its callback; without one they change at once, so the
    // player reaches the main panel either way.
    if (TransitionPanel* curtain = ui.OpenPanel<TransitionPanel>())
        curtain->SetCallBack(swap, nullptr);
    else
        swap();
}

void GamePanel::SettledHandler(const SettlementRecord&) {
    // The settlement's buttons sit where the weapon button is: it goes until the next level shows it.
    if (!BtnWeapon) return;
    BtnWeapon->Owner().SetActive(false);
    // The same name check as in RefreshPanel, which switches the button and its plate back on for
    // a level with a skill.
    if (engine::SceneObject* group = BtnWeapon->Owner().Parent())
        if (group->Name() == "WeaponGroup") group->SetActive(false);
}

void GamePanel::BtnWeaponOnClick() {
    // One use for each level: the count goes to 1 below, and RefreshPanel sets it back to 0.
    if (skillTimes > 0) return;
    GameLogicController* c = Controller();
    SkillManager* skills = Skills();
    if (!c || !skills) return;
    if (AudioMgr* audio = c->Audio()) audio->PlayClick();
    skillTimes += 1;
    skills->ActiveSkill(c->Profile().CurSkillId(), {this, &GamePanel::ActiveSkillHandler});
    // While it runs the button keeps the weapon's own picture, with a short pop, and the ring counts
    // down its remaining time.
    if (ImgSkillCD) ImgSkillCD->SetFillAmount(1.0f);
    if (ImgWeapon) {
        if (curSkill && !curSkill->UIImage.empty()) ImgWeapon->SetSprite(curSkill->UIImage);
        // Starts the picture at 1.25 times its size and lets it settle to normal. Real time keeps
        // the pop at the same speed when the skill slows the game.
        engine::TweenSystem::Of(GetWorld())
            .Scale(&ImgWeapon->Owner(), 1.0f, kWeaponScaleSeconds)
            .From(1.25f)
            .SetUpdate(engine::TimeKind::Real);
    }
}

void GamePanel::ActiveSkillHandler(TimerObj& timer) {
    if (timer.status == TimerStatus::playing) {
        // The ring shows what is left: a quarter of the way through, the progress of 0.25 leaves
        // it filled to 0.75.
        if (ImgSkillCD) ImgSkillCD->SetFillAmount(1.0f - timer.GetProgress());
    } else if (timer.status == TimerStatus::ended) {
        // The skill is spent for this level, so the button goes dead and takes the disabled
        // picture if there is one. RefreshPanel makes it usable again.
        if (BtnWeapon) BtnWeapon->SetInteractable(false);
        if (ImgWeapon) {
            if (curSkill && !curSkill->UIDisableImage.empty()) ImgWeapon->SetSprite(curSkill->UIDisableImage);
            engine::TweenSystem::Of(GetWorld())
                .Scale(&ImgWeapon->Owner(), 1.0f, kWeaponScaleSeconds)
                .SetUpdate(engine::TimeKind::Real);
        }
    }
}

}  // namespace pellorin
