#pragma once
// The owner of every panel. A panel is created from the template its UI settings entry names the first
// time it is opened, kept for the rest of the run under one of the main canvas's layer nodes, and
// shown or hidden by its entry's show mode:
//   Normal         opens on its own (the shown set holds it once);
//   ReverseChange  stacks over the previous stacked panel; closing pops the top and reopens the one
//                  below;
//   HideOther      closes every other panel (they stay in the shown set) and opens alone.
// Screens open and close panels by name or by class: UIManager::Instance(world)->OpenPanel<MainPanel>().
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/PrefabManager.h"
#include "game/data/Debugger.h"
#include "game/ui/BasePanel.h"
#include "game/ui/MonoSingleton.h"
#include "game/ui/TypeName.h"
#include "game/settings/UIPrefabSetting.h"

namespace engine {
class Canvas;
}

namespace pellorin {

class UIManager : public MonoSingleton<UIManager> {
  public:
    static constexpr const char* kCanvasTag = "MainCanvas";
    static constexpr const char* kNormalLayer = "_normal";
    static constexpr const char* kFixedLayer = "_fixed";
    static constexpr const char* kPopUpLayer = "_popup";

    // Loads (first time) or fetches the panel and shows it by its show mode. A name the UI settings do
    // not list throws PrefabNotFoundError ("prefab {name} is not exit!") and changes nothing.
    BasePanel* OpenPanel(const std::string& name);
    template <class T>
    T* OpenPanel() {
        return dynamic_cast<T*>(OpenPanel(ClassNameOf<T>()));
    }
    // Closes a member of the shown set by its show mode; nothing for a name outside the set.
    void ClosePanel(const std::string& name);
    template <class T>
    void ClosePanel() {
        const std::string name = ClassNameOf<T>();
        if (IsShown(name)) ClosePanel(name);
    }
    // The member of the shown set under T's name (also when a HideOther panel has hidden it), or
    // nullptr with the warning "panel isn`t show".
    template <class T>
    T* GetShownPanel() {
        BasePanel* p = ShownPanel(ClassNameOf<T>());
        if (!p) {
            Debugger::LogWarning("panel isn`t show");
            return nullptr;
        }
        return dynamic_cast<T*>(p);
    }
    // Brings a member of the shown set (its layer, then the panel) to the front.
    template <class T>
    void PanelInfront() {
        BasePanel* p = ShownPanel(ClassNameOf<T>());
        if (!p) {
            Debugger::LogWarning("panel isn`t show");
            return;
        }
        BringToFront(*p);
    }
    // The message dialogs (their data: the text and the buttons' actions).
    void ShowDialog_2Btn(const std::string& content, PanelAction actionOK, PanelAction actionCancel);
    void ShowDialog_0Btn(const std::string& content, PanelAction actionBG);

    // ---- what the shown set and the stack hold (scripts and tests) ----
    bool IsShown(const std::string& name) const { return ShownPanel(name) != nullptr; }
    BasePanel* ShownPanel(const std::string& name) const;
    // Names of the shown set in the order they were added.
    std::vector<std::string> ShownNames() const;
    // The stacked panels, bottom first.
    std::vector<BasePanel*> StackedPanels() const;
    // The layer node of a form type (nullptr for an unknown type or a canvas without it).
    engine::SceneObject* LayerOf(UIFormType formType) const;

    // ---- the steps of opening and closing ----
    void OnLoadedPanel(BasePanel* component, const PrefabModel& model);
    void LoadUIToCurrentCache(const std::string& uiFormName, BasePanel* panel);
    void PushUIFormToStack(const std::string& uiFormName, BasePanel* panel);
    void EnterUIFormsAndHideOther(const std::string& strUIName, BasePanel* panel);
    void ExitUIForms(const std::string& strUIFormName, BasePanel* panel);
    void PopUIFroms(const std::string& strUIFormName);
    void ExitUIFormsAndDisplayOther(const std::string& strUIName, BasePanel* panel);

    void Init() override;

    std::unique_ptr<PrefabManager<BasePanel>> prefabMgr;
    // The shown set: name to panel, in insertion order.
    std::vector<std::pair<std::string, engine::Ref<BasePanel>>> _DicCurrentShowUIForms;
    // Panels opened with ReverseChange; the back is the top.
    std::vector<engine::Ref<BasePanel>> _StaCurrentUIForms;
    engine::Ref<engine::SceneObject> _NormalTran;
    engine::Ref<engine::SceneObject> _FixedTran;
    engine::Ref<engine::SceneObject> _PopUpTran;
    engine::Ref<engine::Canvas> UICanvas;

  private:
    // The settings entry of a panel (its form type, show mode and mask look).
    const UIPrefabModel* ModelOf(const std::string& name) const;
    void AddToShown(const std::string& name, BasePanel* panel);
    void RemoveFromShown(const std::string& name);
    static void BringToFront(BasePanel& panel);

    std::vector<UIPrefabModel> models_;
};

}  // namespace pellorin
