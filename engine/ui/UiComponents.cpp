/*
 * Connects the type names written in screen templates to the UI component classes and the
 * functions that read their fields.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

// The strings must match each template's "type" entries, so renaming one breaks templates that use
// it. RectMask2D is registered without a field reader.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas", &Canvas::ReadFields);
    registry.Register<RectTransform>("RectTransform", &RectTransform::ReadFields);
    registry.Register<CanvasGroup>("CanvasGroup", &CanvasGroup::ReadFields);
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<UiImage>("UiImage", &UiImage::ReadFields);
    registry.Register<UiText>("UiText", &UiText::ReadFields);
    registry.Register<Button>("Button", &Button::ReadFields);
    registry.Register<Slider>("Slider", &Slider::ReadFields);
    registry.Register<ContentSizeFitter>("ContentSizeFitter", &ContentSizeFitter::ReadFields);
}

}  // namespace engine
