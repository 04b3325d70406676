#pragma once
// The in-level HUD: hit points as a number and a three-colour bar with a delayed red trail, the score
// with its pulsing icon, the level's progress and numbers, the pause button, the one-shot weapon button
// with its cooldown ring, the double-bonus indicator, the combo and perfect pop-ups, the danger warning
// and the slow / crazy screen overlays. Opened after every level start, closed by the settlement.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Translation.h"
#include "engine/tween/Tween.h"
#include "game/settings/CitySetting.h"
#include "game/services/TimerObj.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class AbstractItem;
class GameLogicController;
struct SettlementRecord;
class SkillManager;
struct SkillProduct;

// What the HUD asks of its combo and perfect pop-ups (the two-digit number effects derive from it):
// show a number, and close after a delay, calling the handler of the first request once.
class NumberVFX : public engine::Component {
  public:
    virtual void SetCombo(int32_t combo) = 0;
    virtual void CloseDelay(float delay, std::function<void()> delayHandler) = 0;
};

class GamePanel : public BasePanel {
  public:
    static constexpr float kNumberTweenSeconds = 0.2f;
    static constexpr float kBarSeconds = 0.1f;
    static constexpr float kProgressSeconds = 0.1f;
    static constexpr float kWeaponScaleSeconds = 0.2f;

    // ---- children (looked up in InitPanel) ----
    engine::Ref<engine::Button> BtnWeapon;
    engine::Ref<engine::UiImage> ImgSkillCD;
    engine::Ref<engine::UiText> textTime;
    engine::Ref<engine::UiText> TxtCarHp;
    engine::Ref<engine::UiText> TxtCurLevel;
    engine::Ref<engine::UiText> TxtTargetLevel;
    engine::Ref<engine::UiText> TxtZeroFail;
    engine::Ref<engine::UiText> TxtScore;
    engine::Ref<engine::Slider> sliderProgress;
    engine::Ref<engine::Slider> SliderHp;
    engine::Ref<engine::Slider> SliderHpRed;
    engine::Ref<engine::UiImage> ImgZeroFailTimer;
    engine::Ref<engine::UiImage> ImageScore001;
    engine::Ref<engine::UiImage> ImgWeapon;
    engine::Ref<engine::UiImage> ImageGreed;
    engine::Ref<engine::UiImage> ImageYel;
    engine::Ref<engine::UiImage> ImageRed;
    engine::Ref<engine::SceneObject> Drangerous_1;
    engine::Ref<engine::SceneObject> Drangerous_2;
    engine::Ref<engine::SceneObject> SlowEffectObj;
    engine::Ref<engine::SceneObject> CrazyEffectObj;
    engine::Ref<engine::SceneObject> DoubleBonus1;
    engine::Ref<engine::SceneObject> DoubleBonus2;

    // ---- state ----
    const SkillProduct* curSkill = nullptr;
    LevelData curLevel;
    int32_t skillTimes = 0;
    bool isPause = false;
    engine::Sequence mSlowSeq;
    engine::Sequence mCrazySeq;
    int32_t intHp = 0;
    int64_t gameScore = 0;
    bool hasDangerousTime = false;
    engine::Ref<TimerObj> ContinueTimer;
    // Template values: the pop-ups' templates (asset paths, "" for none) and the names of their parents.
    std::string comboPrefab;
    std::string comboPosName = "ComboPos";
    engine::Ref<engine::SceneObject> comboPos;
    engine::Ref<NumberVFX> comboObj;
    std::string perfectPrefab;
    std::string perfectPosName = "PerfectPos";
    engine::Ref<engine::SceneObject> perfectPos;
    engine::Ref<NumberVFX> perfectObj;
    float PerfectDuration = 2.0f;
    engine::Ref<TimerObj> zeroFailTimer;
    bool isShowDrangerous = false;
    // The danger pause's timer while it runs.
    engine::Ref<TimerObj> dangerTimer;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;
    void Update() override;
    void OnDestroy() override;

