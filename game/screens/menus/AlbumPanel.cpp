/*
 * Draws the album and answers its taps. The rows and cells are built once, on the first refresh;
 * later refreshes rewrite the same components from the album data of the game services. Cells and
 * rows keep no pointer to the panel: a tap asks the UI manager for the shown album and passes it a
 * key, and the panel finds the entry or row by that key. The selection is kept as a key too, so it
 * survives a redraw and a reopening.
 */
#include "game/screens/menus/AlbumPanel.h"

#include <array>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/AlbumData.h"
#include "game/data/Debugger.h"
#include "game/data/ProjectHelper.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/GoldPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {

// The album's lines, per farm animal (in the store's order) and stage.
constexpr std::array<std::array<const char*, 3>, 6> kAnimalLines = {{
    {N_("刚从蛋壳里钻出来，走路还摇摇晃晃。"), N_("每天第一个起床，咯咯叫醒全农场。"),
     N_("头戴金冠的鸡大王，下的蛋都闪闪发亮。")},
    {N_("毛茸茸的小鸭子，最爱跟在别人身后。"), N_("一见到池塘就扑通跳进去。"),
     N_("佩着花章的冠军鸭，游泳比赛从没输过。")},
    {N_("小兔子的耳朵比身子还长。"), N_("一蹦三尺高，胡萝卜藏不住。"), N_("得过奖的大白兔，跳得比卡车还高。")},
    {N_("软软的小羊羔，像一团刚摘的棉花。"), N_("羊毛厚得能织三条毯子。"), N_("挂着金铃铛的头羊，走到哪儿都叮当响。")},
    {N_("小猪崽最爱在泥坑里打滚。"), N_("吃饱了就睡，睡醒了就吃。"), N_("戴王冠的猪大王，体重全农场第一。")},
    {N_("小牛犊刚学会哞哞叫。"), N_("一身黑白花纹，产的牛奶又香又浓。"), N_("挂金铃的奶牛冠军，力气大得能推卡车。")},
}};

// Both strings are translation keys marked with N_; they are translated with engine::Tr when
// shown, so a change of language needs no change here.
struct PropText {
    const char* name;
    const char* line;
};
// Indexed by the number of an entry's prop, so the order here must follow that numbering.
// EntryName and EntryLine compare the index with the size before they read.
constexpr std::array<PropText, kAlbumPropCount> kPropTexts = {{
    {N_("蜗牛"), N_("碰到它，时间就慢下来，好好瞄准。")},
    {N_("救生圈"), N_("唤来一波救援动物：不计分，跑掉照样扣血。")},
    {N_("炸弹"), N_("千万别碰！它会把周围的动物都炸飞。")},
    {N_("双倍金币"), N_("碰到后的一段时间里，得分翻倍。")},
}};

}  // namespace

// ---------------------------------------------------------------- cell

void AlbumCell::Awake() {
    ImgEntry = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgEntry");
    TxtCount = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtCount");
    ImgNew = ScriptUtils::FindTheChildNode(&Owner(), "ImgNew");
    Selected = ScriptUtils::FindTheChildNode(&Owner(), "Selected");
    // The button is on the cell's own object, so no child is looked up for it. The handler is
    // added in Awake and not in SetEntry, which runs at each refresh and would pile up handlers.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(engine::Event<>::Handler([this] { OnClick(); }));
}

// Safe to call again and again: everything shown is set anew from the arguments. An entry
// delivered 12 times shows "×12" once met; an unmet one shows "?" whatever its count, and it gets
// no new mark even if it is flagged as new.
void AlbumCell::SetEntry(const AlbumEntry& e, bool isMet, bool isNew, int32_t delivered) {
    entry = e;
    met = isMet;
    screens::SetPicture(ImgEntry.Get(), e.sprite);
    if (ImgEntry) ImgEntry->SetColor(met ? engine::Color::White() : kUnmetTint);
    if (TxtCount) TxtCount->SetText(met ? "×" + std::to_string(delivered) : "?");
    if (ImgNew) ImgNew->SetActive(met && isNew);
}

void AlbumCell::SetSelected(bool on) {
    if (Selected) Selected->SetActive(on);
}

