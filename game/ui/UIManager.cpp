/*
 * Opens, stacks and hides UI panels by name. OpenPanel gets the panel from the template manager,
 * whose load hook applies the settings entry and picks the layer node; it then sets the mask for a
 * pop-up, raises the panel and dispatches on its show mode, and ClosePanel dispatches the same
 * way. The shown set and the stack carry the state, and ReverseChange panels go into both. Their
 * references can go empty when an object is destroyed, so readers test them. Init has to run
 * before OpenPanel, because it creates the template manager and loads the settings.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "game/services/SettingManager.h"
#include "game/ui/UIMaskMgr.h"

namespace pellorin {

namespace {
// The UI settings of the running game: the world's settings manager's.
const UIPrefabSetting& CurrentUISetting(engine::World& world) {
    if (auto* mgr = SettingManager::Of(world)) return mgr->GetUIPrefabSetting();
    // Settings are required, where a missing canvas is only logged: without their entries there is
    // no panel name to open.
    throw std::logic_error("UIManager: no settings manager in the scene to take the UI settings from");
}
}  // namespace

void UIManager::Init() {
    prefabMgr = std::make_unique<PrefabManager<BasePanel>>(GetWorld());
    _DicCurrentShowUIForms.clear();
    _StaCurrentUIForms.clear();
    prefabMgr->SetOnLoadedPrefab([this](BasePanel* c, const PrefabModel& m) { OnLoadedPanel(c, m); });

    const UIPrefabSetting& setting = CurrentUISetting(GetWorld());
    prefabMgr->LoadConfig(setting);
    // A full copy of the entries, which ModelOf searches when a panel is loaded.
    models_ = setting.models;

    engine::SceneObject* canvasObj = GetWorld().FindWithTag(kCanvasTag);
    if (!canvasObj) {
        Debugger::LogError(std::string("UIManager: no scene object tagged \"") + kCanvasTag +
                          "\"; panels stay where their templates put them");
        return;
    }
    UICanvas = canvasObj->GetComponent<engine::Canvas>();
    if (!UICanvas)
        Debugger::LogError(std::string("UIManager: the \"") + kCanvasTag + "\" object has no Canvas");
    _NormalTran = canvasObj->Find(kNormalLayer);
    _FixedTran = canvasObj->Find(kFixedLayer);
    _PopUpTran = canvasObj->Find(kPopUpLayer);
    // A missing layer is only logged: LayerOf then yields nullptr and OnLoadedPanel leaves that
    // form type's panels under their current parent.
    for (const char* layer : {kNormalLayer, kFixedLayer, kPopUpLayer})
        if (!canvasObj->Find(layer))
            Debugger::LogError(std::string("UIManager: the main canvas has no child \"") + layer + "\"");
    UIMaskMgr::instance(GetWorld())->Bind(GetWorld());
}

const UIPrefabModel* UIManager::ModelOf(const std::string& name) const {
    // The first entry wins if a name is listed twice. The pointer goes into models_, so it must
    // not be kept across another Init.
    for (const UIPrefabModel& m : models_)
        if (m.prefabName == name) return &m;
    return nullptr;
}

engine::SceneObject* UIManager::LayerOf(UIFormType formType) const {
    switch (formType) {
        case UIFormType::Normal:
            return _NormalTran.Get();
        case UIFormType::Fixed:
            return _FixedTran.Get();
        case UIFormType::PopUp:
            return _PopUpTran.Get();
    }
    return nullptr;
}

void UIManager::OnLoadedPanel(BasePanel* component, const PrefabModel& model) {
    if (!component) return;
    // The template manager keeps only name and path; the rest of the entry is ours.
    if (const UIPrefabModel* full = ModelOf(model.prefabName)) component->SetupType(*full);
    // Has to follow SetupType, because formType selects the layer.
    if (engine::SceneObject* layer = LayerOf(component->formType)) component->Owner().SetParent(layer, false);
}

void UIManager::BringToFront(BasePanel& panel) {
    // The whole layer moves, not just the panel: raising a panel in "_normal" also puts that layer
    // after "_popup" among the canvas's children.
    if (engine::SceneObject* parent = panel.Owner().Parent()) parent->SetAsLastSibling();
    panel.Owner().SetAsLastSibling();
}

BasePanel* UIManager::OpenPanel(const std::string& name) {
    BasePanel* panel = prefabMgr->LoadPrefab(name);
    if (!panel) return nullptr;  // the template manager said why
    if (panel->formType == UIFormType::PopUp)
        UIMaskMgr::instance(GetWorld())->SetMaskWindow(&panel->Owner(), panel->lucenyType);
    // Done after the mask call, so the panel ends as the last child of its layer whatever order
    // that call left.
    BringToFront(*panel);
    switch (panel->showMode) {
        case UIFormsShowMode::HideOther:
            EnterUIFormsAndHideOther(name, panel);
            break;
        case UIFormsShowMode::ReverseChange:
            PushUIFormToStack(name, panel);
            break;
        case UIFormsShowMode::Normal:
            LoadUIToCurrentCache(name, panel);
            break;
    }
    return panel;
}

void UIManager::ClosePanel(const std::string& name) {
    BasePanel* panel = ShownPanel(name);
    if (!panel) return;
    // Read before the switch, so the mask step below need not touch the panel after its Close has
    // run.
    const UIFormType formType = panel->formType;
    switch (panel->showMode) {
        case UIFormsShowMode::HideOther:
            ExitUIFormsAndDisplayOther(name, panel);
            break;
        case UIFormsShowMode::ReverseChange:
            PopUIFroms(name);
            break;
        case UIFormsShowMode::Normal:
            ExitUIForms(name, panel);
            break;
    }
    if (formType == UIFormType::PopUp) UIMaskMgr::instance(GetWorld())->CancelMaskWindow();
}

void UIManager::ShowDialog_2Btn(const std::string& content, PanelAction actionOK, PanelAction actionCancel) {
    BasePanel* panel = OpenPanel("ShowDialogPanel_2Btn");
    // The data goes in after OpenPanel, so the dialog's Open cannot count on it; a reused dialog
    // still holds its earlier text at that point.
    if (panel) panel->SetUpData(PanelData{content, std::move(actionOK), std::move(actionCancel)});
}

void UIManager::ShowDialog_0Btn(const std::string& content, PanelAction actionBG) {
    BasePanel* panel = OpenPanel("ShowDialogPanel_0Btn");
    if (panel) panel->SetUpData(PanelData{content, std::move(actionBG)});
}

// ---- the shown set ----

BasePanel* UIManager::ShownPanel(const std::string& name) const {
    // A destroyed panel gives nullptr just like an unknown name, so IsShown is false for both even
    // while the entry is still listed.
    for (const auto& [n, p] : _DicCurrentShowUIForms)
        if (n == name) return p.Get();
    return nullptr;
}

std::vector<std::string> UIManager::ShownNames() const {
    std::vector<std::string> names;
    for (const auto& [n, p] : _DicCurrentShowUIForms)
        if (p) names.push_back(n);
    return names;
}

std::vector<BasePanel*> UIManager::StackedPanels() const {
    std::vector<BasePanel*> out;
    for (const auto& p : _StaCurrentUIForms)
        if (p) out.push_back(p.Get());
    return out;
}

void UIManager::AddToShown(const std::string& name, BasePanel* panel) {
    // A member whose object was destroyed behind the manager's back is replaced.
    for (auto& [n, p] : _DicCurrentShowUIForms)
        if (n == name) {
            if (!p) p = panel;
            // A live panel already listed keeps its place, so reopening adds no second entry and
            // leaves the order of ShownNames unchanged.
            return;
        }
    _DicCurrentShowUIForms.emplace_back(name, panel);
}

void UIManager::RemoveFromShown(const std::string& name) {
    std::erase_if(_DicCurrentShowUIForms, [&](const auto& e) { return e.first == name; });
}

// ---- the three ways in ----

void UIManager::LoadUIToCurrentCache(const std::string& uiFormName, BasePanel* panel) {
    // Listed before Open, so code run by Open can already find the panel by name. Open runs again
    // when the panel was listed before.
    AddToShown(uiFormName, panel);
    panel->Open();
}

void UIManager::PushUIFormToStack(const std::string& uiFormName, BasePanel* panel) {
    // Only the top is frozen. It stays in the shown set and on the stack, ready for PopUIFroms to
    // reopen it.
    if (!_StaCurrentUIForms.empty())
        if (BasePanel* top = _StaCurrentUIForms.back().Get()) top->Freeze();
    _StaCurrentUIForms.emplace_back(panel);
    AddToShown(uiFormName, panel);
    panel->Open();
}

void UIManager::EnterUIFormsAndHideOther(const std::string& strUIName, BasePanel* panel) {
    // OpenPanel has already raised the panel by now; one that is in the set gets no second Open,
    // and the others are not closed.
    if (IsShown(strUIName)) return;
    // Over copies: a panel's Close may open or close others.
    auto shown = _DicCurrentShowUIForms;
    for (auto& [n, p] : shown)
        if (BasePanel* other = p.Get()) other->Close();
    // Stacked panels are usually in the shown set too, so Close can reach the same panel twice in
    // this method; a Close override has to bear that.
    auto stack = _StaCurrentUIForms;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)  // top first, as a stack lists itself
        if (BasePanel* other = it->Get()) other->Close();
    AddToShown(strUIName, panel);
    panel->Open();
}

// ---- the three ways out ----

void UIManager::ExitUIForms(const std::string& strUIFormName, BasePanel* panel) {
    if (!IsShown(strUIFormName)) return;
    // Close comes before the removal, so a Close override still finds its panel in the shown set;
    // PopUIFroms does it the other way round.
    panel->Close();
    RemoveFromShown(strUIFormName);
}

void UIManager::PopUIFroms(const std::string& strUIFormName) {
    if (IsShown(strUIFormName)) RemoveFromShown(strUIFormName);
    // Panels destroyed behind the manager's back are not on the stack any more.
    std::erase_if(_StaCurrentUIForms, [](const engine::Ref<BasePanel>& p) { return !p; });
    // With A and then B stacked, closing B takes B out of the shown set, pops and closes it, then
    // opens A again, which had stayed in the set.
    if (_StaCurrentUIForms.size() >= 2) {
        // A copy of the reference, because pop_back destroys the element. Popping before Close
        // means code run by Close sees the stack without this panel.
        engine::Ref<BasePanel> top = _StaCurrentUIForms.back();
        _StaCurrentUIForms.pop_back();
        top->Close();
        // Tested again although one panel should remain, since the Close above may have changed
        // the stack.
        if (!_StaCurrentUIForms.empty())
            if (BasePanel* below = _StaCurrentUIForms.back().Get()) below->Open();
    } else if (_StaCurrentUIForms.size() == 1) {
        // The last stacked panel: it is closed and there is nothing below to reopen.
        engine::Ref<BasePanel> top = _StaCurrentUIForms.back();
        _StaCurrentUIForms.pop_back();
        top->Close();
    }
}

void UIManager::ExitUIFormsAndDisplayOther(const std::string& strUIName, BasePanel* panel) {
    if (!IsShown(strUIName)) return;
    panel->Close();
    RemoveFromShown(strUIName);
    auto shown = _DicCurrentShowUIForms;
    for (auto& [n, p] : shown)
        if (BasePanel* other = p.Get()) other->Close();
}

}  // namespace pellorin