    // ---- handlers ----
    void OnChange_HP(int32_t hp, int32_t change, bool isBomb);
    void OnChange_GameScore(int64_t score, int64_t added);
    void ChangeGameProgress(float progress, float playTime);
    void ContinueScoreHandler(int32_t count, TimerObj* timer);
    void ZeroFailHandler(bool zeroFail, TimerObj* timer);
    void PerfectShow(int32_t perfectNum);
    // The number effect kept in `slot`, made from `prefab` under `at` when there is none yet.
    NumberVFX* NumberEffect(engine::Ref<NumberVFX>& slot, const std::string& prefab, engine::SceneObject* at,
                            const char* what);
    void ShowDoubleEffect(bool show);
    void ShowDrangerousTime(bool show);
    void PlaySlowEffect(float duration);
    void PlayCrazyEffect(float duration);
    // Pauses the level for the player and opens the pause menu; the same again resumes.
    void BtnPauseOnClick();
    void OpenPauseMenu();
    // Closes the pause menu and lets go of the player's pause.
    void ResumeLevel();
    // Gives the level up (nothing paid) and starts it again from its beginning.
    void RestartLevel();
    // Gives the level up (nothing paid) and goes back to the main screen behind the curtain.
    void AbandonToMain();
    void BtnWeaponOnClick();
    void BtnCloseOnClick() {}
    void ActiveSkillHandler(TimerObj& timer);

    // The displayed bar colour's image ("ImageGreed", "ImageYel" or "ImageRed"), for tests.
    engine::UiImage* ShownHpFill() const;

    // First sight of a prop that no lesson explains: a short tip over the field, once per kind and
    // player; the level runs on under it.
    static constexpr float kTipFadeSeconds = 0.25f;
    static constexpr float kTipHoldSeconds = 4.0f;
    static constexpr const char* kBombTip = N_("小心炸弹！碰到它会爆炸，炸飞附近的动物并扣血");
    static constexpr const char* kDoubleBonusTip = N_("金币 x2：划到它，一段时间内得分翻倍");
    // An escape: the edge it left by glows red and the hit points it cost float up there.
    static constexpr float kEscapeFlashSeconds = 0.45f;
    // How far the edge lights up when the player asked for less motion (a glow, not a flash).
    static constexpr float kSoftEscapeAlpha = 0.45f;
    static constexpr float kEscapeRiseSeconds = 0.9f;
    static constexpr float kEscapeRise = 150.0f;
    void SpawnHandler(AbstractItem* item);
    void EscapeHandler(engine::Vec2 where, int32_t lost);
    void SettledHandler(const SettlementRecord& result);
    void ShowPropTip(const char* text, const std::string& picture);
    engine::Ref<engine::SceneObject> PropTip;
    engine::Ref<engine::UiText> TxtPropTip;
    engine::Ref<engine::UiImage> ImgPropTip;
    engine::Ref<engine::SceneObject> EscapeLeft;
    engine::Ref<engine::SceneObject> EscapeRight;
    static constexpr const char* kEscapeLossPrefab = "templates/ui/EscapeLoss.json";  // the floating "-9"

  private:
    GameLogicController* Controller();
    SkillManager* Skills();
    void UpdateHpColor();
    void DangerTimerHandler(TimerObj& timer);
    void PlayOverlay(engine::SceneObject* overlay, engine::Sequence& seq, float duration);
    void ScorePulse();
    void SetPauseLook(bool paused);

    engine::Ref<GameLogicController> controller_;
    engine::Ref<engine::UiImage> pauseImage_;
    std::string pauseSprite_;
    bool progressBound_ = false;
    bool doubleLooked_ = false;
    engine::Tween hpNumberTween_;
    engine::Sequence hpBarSeq_;
    engine::Tween scoreTween_;
    engine::Tween progressTween_;
    engine::Sequence dangerSeq_;
    engine::Sequence tipSeq_;
    engine::Sequence escapeLeftSeq_;
    engine::Sequence escapeRightSeq_;
};

}  // namespace pellorin
