#pragma once
// The UI settings asset: one model per panel, naming its template and how the UI manager shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/settings/SettingsCommon.h"

namespace pellorin {

enum class UIFormType : int32_t { Normal = 0, Fixed = 1, PopUp = 2 };
enum class UIFormsShowMode : int32_t { Normal = 0, ReverseChange = 1, HideOther = 2 };
enum class UIFormLucenyType : int32_t { Lucency = 0, MiddleLucency = 1, LowLucency = 2, Pentrate = 3 };

const std::vector<std::string>& UIFormTypeNames();
const std::vector<std::string>& UIFormsShowModeNames();
const std::vector<std::string>& UIFormLucenyTypeNames();

struct PrefabModel {
    std::string prefabName;  // the key a template is requested by (the panel's class name)
    std::string prefabPath;  // the template file, relative to the asset root
};

struct UIPrefabModel : PrefabModel {
    UIFormType formType = UIFormType::Normal;
    UIFormsShowMode showMode = UIFormsShowMode::Normal;
    UIFormLucenyType lucenyType = UIFormLucenyType::Lucency;
};

struct UIPrefabSetting {
    std::vector<UIPrefabModel> models;
};

UIPrefabModel ReadUIPrefabModel(const engine::JsonReader& r, const engine::AssetRoot& assets);
UIPrefabSetting ReadUIPrefabSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
