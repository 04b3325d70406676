#pragma once
// The modal mask behind the open pop-up panel: a full-screen image below the main canvas
// ("_UIMaskPanel") that is moved right behind each pop-up as it opens, tinted by the pop-up's mask
// look, and hidden when a pop-up closes.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/ui/SingletonClass.h"
#include "game/settings/UIPrefabSetting.h"

namespace engine {
class World;
}

namespace pellorin {

class UIMaskMgr : public SingletonClass<UIMaskMgr> {
  public:
    static constexpr const char* kCanvasTag = "MainCanvas";
    static constexpr const char* kMaskName = "_UIMaskPanel";
    // Mask colours of the shown looks.
    static constexpr const char* kLucencyColor = "#00000000";
    static constexpr const char* kMiddleLucencyColor = "#00000080";
    static constexpr const char* kLowLucencyColor = "#000000C8";

    // Puts the mask right behind `goDisplayUIForms` (a pop-up's root), shown or hidden by the look.
    void SetMaskWindow(engine::SceneObject* goDisplayUIForms, UIFormLucenyType lucenyType);
    // Hides the mask.
    void CancelMaskWindow();

    // The canvas object and the mask object (nullptr until found). They are looked up again whenever
    // the ones held are gone, so a new scene gets its own.
    engine::SceneObject* Canvas() const { return _UICanvas.Get(); }
    engine::SceneObject* MaskPanel() const { return _GoMaskPanel.Get(); }
    // Looks the canvas and mask up in `world` if the held ones are gone; false when there is none.
    bool Bind(engine::World& world);

    engine::Ref<engine::SceneObject> _UICanvas;
    engine::Ref<engine::SceneObject> _GoMaskPanel;

  private:
    friend class SingletonClass<UIMaskMgr>;
    UIMaskMgr() = default;
    void SetMaskColor(const std::string& html);
};

}  // namespace pellorin