// Hands over the key of the entry last set by SetEntry. If no album is shown under the panel's
// name, the tap makes its sound and nothing else happens.
void AlbumCell::OnClick() {
    screens::PlayClick(GetWorld());
    if (BasePanel* shown = screens::Ui(GetWorld()).ShownPanel(AlbumPanel::panelName))
        if (auto* album = dynamic_cast<AlbumPanel*>(shown)) album->Select(entry.key);
}

// ---------------------------------------------------------------- row

void AlbumRowItem::Awake() {
    TxtName = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtName");
    Cells = ScriptUtils::FindTheChildNode(&Owner(), "Cells");
    BtnReward = ScriptUtils::GetChildComponetScript<engine::Button>(&Owner(), "BtnReward");
    TxtReward = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtReward");
    TxtState = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtState");
    if (BtnReward) BtnReward->onClick.Add(engine::Event<>::Handler([this] { OnClaim(); }));
}

// Plays no click of its own: ClaimReward plays the purchase sound, and only when the gold was
// really paid.
void AlbumRowItem::OnClaim() {
    if (BasePanel* shown = screens::Ui(GetWorld()).ShownPanel(AlbumPanel::panelName))
        if (auto* album = dynamic_cast<AlbumPanel*>(shown)) album->ClaimReward(row.key);
}

// ---------------------------------------------------------------- panel

void AlbumPanel::InitPanel() {
    AddButtonEvent("BtnBG", [this] { BtnCloseOnClick(); });
    AddButtonEvent("BtnClose", [this] { BtnCloseOnClick(); });
    Rows = ScriptUtils::FindTheChildNode(&Owner(), "Rows");
    ImgDetail = GetChildComponentByName<engine::UiImage>("ImgDetail");
    TxtDetailName = GetChildComponentByName<engine::UiText>("TxtDetailName");
    TxtDetailLine = GetChildComponentByName<engine::UiText>("TxtDetailLine");
    TxtDetailCount = GetChildComponentByName<engine::UiText>("TxtDetailCount");
}

void AlbumPanel::Open() {
    AlbumData& album = GameServices::Of(GetWorld(), "the album").Album();
    // The set is rebuilt at each opening and has to be filled before MarkAllSeen below.
    // RefreshPanel takes the cells' new marks from this set and not from the album, which is why
    // they outlast the marking.
    newAtOpen_.clear();
    for (const std::string& key : album.MetEntries())
        if (album.IsNew(key)) newAtOpen_.insert(key);
    if (GoldPanel* gold = screens::Ui(GetWorld()).OpenPanel<GoldPanel>()) gold->AdapTiveTop();
    BasePanel::Open();
    // Seen: the main screen's badge goes; the marks stay on the cells while the album is open.
    album.MarkAllSeen();
    // The newest thing met is the first one shown.
    if (!newAtOpen_.empty()) {
        // There is no break on purpose of the order: each new key is selected in turn and the last
        // one stays. With a, b and c met and b and c new, Select runs for b and then for c.
        for (const std::string& key : album.MetEntries())
            if (newAtOpen_.count(key)) Select(key);
    } else if (selected_.empty() && !rows.empty() && rows.front() && !rows.front()->row.entries.empty()) {
        // Nothing is new and nothing was chosen before, so the first cell of the first row is
        // taken. It may be unmet; the detail area then shows the unknown name and line.
        Select(rows.front()->row.entries.front().key);
    } else if (!selected_.empty()) {
        // The choice of an earlier opening is shown again, which also brings its count up to date.
        Select(selected_);
    }
}

void AlbumPanel::Close() {
    BasePanel::Close();
    // The gold display was opened by Open, so it has to go together with the album.
    screens::Ui(GetWorld()).ClosePanel<GoldPanel>();
}

