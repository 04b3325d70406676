/*
 * Runs a speech bubble from popping up to shrinking away, and registers the chatter texts with the
 * world. Show fills and sizes the bubble, then starts a sequence that grows it, waits and calls
 * Close. Close shrinks it with a separate tween whose completion clears isShow_, the flag that
 * makes Show ignore requests in the meantime.
 */
#include "game/ui/DialogBox.h"

#include "engine/core/ServiceRegistry.h"

#include <cmath>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace pellorin {

namespace {
// How far the text sits from the bubble's centre on one axis, by where its pivot is.
float PivotOffset(float pivot, float margin) {
    // A pivot near 0 gives +margin, one within 0.1 of 1 gives -margin, and anything between, such
    // as 0.25, counts as centred.
    if (std::fabs(pivot - 0.5f) <= 0.01f) return 0.0f;
    if (pivot < 0.1f) return margin;
    if (std::fabs(pivot - 1.0f) <= 0.1f) return -margin;
    return 0.0f;
}
}  // namespace

void DialogBox::Start() {
    if (TxtContent) {
        engine::Vec2 pivot{0.5f, 0.5f};
        if (auto* rect = TxtContent->Rect()) pivot = rect->Pivot();
        engine::SceneObject& text = TxtContent->Owner();
        // With paddings 12 and 8, a pivot of (0, 1) puts the text at (12, -8).
        const engine::Vec2 local{PivotOffset(pivot.x, paddingX), PivotOffset(pivot.y, paddingY)};
        // The layout places a rectangle from its anchored position: give it the one that lands there.
        if (auto* rect = TxtContent->Rect(); rect && text.Parent())
            if (auto parent = engine::UiLayoutAccess::NodeOf(*text.Parent()))
                rect->SetAnchoredPosition(local - engine::UiLayoutAccess::AnchorReference(
                                                      *rect, parent->rectMin, parent->rectSize));
        text.SetLocalPosition(local);
        text.SetLocalZ(0.0f);
    }
    // Tapping a bubble closes it.
    auto* button = GetComponent<engine::Button>();
    // A button already on the bubble keeps its own transition; only one added here is set to show
    // none.
    if (!button) {
        button = Owner().AddComponent<engine::Button>();
        button->SetTransition(engine::Selectable::Transition::None);
    }
    button->onClick.Add(engine::Event<>::Handler(this, &DialogBox::Close));
}

void DialogBox::Update() {
    FitBackground();
}

void DialogBox::FitBackground() {
    if (!TxtContent || !ImgBG) return;
    auto* textRect = TxtContent->Rect();
    auto* bgRect = ImgBG->Rect();
    if (!textRect || !bgRect) return;
    engine::Vec2 size = textRect->Size();
    // Padding counts on both sides: text 200 wide with paddingX 12 gives a background 224 wide.
    bgRect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x + 2.0f * paddingX);
    bgRect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y + 2.0f * paddingY);
}

void DialogBox::SetContent(const std::string& content) {
    if (!TxtContent) return;
    TxtContent->SetText(content);
    const float fontSize = float(TxtContent->FontSize());
    const float maxWidth = fontCountMax * fontSize;
    auto* rect = TxtContent->Rect();
    auto* fitter = TxtContent->GetComponent<engine::ContentSizeFitter>();
    if (!rect) return;
    using Fit = engine::ContentSizeFitter::FitMode;
    // Measured after SetText, so it reflects the new words. At font size 30 and fontCountMax 10
    // the limit is 300, and a width of exactly 300 still counts as one line.
    if (TxtContent->PreferredWidth() > maxWidth) {
        // Too long for one line: a fixed width, and the height follows the wrapped lines.
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, maxWidth);
        if (fitter) {
            fitter->SetHorizontalFit(Fit::Unconstrained);
            fitter->SetVerticalFit(Fit::PreferredSize);
        }
    } else {
        // The fitter then narrows the width to the text; without a fitter the box stays at
        // maxWidth. The height is fixed, 45 for font size 30.
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, maxWidth);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, fontSize + kSingleLineExtra);
        if (fitter) {
            fitter->SetHorizontalFit(Fit::PreferredSize);
            fitter->SetVerticalFit(Fit::Unconstrained);
        }
    }
    // Must come before FitBackground, which reads the text's resulting size.
    if (fitter) fitter->Apply();
    FitBackground();
}

void DialogBox::Show(const std::string& content, float duration) {
    if (isShow_) return;
    isShow_ = true;
    SetContent(content);
    // Close can also run while nothing is showing, so its shrinking tween may still be active and
    // would work against the growth below.
    closeTween_.Kill();
    engine::SceneObject* bubble = &Owner();
    bubble->SetLocalScale({0.0f, 0.0f});
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // With a duration of 3, the bubble grows for 0.2 s, stays 3 s and shrinks for 0.2 s, so Show
    // is ignored for about 3.4 s.
    curSequence = tweens.NewSequence(this)
                      .Append(tweens.Scale(bubble, 1.0f, kScaleSeconds).SetEase(engine::Ease::InQuad))
                      .AppendInterval(duration)
                      .AppendCallback([this] { Close(); });
}

void DialogBox::Replace(const std::string& content, float duration) {
    curSequence.Kill(false);
    closeTween_.Kill();
    // Show returns at once while this is true, so it is reset here without waiting for a closing
    // animation.
    isShow_ = false;
    Show(content, duration);
}

void DialogBox::Close() {
    // After a tap, the sequence must not reach its own Close call later and start the shrinking
    // again.
    curSequence.Kill(false);
    closeTween_.Kill();
    closeTween_ = engine::TweenSystem::Of(GetWorld())
                      .Scale(&Owner(), 0.0f, kScaleSeconds)
                      .SetEase(engine::Ease::InQuad)
                      .OnComplete([this] {
                          curSequence = engine::Sequence();
                          // Cleared only at the end, so the bubble still counts as showing while
                          // it shrinks; another tap in that time starts a new shrinking tween.
                          isShow_ = false;
                      });
}

DialogText* DialogText::Of(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Get<DialogText>();
}

// Registration happens here, so Of can find the texts only once this handler has run.
void DialogText::Awake() {
    engine::ServiceRegistry::Of(GetWorld()).Set<DialogText>(this);
}

}  // namespace pellorin
