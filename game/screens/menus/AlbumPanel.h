#pragma once
// The album: one row per animal kind (its three growth stages) and a row of the props, each entry
// with its picture and how many were delivered (animals into the truck, props set off); what was never
// met in a level stays a dark shape. Tapping an entry shows its picture, name and line below the rows.
// A row whose every entry was met pays its gold once, with the tap of its button. Opening the album
// marks everything in it as seen: the main screen's badge goes.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Translation.h"
#include "game/economy/AlbumRules.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class AlbumPanel;

class AlbumCell : public engine::Component {
  public:
    // An entry never met: its picture as a dark shape.
    static constexpr engine::Color kUnmetTint{0.14f, 0.12f, 0.18f, 0.9f};

    engine::Ref<engine::UiImage> ImgEntry;
    engine::Ref<engine::UiText> TxtCount;
    engine::Ref<engine::SceneObject> ImgNew;
    engine::Ref<engine::SceneObject> Selected;
    AlbumEntry entry;
    bool met = false;

    void Awake() override;
    void SetEntry(const AlbumEntry& e, bool isMet, bool isNew, int32_t delivered);
    void SetSelected(bool on);
    void OnClick();
};

class AlbumRowItem : public engine::Component {
  public:
    static constexpr const char* kClaimFormat = N_("领取 {0}");
    static constexpr const char* kPaid = N_("已领取");

    engine::Ref<engine::UiText> TxtName;
    engine::Ref<engine::SceneObject> Cells;
    engine::Ref<engine::Button> BtnReward;
    engine::Ref<engine::UiText> TxtReward;
    engine::Ref<engine::UiText> TxtState;
    std::vector<engine::Ref<AlbumCell>> cells;
    AlbumRow row;

    void Awake() override;
    void OnClaim();
};

class AlbumPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "AlbumPanel";
    static constexpr const char* kUnknownName = N_("？？？");
    static constexpr const char* kUnknownLine = N_("还没在关卡里遇见过。");
    static constexpr const char* kAnimalCountFormat = N_("已送上卡车 {0} 只");
    static constexpr const char* kPropCountFormat = N_("已触发 {0} 次");
    static constexpr const char* kStageNameFormat = N_("{0}·{1}");

    // Template values: the row and cell templates, and the cells' step along a row.
    std::string RowPrefab = "templates/ui/AlbumRow.json";
    std::string CellPrefab = "templates/ui/AlbumCell.json";
    float cellStartX = -215.0f;
    float cellStep = 132.0f;

    engine::Ref<engine::SceneObject> Rows;
    engine::Ref<engine::UiImage> ImgDetail;
    engine::Ref<engine::UiText> TxtDetailName;
    engine::Ref<engine::UiText> TxtDetailLine;
    engine::Ref<engine::UiText> TxtDetailCount;
    std::vector<engine::Ref<AlbumRowItem>> rows;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;
    void BtnCloseOnClick();
    // Shows the entry below the rows.
    void Select(const std::string& entryKey);
    const std::string& SelectedEntry() const { return selected_; }
    // Pays the row's reward (when ready) and redraws; false when there was nothing to pay.
    bool ClaimReward(const std::string& rowKey);

    // An entry's name ("小鸡·幼年期", "蜗牛") and line, in the shown language.
    static std::string EntryName(const AlbumEntry& entry, const std::string& rowName);
    static std::string EntryLine(const AlbumEntry& entry);

  private:
    void BuildRows();
    const AlbumEntry* FindEntry(const std::string& key, std::string* rowName = nullptr) const;

    bool built_ = false;
    std::string selected_;
    // The entries new when the album was opened: they keep their mark while it is open.
    std::set<std::string> newAtOpen_;
};

}  // namespace pellorin
