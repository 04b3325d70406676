/*
 * Turns the JSON of the UI settings asset into panel models and checks that the list covers the
 * panels the game itself depends on. ReadUIPrefabSetting reads each entry through
 * ReadUIPrefabModel, whose enum fields are matched against the name tables, and then examines the
 * finished list. Problems are reported through the reader's Fail under the field they concern.
 */
#include "game/settings/UIPrefabSetting.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pellorin {

// Names stand in the order of the enumerator values (PopUp is at index 2 and has value 2); a new
// enumerator needs its name at the same position.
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
    // The name is the key PrefabManager files the template under.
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
    // Tested before the required panels, so an empty list is reported as such first.
    if (s.models.empty()) r.Fail("models", "expected at least one panel");
    // The screens the game opens by itself, with nobody to ask whether they exist.
    static const std::pair<const char*, const char*> kOpenedByTheGame[] = {
        {"MainPanel", "the screen the game starts on"},
        {"StoryPanel", "the story of a new player's first start"},
        {"NewTutorialPanel", "the lessons"},
        {"FarmPanel", "the farm, which the main screen and the first farm lesson open"},
        {"OfflinePanel", "the offline income shown on coming back"},
    };
    for (const auto& [name, why] : kOpenedByTheGame) {
        // The match is exact and case-sensitive. Duplicates pass here; PrefabManager::LoadConfig
        // throws on them.
        const bool listed = std::any_of(s.models.begin(), s.models.end(),
                                        [name = std::string(name)](const UIPrefabModel& m) { return m.prefabName == name; });
        if (!listed) r.Fail("models", std::string("expected the panel \"") + name + "\", " + why);
    }
    return s;
}

}  // namespace pellorin
