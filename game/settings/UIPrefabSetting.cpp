#include "game/settings/UIPrefabSetting.h"

#include <algorithm>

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
    // The game starts on its main screen.
    const bool main = std::any_of(s.models.begin(), s.models.end(),
                                  [](const UIPrefabModel& m) { return m.prefabName == "MainPanel"; });
    if (s.models.empty()) r.Fail("models", "expected at least one panel");
    if (!main) r.Fail("models", "expected the panel \"MainPanel\", the screen the game starts on");
    return s;
}

}  // namespace pellorin
