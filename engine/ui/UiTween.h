#pragma once
// Tweens of UI properties (the UI counterparts of the transform tweens). Each tween's target is the
// component it animates: it dies with it, and KillTweensOf(component) stops it.
//
//   UiTweens::Fade(image, 1.0f, 0.3f).From(0.0f).SetUpdate(TimeKind::Real);
//   UiTweens::AnchorPosY(rect, 0.0f, 0.2f).SetEase(Ease::Linear).SetSnapping();
#include "engine/tween/TweenSystem.h"

namespace engine {

class CanvasGroup;
class RectTransform;
class Slider;
class UiGraphic;
class UiImage;

namespace UiTweens {
// Alpha of a graphic's colour, or of a canvas group.
Tween Fade(UiGraphic* graphic, float to, float duration);
Tween Fade(CanvasGroup* group, float to, float duration);
Tween ColorTo(UiGraphic* graphic, Color to, float duration);
Tween AnchorPos(RectTransform* rect, Vec2 to, float duration);
Tween AnchorPosX(RectTransform* rect, float to, float duration);
Tween AnchorPosY(RectTransform* rect, float to, float duration);
Tween SizeDelta(RectTransform* rect, Vec2 to, float duration);
Tween FillAmount(UiImage* image, float to, float duration);
Tween Value(Slider* slider, float to, float duration);
}  // namespace UiTweens

}  // namespace engine
