#include "game/settings/UIPrefabSetting.h"

namespace pellorin {

const std::vector<std::string>& UIFormTypeNames() {
    static const std::vector<std::string> names = {"Normal", "Fixed", "PopUp"};
    return names;
}
const std::vector<std::string>& UIFormsShowModeNames() {
    static const std::vector<std::string> names = {"Normal", "ReverseChange", "HideOther"};
    return names;
}
const std::vector<std::string>& UIFormLucenyTypeNames() {
    static const std::vector<std::string> names = {"Lucency", "MiddleLucency", "LowLucency", "Pentrate"};
    return names;
}

UIPrefabModel ReadUIPrefabModel(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    UIPrefabModel m;
    m.prefabName = r.String("prefabName");
    if (m.prefabName.empty()) r.Fail("prefabName", "expected a panel name, found \"\"");
    m.prefabPath = ReadTemplateRef(r, "prefabPath", assets);
    m.formType = ReadEnumAs<UIFormType>(r, "formType", UIFormTypeNames());
    m.showMode = ReadEnumAs<UIFormsShowMode>(r, "showMode", UIFormsShowModeNames());
    m.lucenyType = ReadEnumAs<UIFormLucenyType>(r, "lucenyType", UIFormLucenyTypeNames());
    return m;
}

UIPrefabSetting ReadUIPrefabSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    UIPrefabSetting s;
    s.models = ReadObjectList<UIPrefabModel>(
        r, "models", [&](const engine::JsonReader& e) { return ReadUIPrefabModel(e, ctx.Assets()); });
    return s;
}

}  // namespace pellorin
