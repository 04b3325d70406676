/*
 * Plays a rewarded advert as a full-screen overlay built from ordinary scene UI objects. Present
 * takes over an ad session, builds the overlay and starts the countdown; the timer phase then runs
 * it down and redraws the moving parts. At zero, Finish reports completion and swaps the countdown
 * for a close button, and Close removes the overlay and reports the session closed. A set session_
 * means an advert is up, and a negative sinceFinish_ means its countdown is still running.
 * InstallRewardedVideo configures the SDK and registers the player as its presenter.
 */
#include "engine/platform/AdPlayer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Translation.h"

namespace engine {

namespace {

// Both durations are in seconds. The pop-in time serves the title, counted from the start, and the
// close button, counted from the finish.
constexpr float kFadeIn = 0.25f;
constexpr float kPopIn = 0.35f;

const Color kInk{0.227f, 0.141f, 0.086f, 1.0f};  // the outline brown of every sprite
const Color kCream{1.0f, 0.98f, 0.94f, 1.0f};

// The size goes to SetSizeDelta, which is why Stretch has to zero it instead of keeping the 100 by
// 100 default.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
};

SceneObject* MakeRect(World& world, const std::string& name, SceneObject* parent, const Place& p) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* t = o->AddComponent<RectTransform>();
    t->SetAnchors(p.anchorMin, p.anchorMax);
    t->SetPivot(p.pivot);
    t->SetSizeDelta(p.size);
    t->SetAnchoredPosition(p.position);
    return o;
}

// Images ignore touches unless asked: only the backdrop, the close button and the action button
// pass true.
UiImage* MakeImage(World& world, const std::string& name, SceneObject* parent, const Place& p,
                   const std::string& sprite, bool raycast = false) {
    auto* img = MakeRect(world, name, parent, p)->AddComponent<UiImage>();
    img->SetSprite(sprite);
    img->SetRaycastTarget(raycast);
    return img;
}

