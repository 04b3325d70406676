/*
 * Builds tweens for UI properties by handing the tween system a target, a getter, a setter, the
 * end value and the duration. The lambdas capture the component as a raw pointer, so passing that
 * same component as target is what ties the tween's life to the pointer it uses.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"

namespace engine::UiTweens {

Tween Fade(UiGraphic* g, float to, float duration) {
    return Tweens::TweenFade(
        g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

Tween Fade(CanvasGroup* group, float to, float duration) {
    return Tweens::TweenFade(
        group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, to, duration);
}

// The setter writes the whole colour, alpha included, so a Fade on the same graphic competes with
// it for alpha.
Tween ColorTo(UiGraphic* g, Color to, float duration) {
    return Tweens::TweenColor(
        g, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, to, duration);
}

Tween AnchorPos(RectTransform* r, Vec2 to, float duration) {
    return Tweens::TweenVec2(
        r, [r] { return r->AnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, to, duration);
}

Tween AnchorPosX(RectTransform* r, float to, float duration) {
    return Tweens::TweenFloat(
        r, [r] { return r->AnchoredPosition().x; },
        [r](float x) {
            // Reads y afresh on each write, so an X and a Y tween can share one rect: at (10, 40),
            // x = 12 writes (12, 40).
            r->SetAnchoredPosition({x, r->AnchoredPosition().y});
        },
        to, duration);
}

Tween AnchorPosY(RectTransform* r, float to, float duration) {
    return Tweens::TweenFloat(
        r, [r] { return r->AnchoredPosition().y; },
        [r](float y) {
            // Mirror of AnchorPosX: x is taken from the current position, not from the start.
            r->SetAnchoredPosition({r->AnchoredPosition().x, y});
        },
        to, duration);
}

Tween SizeDelta(RectTransform* r, Vec2 to, float duration) {
    return Tweens::TweenVec2(
        r, [r] { return r->SizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, duration);
}

Tween FillAmount(UiImage* img, float to, float duration) {
    return Tweens::TweenFloat(
        img, [img] { return img->FillAmount(); }, [img](float f) { img->SetFillAmount(f); }, to, duration);
}

Tween Value(Slider* s, float to, float duration) {
    return Tweens::TweenFloat(
        s, [s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, to, duration);
}

}  // namespace engine::UiTweens
