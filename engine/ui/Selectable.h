#pragma once
// Controls that take presses: buttons and sliders.
//
// A press goes to the nearest Selectable on the touched graphic's object or above it. A button clicks
// when the press is released over the same button; while it is held down over it the button shows its
// pressed look (a darker tint of its graphic, or a smaller scale). A button that is not interactable (or
// sits in a canvas group that is not) still catches the press but does nothing; one that the game has
// switched off itself says so through onRefused, so a screen can tell the player why.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"

namespace engine {

// A pointer as the UI hands it to a control.
struct UiPointer {
    PointerId id = 0;
    Vec2 viewport;  // pixels
    Vec2 canvas;    // canvas space
};

class Selectable : public Component {
  public:
    enum class Transition { None, ColorTint, Scale };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable itself and every canvas group above allows it.
    bool IsInteractable() const;
    // Every canvas group above lets its controls react (whatever the control's own flag).
    bool GroupsAllow() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    Color NormalColor() const { return normalColor_; }
    Color PressedColor() const { return pressedColor_; }
    Color DisabledColor() const { return disabledColor_; }
    void SetColors(Color normal, Color pressed, Color disabled) {
        normalColor_ = normal;
        pressedColor_ = pressed;
        disabledColor_ = disabled;
    }
    float PressedScale() const { return pressedScale_; }
    void SetPressedScale(float s) { pressedScale_ = s; }
    // The graphic that shows the tint; by default the graphic on the same object.
    UiGraphic* TargetGraphic() const;
    void SetTargetGraphic(UiGraphic* g) { targetGraphic_ = g; }

    // A pointer is down on this control and (for the look) over it.
    bool IsPressed() const { return pressCount_ > 0 && pressedOver_; }
    // Scale the UI draws this object's subtree with (the Scale transition's pressed look).
    float DisplayScale() const;
    // Writes the state's tint into the target graphic (the UI system does it before drawing).
    void ApplyLook();

    // ---- from the UI system ----
    virtual void OnPointerDown(const UiPointer& p);
    // `over`: the pointer is over this control now.
    virtual void OnPointerMove(const UiPointer& p, bool over);
    virtual void OnPointerUp(const UiPointer& p, bool over);
    virtual void OnPointerCancel(const UiPointer& p);

  protected:
    // Reads interactable, transition, normalColor, pressedColor, disabledColor, pressedScale,
    // targetGraphic (a path below the object; empty: its own graphic).
    static void ReadSelectableFields(Selectable& s, const JsonReader& r, const TemplateContext& ctx);

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Color normalColor_ = Color::White();
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale_ = 0.92f;
    Ref<UiGraphic> targetGraphic_;
    bool hasTarget_ = false;
    int pressCount_ = 0;
    bool pressedOver_ = false;
};

class Button : public Selectable {
  public:
    // Raised on a click, listeners in the order they were added.
    Event<> onClick;
    // Raised on a click of an active button that is not interactable itself while the canvas groups
    // above allow it (a locked thing, a price the player cannot pay): the button refused the click.
    Event<> onRefused;

    void OnPointerUp(const UiPointer& p, bool over) override;
    // Clicks the button now when it is active and interactable (no pointer involved).
    bool Press();
    // A click as a released pointer makes it: Press(), or onRefused where the button refuses. True
    // when either ran.
    bool Click();

    // Template fields: those of Selectable.
    static void ReadFields(Button& b, const JsonReader& r, const TemplateContext& ctx);
};

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Raised with the new value whenever it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool w);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    // The bar's fill: its anchors follow the value (or its fill amount, for a filled image).
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);
    // The handle: its anchors sit at the value.
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);
    // Moves the fill and handle to the value.
    void UpdateVisuals();

    void OnPointerDown(const UiPointer& p) override;
    void OnPointerMove(const UiPointer& p, bool over) override;

    // Template fields: those of Selectable, minValue, maxValue, wholeNumbers, value, direction,
    // fillRect, handleRect (paths below the object).
    static void ReadFields(Slider& s, const JsonReader& r, const TemplateContext& ctx);

  private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void DragTo(const UiPointer& p);
    bool Reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    int Axis() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