void AlbumPanel::BuildRows() {
    if (built_) return;
    // Set before anything can fail, so that a missing node or template is logged once and not at
    // every refresh.
    built_ = true;
    if (!Rows) {
        Debugger::LogError("AlbumPanel: no \"Rows\" below the panel for the album's rows");
        return;
    }
    GameServices& gm = GameServices::Of(GetWorld(), "the album");
    for (const AlbumRow& r : AlbumRules::Rows(gm.GetGameSetting(), gm.GetGoldStoreSetting())) {
        AlbumRowItem* row = screens::AddTile<AlbumRowItem>(GetWorld(), RowPrefab, Rows.Get(), "AlbumPanel");
        if (!row) return;
        // Named after the record's row ("Row_animal-0", "Row_props"), so scripts and tests can find it.
        row->Owner().SetName("Row_" + r.key);
        // The row keeps its own copy of the record. Refreshing, searching and claiming all read
        // this copy, so the settings are not asked again after the build.
        row->row = r;
        if (row->TxtName) row->TxtName->SetText(r.name);
        // A row template without a "Cells" node gets its cells directly below the row.
        engine::SceneObject* group = row->Cells ? row->Cells.Get() : &row->Owner();
        for (size_t i = 0; i < r.entries.size(); ++i) {
            AlbumCell* cell = screens::AddTile<AlbumCell>(GetWorld(), CellPrefab, group, "AlbumPanel");
            if (!cell) return;
            cell->Owner().SetName("Cell_" + r.entries[i].key);
            // Cells are placed by index from the template values: with the defaults, the first
            // three lie at x = -215, -83 and 49.
            if (auto* rect = cell->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({cellStartX + cellStep * float(i), 0.0f});
            // Cells are added in the order of the entries. RefreshPanel pairs the two lists by
            // index, so neither may be reordered alone.
            row->cells.emplace_back(cell);
        }
        // A row joins the list only with all its cells in place; one cut short by the return above
        // is not seen by refresh, search or claim.
        rows.emplace_back(row);
    }
}

// The first call builds the rows, later ones only redraw them. It relies on newAtOpen_ and
// selected_, so both must be up to date before it runs.
void AlbumPanel::RefreshPanel() {
    BuildRows();
    GameServices& gm = GameServices::Of(GetWorld(), "the album");
    const AlbumData& album = gm.Album();
    for (auto& ref : rows) {
        AlbumRowItem* row = ref.Get();
        if (!row) continue;
        for (size_t i = 0; i < row->cells.size() && i < row->row.entries.size(); ++i)
            if (AlbumCell* cell = row->cells[i].Get()) {
                const AlbumEntry& e = row->row.entries[i];
                cell->SetEntry(e, album.IsMet(e.key), newAtOpen_.count(e.key) > 0, album.Delivered(e.key));
                cell->SetSelected(e.key == selected_);
            }
        // The claim button and the state text exclude each other: a row ready to pay shows the
        // button, any other row shows its state.
        const bool ready = AlbumRules::RewardReady(row->row, album);
        if (row->BtnReward) row->BtnReward->Owner().SetActive(ready);
        if (row->TxtReward)
            row->TxtReward->SetText(screens::FormatText(
                engine::Tr(AlbumRowItem::kClaimFormat), {ProjectHelper::ShowNumber(AlbumRules::kRowRewardGold, true)}));
        if (row->TxtState) {
            row->TxtState->Owner().SetActive(!ready);
            // Counted afresh from the album at each redraw. A row with two of its three entries
            // met reads "2/3"; once paid, the text gives way to the paid label.
            int32_t met = 0;
            for (const AlbumEntry& e : row->row.entries) met += album.IsMet(e.key) ? 1 : 0;
            row->TxtState->SetText(album.IsPaid(row->row.key)
                                       ? engine::Tr(AlbumRowItem::kPaid)
                                       : std::to_string(met) + "/" + std::to_string(row->row.entries.size()));
        }
    }
    // The detail area is not covered by the loop above, so it is redrawn by selecting the same key
    // again.
    if (!selected_.empty()) Select(selected_);
}

// Linear search over the rows' own copies. The pointer returned points into a row's entry list and
// holds only as long as that list is unchanged. rowName is written only when the key is found.
const AlbumEntry* AlbumPanel::FindEntry(const std::string& key, std::string* rowName) const {
    for (const auto& ref : rows)
        if (const AlbumRowItem* row = ref.Get())
            for (const AlbumEntry& e : row->row.entries)
                if (e.key == key) {
                    if (rowName) *rowName = row->row.name;
                    return &e;
                }
    return nullptr;
}

// An unknown key changes nothing: selected_ and the highlights are touched only after the entry is
// found. Exactly the cells with this key are lit and all others are cleared, so the previous cell
// needs no separate step.
void AlbumPanel::Select(const std::string& entryKey) {
    std::string rowName;
    const AlbumEntry* entry = FindEntry(entryKey, &rowName);
    if (!entry) return;
    selected_ = entryKey;
    for (auto& ref : rows)
        if (AlbumRowItem* row = ref.Get())
            for (auto& c : row->cells)
                if (AlbumCell* cell = c.Get()) cell->SetSelected(cell->entry.key == entryKey);
    const AlbumData& album = GameServices::Of(GetWorld(), "the album").Album();
    const bool met = album.IsMet(entryKey);
    screens::SetPicture(ImgDetail.Get(), entry->sprite);
    if (ImgDetail) ImgDetail->SetColor(met ? engine::Color::White() : AlbumCell::kUnmetTint);
    if (TxtDetailName) TxtDetailName->SetText(met ? EntryName(*entry, rowName) : engine::Tr(kUnknownName));
    if (TxtDetailLine) TxtDetailLine->SetText(met ? EntryLine(*entry) : engine::Tr(kUnknownLine));
    // Animals and props count different things, so the sign of animalId picks the format. An unmet
    // entry clears the text, or the count of the entry shown before would stay.
    if (TxtDetailCount)
        TxtDetailCount->SetText(met ? screens::FormatText(engine::Tr(entry->animalId >= 0 ? kAnimalCountFormat
                                                                                           : kPropCountFormat),
                                                          {std::to_string(album.Delivered(entryKey))})
                                    : "");
}

// Looks the row up by key and leaves the decision to AlbumRules. When the rules refuse, there is
// no sound and no redraw. After a payment the whole panel is redrawn, so that the button and state
// text follow the new record.
bool AlbumPanel::ClaimReward(const std::string& rowKey) {
    for (auto& ref : rows) {
        AlbumRowItem* row = ref.Get();
        if (!row || row->row.key != rowKey) continue;
        if (!AlbumRules::ClaimReward(GameServices::Of(GetWorld(), "the album"), row->row)) return false;
        screens::PlayPurchase(GetWorld());
        RefreshPanel();
        return true;
    }
    return false;
}

// A negative animalId marks a prop, which has a name of its own; an animal's name is put together
// from its row's name and its growth stage.
std::string AlbumPanel::EntryName(const AlbumEntry& entry, const std::string& rowName) {
    if (entry.animalId < 0) {
        const auto i = size_t(entry.prop);
        // A prop beyond the table falls back to the name of its row instead of reading past the
        // end.
        return i < kPropTexts.size() ? engine::Tr(kPropTexts[i].name) : engine::Tr(rowName);
    }
    // Row name, stage and the format joining them are translated one by one, so a language can
    // also change the order or the separator.
    return screens::FormatText(engine::Tr(kStageNameFormat),
                               {engine::Tr(rowName), engine::Tr(AnimalStageName(AnimalStage(entry.stage)))});
}

std::string AlbumPanel::EntryLine(const AlbumEntry& entry) {
    if (entry.animalId < 0) {
        const auto i = size_t(entry.prop);
        return i < kPropTexts.size() ? engine::Tr(kPropTexts[i].line) : "";
    }
    // Stages count from 1 and the table from 0: animal 0 at stage 3 reads kAnimalLines[0][2], the
    // line about the crowned chicken. Both indices are checked first because they come from the
    // entry's data.
    if (size_t(entry.animalId) < kAnimalLines.size() && entry.stage >= 1 && entry.stage <= 3)
        return engine::Tr(kAnimalLines[size_t(entry.animalId)][size_t(entry.stage - 1)]);
    // An animal the album has no words for yet: its stage says enough.
    return engine::Tr(AnimalStageName(AnimalStage(entry.stage)));
}

// Leaving the album opens the main panel by name, whichever screen the player came from.
void AlbumPanel::BtnCloseOnClick() {
    screens::PlayClose(GetWorld());
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(panelName);
    ui.OpenPanel("MainPanel");
}

}  // namespace pellorin