// Text never takes touches, so a label lying on a button leaves the press to the button's image.
UiText* MakeText(World& world, const std::string& name, SceneObject* parent, const Place& p,
                 const std::string& text, int size, Color color, bool bold = true) {
    auto* t = MakeRect(world, name, parent, p)->AddComponent<UiText>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

Place Stretch() {
    Place p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.size = {0, 0};
    return p;
}

Place At(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    Place p;
    p.anchorMin = p.anchorMax = anchor;
    p.pivot = pivot;
    p.position = position;
    p.size = size;
    return p;
}

Place Centered(Vec2 position, Vec2 size) {
    return At({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// An overshooting ease for things that pop in.
float OutBack(float t) {
    // The clamp lets callers pass a time that keeps growing: past 1 the result stays at 1. The
    // curve starts at 0, is already about 1.088 at t = 0.5, and settles back to 1.
    t = Clamp01(t);
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
}

// The names become part of the sprite paths, and their order is the order in the row. The loop in
// Build counts to six by itself, so change both together.
const char* const kAnimals[] = {"chicken", "duck", "rabbit", "sheep", "pig", "cow"};

}  // namespace

AdPlayer::AdPlayer(AdPlayerOptions options) : options_(options) {}

AdPlayer::~AdPlayer() {
    // The SDK is told to drop this presenter before the closing report below goes out.
    Detach();
    // Torn down mid-advert (the app quits): the ad closes without its reward.
    if (session_) session_->ReportClosed();
}

void AdPlayer::Attach() {
    RewardedVideoSdk::SetPresenter(this);
    attached_ = true;
}

void AdPlayer::Detach() {
    // The destructor calls this unconditionally, so a player that was never attached, or is
    // already detached, must not clear the SDK's presenter.
    if (!attached_) return;
    RewardedVideoSdk::ClearPresenter(this);
    attached_ = false;
}

bool AdPlayer::CloseButtonShown() const {
    SceneObject* c = close_.Get();
    return c && c->ActiveInHierarchy();
}

void AdPlayer::Present(std::shared_ptr<rv::AdSession> session) {
    if (!session) return;
    // This has to come before session_ is replaced, because Close reports to whatever session_
    // holds; the old session would otherwise never hear that it closed.
    if (session_) Close();  // the SDK shows one ad at a time; never leave an old one hanging
    session_ = std::move(session);
    remaining_ = session_->DurationSeconds();
    elapsed_ = 0.0f;
    // Negative means not finished yet; Finish sets it to 0 and from then on it counts seconds.
    sinceFinish_ = -1.0f;
    // No countdown value is ever -1, so the first Animate is sure to write the text.
    shownSecond_ = -1;
    if (!UiSystem::Of(GetWorld()))
        log::Warning("ad player: the world has no UI system; the advert plays unseen and closes by itself");
    Build();
    log::Info("ad player: playing ad " + std::to_string(session_->AdId()) + " for " +
              std::to_string(int(std::lround(remaining_))) + " s");
}

void AdPlayer::Build() {
    World& w = GetWorld();
    // Everything else hangs below this one object, so Close removes the whole advert by destroying
    // it, and one CanvasGroup fades it all.
    SceneObject* root = w.CreateObject(kRootName);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    auto* group = root->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    root_ = root;
    group_ = group;

    // The backdrop takes every touch, so nothing of the game below reacts while the advert plays.
    MakeImage(w, "AdBackdrop", root, Stretch(), "sprites/ads/backdrop.svg", true);
    rays_ = &MakeImage(w, "AdRays", root, Centered({0, 160}, {1500, 1500}), "sprites/ads/rays.svg")->Owner();

    // Title ribbon and tagline.
    auto* ribbon = MakeImage(w, "AdTitle", root, At({0.5f, 1}, {0.5f, 0.5f}, {0, -360}, {900, 240}),
                             "sprites/ads/title.svg");
    title_ = &ribbon->Owner();
    auto* name =
        MakeText(w, "AdTitleText", &ribbon->Owner(), Centered({0, 6}, {700, 140}), "Pellorin", 104, kCream);
    name->SetOutline(kInk, 6);
    auto* tagline = MakeText(w, "AdTagline", root, At({0.5f, 1}, {0.5f, 0.5f}, {0, -560}, {980, 90}),
                             N_("滑动屏幕，把农场动物送上卡车！"), 54, Color::White());
    tagline->SetOutline(kInk, 5);

    // The six animals bouncing in a row above the truck.
    animals_.clear();
    for (int i = 0; i < 6; ++i) {
        // The row runs from x = -400 to 400 in steps of 160, with every second animal 70 higher.
        float x = -400.0f + 160.0f * float(i);
        float y = 60.0f + ((i % 2) ? 70.0f : 0.0f);
        auto* img = MakeImage(w, std::string("AdAnimal_") + kAnimals[i], root, Centered({x, y}, {230, 230}),
                              std::string("sprites/enemies/") + kAnimals[i] + "_2_normal.svg");
        img->SetPreserveAspect(true);
        // Each animal starts 0.55 radians after its left neighbour, and the tempo cycles through
        // 1.00, 1.09 and 1.18, so the row does not hop in unison.
        animals_.push_back(
            {Ref<SceneObject>(&img->Owner()), {x, y}, 0.55f * float(i), 1.0f + 0.09f * float(i % 3)});
    }
    MakeImage(w, "AdTruck", root, Centered({-20, -330}, {640, 480}), "sprites/truck/truck_0.svg")
        ->SetPreserveAspect(true);

    // The "ad" label, top left.
    auto* badge =
        MakeImage(w, "AdLabel", root, At({0, 1}, {0, 1}, {40, -48}, {160, 80}), "sprites/ads/badge.svg");
    MakeText(w, "AdLabelText", &badge->Owner(), Stretch(), N_("广告"), 44, Color::White());

    // The countdown, top right; the close button takes its place at the end.
    auto* disc = MakeImage(w, "AdCountdown", root, At({1, 1}, {1, 1}, {-40, -40}, {160, 160}),
                           "sprites/ads/timer.svg");
    countdown_ = &disc->Owner();
    auto* ring = MakeImage(w, "AdCountdownRing", &disc->Owner(), Stretch(), "sprites/ads/ring.svg");
    ring->SetType(UiImage::Type::Filled);
    ring->SetFillMethod(UiImage::FillMethod::Radial360);
    ring->SetFillOrigin(2);  // from the top
    ring->SetFillClockwise(false);
    ring_ = ring;
    // Left empty here; the Animate call at the end of Build fills in the first number.
    countdownText_ = MakeText(w, kCountdownName, &disc->Owner(), Stretch(), "", 64, Color::White());

    // The centre matches the countdown's: that disc hangs by its top right corner at -40 and is
    // 160 wide, so its middle is at -40 - 80 = -120. The central pivot makes the button grow from
    // its middle.
    auto* closeImg = MakeImage(w, kCloseButtonName, root, At({1, 1}, {0.5f, 0.5f}, {-120, -120}, {150, 150}),
                               "sprites/ads/close.svg", true);
    auto* close = closeImg->Owner().AddComponent<Button>();
    close->SetTransition(Selectable::Transition::Scale);
    close->onClick.Add([this] { Close(); });
    close_ = &closeImg->Owner();
    close_->SetActive(false);

    // The hint above the bottom card.
    hint_ = MakeText(w, kHintName, root, At({0.5f, 0}, {0.5f, 0.5f}, {0, 340}, {1000, 80}),
                     N_("看完视频即可领取奖励"), 50, Color::White());
    hint_->SetOutline(kInk, 5);

    // The bottom card: icon, name, line, and the call to action (a press is the ad's "bar click").
    auto* bar =
        MakeImage(w, "AdBar", root, At({0.5f, 0}, {0.5f, 0}, {0, 60}, {960, 220}), "sprites/ads/bar.svg");
    SceneObject* card = &bar->Owner();
    auto* icon =
        MakeImage(w, "AdIcon", card, At({0, 0.5f}, {0, 0.5f}, {36, 0}, {150, 150}), "sprites/ads/icon.svg");
    MakeImage(w, "AdIconChick", &icon->Owner(), Centered({0, 8}, {120, 120}),
              "sprites/enemies/chicken_1_normal.svg")
        ->SetPreserveAspect(true);
    auto* appName =
        MakeText(w, "AdAppName", card, At({0, 0.5f}, {0, 0.5f}, {210, 32}, {340, 70}), "Pellorin", 50, kInk);
    appName->SetAlignment(TextAnchor::MiddleLeft);
    auto* line = MakeText(w, "AdAppLine", card, At({0, 0.5f}, {0, 0.5f}, {210, -36}, {360, 56}),
                          N_("免费畅玩 · 农场休闲"), 34, Color{0.45f, 0.33f, 0.24f, 1.0f}, false);
    line->SetAlignment(TextAnchor::MiddleLeft);
    auto* actionImg = MakeImage(w, kActionButtonName, card, At({1, 0.5f}, {1, 0.5f}, {-36, 0}, {330, 110}),
                                "sprites/ads/button.svg", true);
    auto* action = actionImg->Owner().AddComponent<Button>();
    action->SetTransition(Selectable::Transition::Scale);
    // The advert is for this very game: once the reward is in, "play now" takes the player back to it
    // (as the close button does); before that it says so, since leaving early would forfeit the reward.
    action->onClick.Add([this] {
        // Close empties session_, so a press that still arrives afterwards does nothing.
        if (!session_) return;
        session_->ReportBarClick();
        if (sinceFinish_ >= 0.0f) {
            Close();
            return;
        }
        if (UiText* h = hint_.Get()) h->SetText(kAlreadyPlaying);
    });
    auto* actionText = MakeText(w, "AdActionText", &actionImg->Owner(), Centered({0, 4}, {300, 100}),
                                N_("立即试玩"), 46, Color::White());
    actionText->SetOutline(kInk, 4);
    action_ = &actionImg->Owner();

    // Sets the opening pose at time zero: transparent, title small, full ring and the starting
    // number.
    Animate(0.0f);
}

// Safe to call twice, as the second call finds no session. All state is cleared before
// ReportClosed, so a listener that presents the next advert from inside that report finds the
// player idle, and its new overlay is not wiped. The local pointer keeps the session alive for the
// log line.
void AdPlayer::Close() {
    if (!session_) return;
    auto session = std::move(session_);
    session_ = nullptr;
    remaining_ = 0.0f;
    if (SceneObject* r = root_.Get()) r->Destroy();
    root_.Reset();
    animals_.clear();
    session->ReportClosed();
    log::Info(std::string("ad player: closed ") +
              (session->Completed() ? "after the reward" : "before the end"));
}

// Needs a live session. Completion is reported before any Close, so a run that closes itself still
// reports complete first and closed second.
void AdPlayer::Finish() {
    remaining_ = 0.0f;
    sinceFinish_ = 0.0f;
    session_->ReportComplete();
    // Without a UI system nobody could press the close button, so the advert must end here.
    if (options_.autoClose || !UiSystem::Of(GetWorld())) {
        Close();
        return;
    }
    if (SceneObject* c = countdown_.Get()) c->SetActive(false);
    if (SceneObject* c = close_.Get()) {
        c->SetActive(true);
        // Starts tiny so the button never appears at full size before Animate begins its pop-in.
        c->SetLocalScale({0.01f, 0.01f});
    }
    if (UiText* h = hint_.Get()) h->SetText(N_("奖励已到账，点击右上角关闭"));
}

void AdPlayer::OnInputPhase() {
    // Not tied to session_, so pumping goes on between adverts too.
    UiThread::Pump();
}

void AdPlayer::OnTimerPhase() {
    if (!session_) return;
    SceneObject* root = root_.Get();
    if (!root || root->IsDestroying()) {
        // Someone else took the player away: the ad closes without its reward.
        root_.Reset();
        Close();
        return;
    }
    // Unscaled time keeps the game's time scale from stretching or freezing the countdown.
    float dt = GetWorld().Time().unscaledDeltaTime;
    elapsed_ += dt;
    if (sinceFinish_ < 0.0f) {
        remaining_ -= dt;
        if (remaining_ <= 0.0f) {
            Finish();
            // Finish may already have closed the advert, leaving nothing to animate.
            if (!session_) return;
        }
    } else {
        sinceFinish_ += dt;
    }
    Animate(dt);
}

// Every pose is computed afresh from elapsed_ and sinceFinish_, not added to the previous one, so
// the argument goes unused and a call with 0 is valid. Each reference is checked because its
// object may be gone.
void AdPlayer::Animate(float) {
    const float t = elapsed_;
    if (CanvasGroup* g = group_.Get()) g->SetAlpha(Clamp01(t / kFadeIn));
    // At 12 degrees per second a full turn takes 30 seconds.
    if (SceneObject* r = rays_.Get()) r->SetLocalRotation(-12.0f * t);
    if (SceneObject* ti = title_.Get()) {
        float s = Lerp(0.6f, 1.0f, OutBack(t / kPopIn)) * (1.0f + 0.025f * std::sin(t * 3.0f));
        ti->SetLocalScale({s, s});
    }
    for (auto& a : animals_) {
        SceneObject* o = a.object.Get();
        if (!o) continue;
        // A hop: |sin| gives the arc, the squash comes when the feet meet the ground.
        float phase = t * 2.6f * a.speed + a.phase;
        float hop = std::fabs(std::sin(phase));
        // Squash acts only in the lowest quarter of the hop: at hop 0.1 it is 1 - 0.4 = 0.6, which
        // puts the animal at 15 - 6 = 9 above its base; from hop 0.25 up it is 0.
        float squash = 1.0f - std::min(1.0f, hop * 4.0f);
        auto* rect = o->GetComponent<RectTransform>();
        rect->SetAnchoredPosition({a.base.x, a.base.y + 150.0f * hop - 10.0f * squash});
        o->SetLocalScale({1.0f + 0.12f * squash, 1.0f - 0.10f * squash});
        // Half the phase makes one sway to both sides last four hops, up to 8 degrees each way.
        o->SetLocalRotation(8.0f * std::sin(phase * 0.5f + 0.785398f));
    }
    if (SceneObject* act = action_.Get()) {
        float pulse = 1.0f + 0.05f * std::sin(t * 5.0f);
        act->SetLocalScale({pulse, pulse});
    }
    if (session_ && sinceFinish_ < 0.0f) {
        float total = session_->DurationSeconds();
        if (UiImage* ring = ring_.Get()) ring->SetFillAmount(total > 0 ? remaining_ / total : 0.0f);
        // Rounding up shows 5 while 4.2 seconds remain, and 0 only when the time is really over.
        // The text is rewritten only when this number changes.
        int second = int(std::ceil(std::max(0.0f, remaining_)));
        if (second != shownSecond_) {
            shownSecond_ = second;
            if (UiText* text = countdownText_.Get()) text->SetText(std::to_string(second));
        }
    }
    if (sinceFinish_ >= 0.0f) {
        if (SceneObject* c = close_.Get()) {
            float s = OutBack(sinceFinish_ / kPopIn);
            // The curve starts at 0, so the floor matches the 0.01 set in Finish and keeps the
            // scale above zero.
            c->SetLocalScale({std::max(0.01f, s), std::max(0.01f, s)});
        }
    }
}

AdPlayer* InstallRewardedVideo(World& world, rv::Mode mode, rv::StandInSettings settings, bool headless) {
    // Headless runs are driven frame by frame: a load that waited on the wall clock would land in a
    // different frame every run.
    if (headless) settings.loadDelaySeconds = 0.0f;
    // Mode and settings are in place before Attach makes the player known to the SDK.
    RewardedVideoSdk::SetMode(mode);
    RewardedVideoSdk::SetStandInSettings(settings);
    AdPlayerOptions options;
    // Nobody is there to press the close button in a headless run, so Finish closes the advert
    // itself.
    options.autoClose = headless;
    auto* player = world.AddSubsystem<AdPlayer>(options);
    player->Attach();
    log::Info(std::string("rewarded video: ") + rv::ModeName(mode) + " mode");
    return player;
}

}  // namespace engine
