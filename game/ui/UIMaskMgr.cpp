/*
 * Places the mask behind a pop-up, and takes it away again, by reordering siblings in the scene
 * tree. SetMaskWindow has Bind find the canvas and mask, tints the mask through SetMaskColor, then
 * moves mask and pop-up to the end of the pop-up's parent. CancelMaskWindow works only with what
 * Bind already holds: it sends the canvas back to first place and hides the mask.
 */
#include "game/ui/UIMaskMgr.h"

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/data/ScriptUtils.h"
#include "game/data/Debugger.h"

namespace pellorin {

// Both references must be live to be reused; if either is gone, both are looked up again. A failed
// call logs one error.
bool UIMaskMgr::Bind(engine::World& world) {
    if (_UICanvas && _GoMaskPanel) return true;
    _UICanvas = world.FindWithTag(kCanvasTag);
    _GoMaskPanel = _UICanvas ? ScriptUtils::FindTheChildNode(_UICanvas.Get(), kMaskName) : nullptr;
    if (!_UICanvas)
        Debugger::LogError(std::string("UIMaskMgr: no scene object tagged \"") + kCanvasTag + "\"");
    else if (!_GoMaskPanel)
        Debugger::LogError(std::string("UIMaskMgr: the main canvas has no \"") + kMaskName + "\" below it");
    return _UICanvas && _GoMaskPanel;
}

void UIMaskMgr::SetMaskColor(const std::string& html) {
    // Needs a bound mask, so SetMaskWindow calls this only after Bind has succeeded.
    auto* image = _GoMaskPanel->GetComponent<engine::UiImage>();
    if (!image) return;
    // Starts fully transparent and stays so if the text does not parse.
    engine::Color color{0, 0, 0, 0};
    if (auto parsed = engine::Color::Parse(html)) color = *parsed;
    image->SetColor(color);
}

void UIMaskMgr::SetMaskWindow(engine::SceneObject* goDisplayUIForms, UIFormLucenyType lucenyType) {
    if (!goDisplayUIForms || !Bind(goDisplayUIForms->GetWorld())) return;
    engine::SceneObject* mask = _GoMaskPanel.Get();
    _UICanvas->SetAsLastSibling();
    switch (lucenyType) {
        case UIFormLucenyType::Lucency:
            mask->SetActive(true);
            SetMaskColor(kLucencyColor);
            break;
        case UIFormLucenyType::MiddleLucency:
            mask->SetActive(true);
            SetMaskColor(kMiddleLucencyColor);
            break;
        case UIFormLucenyType::LowLucency:
            mask->SetActive(true);
            SetMaskColor(kLowLucencyColor);
            break;
        case UIFormLucenyType::Pentrate:
            if (mask->ActiveSelf()) mask->SetActive(false);
            break;
        default:
            break;
    }
    // Directly behind the pop-up, whatever the look.
    mask->SetParent(goDisplayUIForms->Parent(), false);
    // Siblings A, mask, pop-up become A, pop-up, mask here and A, mask, pop-up after the next
    // line.
    mask->SetAsLastSibling();
    goDisplayUIForms->SetAsLastSibling();
}

void UIMaskMgr::CancelMaskWindow() {
    if (!_UICanvas || !_GoMaskPanel) return;  // never shown in this scene
    _UICanvas->SetAsFirstSibling();
    if (_GoMaskPanel->ActiveSelf()) _GoMaskPanel->SetActive(false);
}

}  // namespace pellorin
