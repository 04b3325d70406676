#pragma once
// Registration of the UI components with the template registry (called once by the app).
//
// A screen template is a tree of objects, each with a RectTransform and its UI components:
//   {"name": "BtnPickGold",
//    "components": [
//      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, 260], "sizeDelta": [520, 150]},
//      {"type": "UiImage", "sprite": "sprites/ui/button.svg", "imageType": "Sliced", "border": [40, 40, 40,
//      40]},
//      {"type": "Button", "transition": "ColorTint"}],
//    "children": [{"name": "Label", "components": [
//      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//      {"type": "UiText", "text": "领取", "fontSize": 56, "alignment": "MiddleCenter", "color":
//      "#FFFFFF"}]}]}
// (In a component entry "type" names the component, so UiImage's own type is written "imageType".)
namespace engine {

class ComponentRegistry;

// Registers "Canvas", "RectTransform", "CanvasGroup", "RectMask2D", "UiImage", "UiText", "Button",
// "Slider" and "ContentSizeFitter" with their template field readers.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
