/*
 * Shows a settled level's result and pays its gold at most once per opening. RefreshPanel resets
 * the per-opening state and fills in the score rows, then SetStauts picks the banner, tip, stars
 * and sound. The gold comes by one of two paths: the plain button pays at once, while the advert
 * only raises a flag that Update turns into a doubled payout. Both paths share collected_, so
 * whichever comes first wins, and both leave through BtnCloseOnClic, which swaps this panel and
 * the HUD for the main screen.
 */
#include "game/screens/hud/SettlementPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/settings/StoreSettings.h"
#include "game/economy/GameServices.h"
#include "game/data/ProjectHelper.h"
#include "game/economy/LevelPayout.h"
#include "game/level/GameLogicController.h"
#include "game/screens/common/RewardPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/AdProviderInstance.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/ui/TransitionPanel.h"
#include "game/ui/UIManager.h"
#include "engine/ui/Translation.h"

namespace pellorin {

void SettlementPanel::InitPanel() {
    BtnPickGold = AddButtonEvent("BtnPickGold", [this] { BtnPickGoldOnClick(); });
    BtnAds = AddButtonEvent("BtnAds", [this] { BtnAdsOnClick(); });
    TxtScoreBase = GetChildComponentByName<engine::UiText>("TxtScoreBase");
    TxtScoreGold = GetChildComponentByName<engine::UiText>("TxtScoreGold");
    TxtScoreCombo = GetChildComponentByName<engine::UiText>("TxtScoreCombo");
    TxtScoreTotal = GetChildComponentByName<engine::UiText>("TxtScoreTotal");
    TxtScore = GetChildComponentByName<engine::UiText>("TxtScore");
    TxtAdsScore = GetChildComponentByName<engine::UiText>("TxtAdsScore");
    LevelSucceed = ScriptUtils::FindTheChildNode(&Owner(), "LevelSucceed");
    LevelFailed = ScriptUtils::FindTheChildNode(&Owner(), "LevelFailed");
    SuccessParticle = ScriptUtils::FindTheChildNode(&Owner(), "SuccessParticle");
    FailParticle = ScriptUtils::FindTheChildNode(&Owner(), "FailParticle");
    SuccessTip = ScriptUtils::FindTheChildNode(&Owner(), "SuccessTip");
    FailTip = ScriptUtils::FindTheChildNode(&Owner(), "FailTip");
    Stars = ScriptUtils::FindTheChildNode(&Owner(), "Stars");
    // Index 0 belongs to "Star1", index 2 to "Star3". A slot missing from the template leaves its
    // entry empty, and the loops over StarFills skip it.
    if (engine::SceneObject* row = Stars.Get())
        for (size_t i = 0; i < StarFills.size(); ++i)
            if (engine::SceneObject* slot = row->Find("Star" + std::to_string(i + 1)))
                StarFills[i] = slot->Find("Fill");
}

// The default case covers 0 as well as any number outside 1 to 3, so the result is never null.
const char* SettlementPanel::ResultLine(int32_t stars) {
    switch (stars) {
        case 3:
            return N_("太棒了！动物们都装上卡车啦");
        case 2:
            return N_("干得不错！大部分动物都上车啦");
        case 1:
            return N_("好险，总算过关了！下次多护住些动物吧");
        default:
            return N_("别灰心，升级卡车再来一次！");
    }
}

std::string SettlementPanel::FailPayoutLine(int64_t gold) {
    // The text is translated while {0} is still in it; with the number already filled in, it would
    // no longer match the marked text.
    return screens::FormatText(engine::Tr(N_("获得金币 {0}")), {ProjectHelper::ShowNumber_2(float(gold), true)});
}

int32_t SettlementPanel::StarsShown() const {
    int32_t shown = 0;
    // A fill counts once it is active and its scale has left zero, so a star whose pop has not
    // begun growing is not counted yet.
    for (const auto& fill : StarFills)
        if (const engine::SceneObject* f = fill.Get(); f && f->ActiveSelf() && f->LocalScale().x > 0.0f) ++shown;
    return shown;
}

// Keeps the found controller and searches the scene again only when the reference is empty. The
// result can still be null, which callers check.
GameLogicController* SettlementPanel::Controller() {
    if (GameLogicController* c = controller_.Get()) return c;
    controller_ = GetWorld().FindComponent<GameLogicController>(/*includeInactive=*/true);
    return controller_.Get();
}

void SettlementPanel::RefreshPanel() {
    // Every opening pays once: a reward reported for an earlier opening does not carry over.
    collected_ = false;
    // Only this reset lets the panel be left again, since BtnCloseOnClic sets the flag and nothing
    // there clears it.
    leaving_ = false;
    ADOver.Clear();
    // A delayed exit still pending from an earlier failed level would otherwise close this
    // opening.
    leaveSeq_.Kill();
    SetButtonsInteractable(true);
    // Undoes what ShowFailPayout may have left behind: the advert button hidden and the gold line
    // showing.
    if (BtnAds) BtnAds->Owner().SetActive(true);
    if (TxtAdsScore) TxtAdsScore->Owner().SetActive(false);
    GameLogicController* c = Controller();
    if (!c) {
        Debugger::LogError("SettlementPanel: no level controller in the scene");
        return;
    }
    // The rows add up, so they are all written out in full: one abbreviated total beside exact parts
    // would not read as their sum.
    if (TxtScoreBase) TxtScoreBase->SetText(std::to_string(int64_t(c->CalcGameScore())));
    if (TxtScoreTotal) TxtScoreTotal->SetText(std::to_string(int64_t(c->CalcTotalScore())));
    if (TxtScoreCombo) TxtScoreCombo->SetText(std::to_string(int64_t(c->CalcComboScore())));
    // The same offered amount fills the gold row and decides whether the advert button stays.
    const int64_t offered = LevelPayout::Of(GetWorld()).Offered();
    if (TxtScoreGold) TxtScoreGold->SetText(std::to_string(offered));
    // Nothing to double: no advert offered for it.
    if (BtnAds) BtnAds->Owner().SetActive(offered > 0);
}

void SettlementPanel::SetButtonsInteractable(bool interactable) {
    if (BtnPickGold) BtnPickGold->SetInteractable(interactable);
    if (BtnAds) BtnAds->SetInteractable(interactable);
}

// Expects RefreshPanel to have run for this opening. Each pair of success and failure objects is
// switched together, so the other result's banner, particles or tip cannot linger from an earlier
// level.
void SettlementPanel::SetStauts(bool isPass) {
    auto show = [](engine::SceneObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    show(LevelSucceed.Get(), isPass);
    show(SuccessParticle.Get(), isPass);
    show(SuccessTip.Get(), isPass);
    show(LevelFailed.Get(), !isPass);
    show(FailParticle.Get(), !isPass);
    show(FailTip.Get(), !isPass);
    // Must be set before ShowStars, which reads it to show or hide the star row; Update reads it
    // later to choose how a doubled payout is presented.
    isPass_ = isPass;

    // The stars and the line come from the settled level's own result.
    GameLogicController* level = Controller();
    // A failed level, or one without a settlement record, gives 0 stars.
    const int32_t stars = isPass && level && level->LastSettlement ? level->LastSettlement->stars : 0;
    if (auto* tip = SuccessTip ? SuccessTip->GetComponent<engine::UiText>() : nullptr)
        tip->SetText(ResultLine(stars));
    if (auto* tip = FailTip ? FailTip->GetComponent<engine::UiText>() : nullptr) tip->SetText(ResultLine(0));
    ShowStars(stars);

    if (GameLogicController* c = Controller())
        if (AudioMgr* audio = c->Audio()) isPass ? audio->PlaySuccess() : audio->PlayFail();

    engine::SceneObject* banner = isPass ? LevelSucceed.Get() : LevelFailed.Get();
    if (!banner) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // Stops a banner animation left from an earlier opening, so two tweens do not write the same
    // scale and alpha.
    bannerSeq_.Kill();
    // The banner's group carries its text with it; without one its image alone fades.
    engine::Tween fade;
    if (auto* group = banner->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0.0f);
        fade = engine::UiTweens::Fade(group, 1.0f, kBannerFadeSeconds).From(0.0f);
    } else if (auto* img = banner->GetComponent<engine::UiImage>()) {
        img->SetAlpha(0.0f);
        fade = engine::UiTweens::Fade(img, 1.0f, kBannerFadeSeconds).From(0.0f);
    }
    // With less motion asked for the banner settles from near its size, without the bounce.
    const bool soft = GameServices::MotionReduced(GetWorld());
    // A pass shrinks onto its place from double size, a failure grows from a fifth of it. With
    // reduced motion the same directions start at 1.15 and 0.85.
    const float from = soft ? (isPass ? 1.15f : 0.85f) : (isPass ? 2.0f : 0.2f);
    engine::Tween scale = tweens.Scale(banner, 1.0f, kBannerScaleSeconds)
                              .From(from)
                              .SetEase(soft ? engine::Ease::OutQuad
                                            : (isPass ? engine::Ease::InQuart : engine::Ease::OutBack));
    // Puts the banner at its start size right away, so that it does not depend on when the tween
    // writes its first value.
    banner->SetLocalScale(engine::Vec2(from, from));
    bannerSeq_ = tweens.NewSequence(this).Append(scale);
    // The fade starts together with the scaling and ends first, after 0.3 of the 0.8 seconds. It
    // is empty when the banner has neither a group nor an image.
    if (fade) bannerSeq_.Join(fade);
    // The screen stands over a settled (and so unscaled) level, but it must not wait on a slowed clock.
    bannerSeq_.SetUpdate(engine::TimeKind::Real);
}

void SettlementPanel::ShowStars(int32_t stars) {
    stars_ = stars;
    // Ends the earlier star sequence first; its remaining callbacks would switch fills back on
    // after the loop below has hidden them.
    starSeq_.Kill();
    if (Stars) Stars->SetActive(isPass_);
    for (auto& fill : StarFills)
        if (engine::SceneObject* f = fill.Get()) f->SetActive(false);
    // A passed level with 0 stars keeps its row of empty slots visible, because the row follows
    // isPass_ and not the count.
    if (stars <= 0) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    starSeq_ = tweens.NewSequence(this);
    // The second bound keeps a count above the number of slots from reading past the array.
    for (int32_t i = 0; i < stars && i < int32_t(StarFills.size()); ++i) {
        engine::SceneObject* fill = StarFills[size_t(i)].Get();
        if (!fill) continue;
        // Stars start at 0.8, 1.15 and 1.5 seconds; with a pop of 0.3 seconds the third one stands
        // at 1.8.
        const float at = kFirstStarSeconds + float(i) * kStarIntervalSeconds;
        engine::Ref<engine::SceneObject> ref(fill);
        // The callback runs well after this loop, so it goes through a Ref and not the raw
        // pointer. The scale is zeroed before the fill is activated, otherwise the star could
        // flash at full size before its pop.
        starSeq_.InsertCallback(at, [this, ref] {
            if (engine::SceneObject* f = ref.Get()) {
                f->SetLocalScale(engine::Vec2(0.0f, 0.0f));
                f->SetActive(true);
            }
            if (GameLogicController* c = Controller())
                if (AudioMgr* audio = c->Audio()) audio->PlayClick();
        });
        starSeq_.Insert(at, tweens.Scale(fill, 1.0f, kStarPopSeconds).From(0.0f).SetEase(engine::Ease::OutBack));
    }
    starSeq_.SetUpdate(engine::TimeKind::Real);
}

// Expects the gold to be paid already; this only shows the amount and schedules the exit.
void SettlementPanel::ShowFailPayout(int64_t gold) {
    // A failed level has nothing to congratulate on: the gold is named in a plain line over the ad
    // button's place, and the screen is left after a moment.
    if (BtnAds) BtnAds->Owner().SetActive(false);
    if (TxtAdsScore) {
        TxtAdsScore->SetText(FailPayoutLine(gold));
        TxtAdsScore->Owner().SetActive(true);
    }
    leaveSeq_.Kill();
    // After 1.5 seconds this takes the same exit as the buttons, so leaving_ also covers a exit
    // that has begun by other means.
    leaveSeq_ = engine::TweenSystem::Of(GetWorld())
                    .NewSequence(this)
                    .AppendInterval(kFailPayoutHoldSeconds)
                    .AppendCallback([this] { BtnCloseOnClic(); });
    leaveSeq_.SetUpdate(engine::TimeKind::Real);
}

// The flag is set and the buttons are locked before paying, so a second press finds collected_
// true and returns. Without a controller nothing is paid and the buttons stay usable.
void SettlementPanel::BtnPickGoldOnClick() {
    GameLogicController* c = Controller();
    if (!c || collected_) return;
    collected_ = true;
    SetButtonsInteractable(false);
    if (AudioMgr* audio = c->Audio()) audio->PlayClick();
    AttribTracking::TrackEvent(TrackEventType::event_7);
    LevelPayout::Of(GetWorld()).Collect(GetWorld(), 1);
    BtnCloseOnClic();
}

// Leaves collected_ alone, since nothing is paid until the reward arrives. The plain button
// therefore still works in the meantime, and if it is used first, Update drops the late reward.
void SettlementPanel::BtnAdsOnClick() {
    GameLogicController* c = Controller();
    if (!c || collected_) return;
    if (AudioMgr* audio = c->Audio()) audio->PlayClick();
    AttribTracking::TrackEvent(TrackEventType::event_8);
    // The panel outlives every ad (panels live for the run); the callback only sets the flag.
    screens::PlayRewardedVideo("SettlementPanel", "the doubled payout",
                               [this](bool rewardVerify, int rewardAmount, const std::string& rewardName) {
                                   RewardBackHandler(rewardVerify, rewardAmount, rewardName);
                               });
}

void SettlementPanel::RewardBackHandler(bool /*rewardVerify*/, int /*rewardAmount*/,
                                        const std::string& /*rewardName*/) {
    engine::log::Info("settle RewardBackHandler");
    ADOver.Set();
}

void SettlementPanel::Update() {
    // Polled each frame so that the payout and the panel changes happen here and not inside the
    // advert's callback.
    if (!ADOver.Take()) return;
    GameLogicController* c = Controller();
    // One payout per opening: a reward that arrives after the gold was taken pays nothing more.
    if (!c || collected_) return;
    collected_ = true;
    SetButtonsInteractable(false);
    // Read before Collect, so the amount shown does not depend on what paying does to the offer.
    // With 120 offered, Collect gets the factor 2 and the player sees 240.
    const int64_t gold = LevelPayout::Of(GetWorld()).Offered();
    LevelPayout::Of(GetWorld()).Collect(GetWorld(), 2);
    if (!isPass_) {
        ShowFailPayout(2 * gold);
        return;
    }
    // A passed level shows its doubled gold in the reward pop-up, and the exit waits for that
    // pop-up to close. If it cannot be opened, the screen is left at once, as the buttons are
    // already locked.
    RewardPanel* reward = UIManager::Instance(GetWorld())->OpenPanel<RewardPanel>();
    if (!reward) {
        BtnCloseOnClic();
        return;
    }
    reward
        ->SetData("", "", "", ProjectHelper::ShowNumber_2(float(2 * gold), true),
                  c->GetGoldStoreSetting().defaultGoldProduct.UIImage, true)
        ->SetCloseCallBack([this] { BtnCloseOnClic(); });
}

void SettlementPanel::BtnCloseOnClic() {
    // One way out: a second tap while the curtain runs would open it again.
    if (leaving_) return;
    leaving_ = true;
    GameLogicController* c = Controller();
    if (c)
        if (AudioMgr* audio = c->Audio()) audio->PlayClose();
    UIManager* ui = UIManager::Instance(GetWorld());
    TransitionPanel* curtain = ui->OpenPanel<TransitionPanel>();
    // Closes both level panels before opening the main screen. With a curtain this is handed over
    // as its callback; without one it runs immediately, so the player still gets out.
    auto swap = [this] {
        UIManager* mgr = UIManager::Instance(GetWorld());
        mgr->ClosePanel("SettlementPanel");
        mgr->ClosePanel("GamePanel");
        // Catching the failure here lets the swap carry on to the city announcement even when the
        // main screen could not be opened.
        try {
            mgr->OpenPanel("MainPanel");
        } catch (const std::exception& e) {
            // Until the main screen is listed the game simply stays on the play field's scenery.
            Debugger::LogError(std::string("SettlementPanel: ") + e.what());
        }
        // A pass that opened the next city announces it over the main screen.
        if (GameLogicController* controller = Controller(); controller && controller->LastSettlement &&
                                                            controller->LastSettlement->unlockedCity >= 0)
            screens::OpenListedPanel(GetWorld(), "CityUnlockPanel");
    };
    if (curtain)
        curtain->SetCallBack(swap, nullptr);
    else
        swap();
}

}  // namespace pellorin
