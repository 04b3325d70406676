#include "game/screens/lessons/StoryPanel.h"

#include <optional>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {

// One step of the story: its items run together, from the step's start.
class Step {
  public:
    explicit Step(engine::Sequence seq) : seq_(std::move(seq)) {}

    // `graphic` slides to local X `x` in the step's second.
    void MoveX(engine::UiGraphic* graphic, float x) {
        if (!graphic) return;
        auto* rect = graphic->Owner().GetComponent<engine::RectTransform>();
        if (!rect) return;
        Add(engine::UiTweens::AnchorPosX(rect, x, StoryPanel::kMoveSeconds).SetEase(engine::Ease::Linear));
    }
    // Alpha to `to` in the step's second: from its current alpha, or from `from` when given.
    void Fade(engine::UiGraphic* graphic, float to, std::optional<float> from = std::nullopt) {
        if (!graphic) return;
        engine::Tween t = engine::UiTweens::Fade(graphic, to, StoryPanel::kMoveSeconds).SetEase(engine::Ease::Linear);
        if (from) t.From(*from);
        Add(t);
    }
    void FadeIn(engine::UiGraphic* graphic) { Fade(graphic, 1.0f, 0.0f); }
    void FadeOut(engine::UiGraphic* graphic) { Fade(graphic, 0.0f, 1.0f); }

    engine::Sequence& Seq() { return seq_; }

  private:
    void Add(const engine::Tween& t) {
        if (empty_)
            seq_.Append(t);
        else
            seq_.Join(t);
        empty_ = false;
    }

    engine::Sequence seq_;
    bool empty_ = true;
};

}  // namespace

void StoryPanel::Start() {
    PlayStory1();
    // Real time: the menus do not follow the game's clock.
    GetWorld().Invoke(
        this, kTapDelaySeconds, [this] { AddButtonEvent("BtnBG", [this] { PlayNext(); }); },
        engine::TimeKind::Real);
}

void StoryPanel::PlayStory1() {
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    auto newStep = [&] {
        engine::Sequence seq = tweens.NewSequence(&Owner());
        seq.SetUpdate(engine::TimeKind::Real).Pause();
        return Step(seq);
    };
    auto picture = [this](int i) { return imgMovie[size_t(i)].Get(); };
    auto caption = [this](int i) { return TxtContent[size_t(i)].Get(); };
    std::vector<Step> steps;

    // 1: the first picture and its caption come in.
    Step first = newStep();
    first.MoveX(picture(0), 0.0f);
    first.FadeIn(picture(0));
    first.MoveX(caption(0), 0.0f);
    first.Fade(caption(0), 1.0f);
    steps.push_back(first);

    // 2 to 8: each picture held, then pushed out by the next. The last change of picture runs the
    // other way round.
    for (int next = 1; next < kPictures; ++next) {
        Step hold = newStep();
        hold.Seq().AppendInterval(kHoldSeconds);
        steps.push_back(hold);

        const int cur = next - 1;
        const float out = next == kPictures - 1 ? -1.0f : 1.0f;
        Step change = newStep();
        change.MoveX(picture(next), 0.0f);
        change.FadeIn(picture(next));
        change.MoveX(caption(cur), -out * xpos);
        change.FadeOut(caption(cur));
        change.MoveX(caption(next), 0.0f);
        change.FadeIn(caption(next));
        change.MoveX(picture(cur), out * xpos);
        change.FadeOut(picture(cur));
        steps.push_back(change);
    }
    Step hold = newStep();
    hold.Seq().AppendInterval(kHoldSeconds);
    steps.push_back(hold);

    // 9: seen (stored before the screen fades, so a quit during the fade does not replay it), faded
    // away, closed.
    Step last = newStep();
    PlayerPrefsGame* prefs = &GameServices::Of(GetWorld()).Prefs();
    last.Seq().AppendCallback([prefs] { prefs->SaveData(PersistenceKey::PlayStory, int32_t(0)); });
    engine::CanvasGroup* group = Owner().GetComponent<engine::CanvasGroup>();
    if (!group) group = Owner().AddComponent<engine::CanvasGroup>();
    last.Seq().Append(
        engine::UiTweens::Fade(group, 0.0f, kMoveSeconds).SetEase(engine::Ease::Linear));
    engine::World* world = &GetWorld();
    last.Seq().AppendCallback([world] { UIManager::Instance(*world)->ClosePanel<StoryPanel>(); });
    steps.push_back(last);

    seqs.clear();
    for (Step& step : steps) seqs.push_back(step.Seq());
    // Each step hands over to the next at its end.
    for (size_t i = 0; i + 1 < seqs.size(); ++i) seqs[i].AppendCallback([this, i] { PlayStep(i + 1); });
    PlayStep(0);
}

void StoryPanel::PlayStep(size_t index) {
    if (index >= seqs.size()) return;
    curSeq = seqs[index];
    curSeq.Play();
}

void StoryPanel::PlayNext() {
    // The step's end callback replaces curSeq while it runs.
    engine::Sequence running = curSeq;
    running.Complete(true);
}

}  // namespace pellorin
