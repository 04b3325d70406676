#pragma once
// The base of every panel (screens, the HUD, dialogs, the transition curtain). The UI manager creates
// a panel once from its template and then opens and closes it; the panel looks up its child objects
// and binds its buttons once, in InitPanel, and refreshes its content on every Open.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/data/ScriptUtils.h"
#include "game/settings/UIPrefabSetting.h"

namespace engine {
class Button;
}

namespace pellorin {

// What UIManager hands a panel through SetUpData: texts as std::string, actions as PanelAction.
using PanelData = std::vector<std::any>;
using PanelAction = std::function<void()>;

// Element `index` of panel data as a T; empty (as if null) when missing or of another type. Texts are
// also accepted as C strings.
template <class T>
T PanelDataAt(const PanelData& data, size_t index) {
    if (index >= data.size()) return T{};
    if (const T* v = std::any_cast<T>(&data[index])) return *v;
    if constexpr (std::is_same_v<T, std::string>) {
        if (const char* const* c = std::any_cast<const char*>(&data[index])) return *c ? std::string(*c) : "";
    }
    return T{};
}

class BasePanel : public engine::Component {
  public:
    // Copied from the panel's settings entry every time the manager hands the panel out.
    UIFormType formType = UIFormType::Normal;
    UIFormLucenyType lucenyType = UIFormLucenyType::Lucency;
    UIFormsShowMode showMode = UIFormsShowMode::Normal;

    // The creation handler: runs once, when the panel first exists on an active object.
    void Awake() final { InitPanel(); }

    // Looks up child objects and binds buttons (once per run).
    virtual void InitPanel() {}
    // Activates the panel and refreshes it.
    virtual void Open();
    // The manager's notice that a stacked panel was pushed over this one.
    virtual void Freeze() {}
    // Deactivates the panel; a pop-up takes its mask away.
    virtual void Close();
    // Shows the current data (called by Open, and by screens after data changes).
    virtual void RefreshPanel() {}
    // Data handed over by the dialog openers.
    virtual void SetUpData(const PanelData& /*panelData*/) {}

    void SetupType(const UIPrefabModel& model);
    // The Button on the descendant called `name` with `action` added to its click listeners; nullptr
    // (and a warning in the engine log) when there is no such button.
    engine::Button* AddButtonEvent(const std::string& name, std::function<void()> action);
    // The T on the descendant called `name` (a direct child first, then depth first), or nullptr.
    template <class T>
    T* GetChildComponentByName(const std::string& name) const {
        return ScriptUtils::GetChildComponetScript<T>(&Owner(), name);
    }
    // The panel's name in the UI settings (its class name).
    std::string PanelName() const { return TypeName(); }
};

}  // namespace pellorin
