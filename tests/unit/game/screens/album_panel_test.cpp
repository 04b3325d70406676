// The album screen: what was met shows with its count and words, what was not stays dark, the main
// screen's badge shows news until the album is opened, and a whole row's button pays once.
#include "game/data/AlbumData.h"
#include "game/data/ProjectHelper.h"
#include "game/economy/AlbumRules.h"
#include "game/screens/menus/AlbumPanel.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

// The tests write to the album's data directly instead of playing levels, then read the outcome
// through the real panels and button presses. The helpers look things up in the booted world, so a
// test boots before it uses them.
class AlbumPanelTest : public MenusFixture {
  protected:
    AlbumData& Album() { return GameServices::Of(World()).Album(); }
    // A settled level's tally: each entry met, with its deliveries.
    void Settle(const std::vector<std::pair<std::string, int32_t>>& tally) {
        // Meeting comes before counting, so an entry with a tally of 0 still goes in as met. The
        // order of the list matters too: the last entry is the newest, and the album is expected
        // to open on it.
        for (const auto& [key, n] : tally) {
            Album().Meet(key);
            Album().CountDelivered(key, n);
        }
        Album().Commit();
    }
    // This is also false when the main screen is not shown, so a test that expects no badge has to
    // know that the main screen is up.
    bool Badge() {
        BasePanel* main = Shown("MainPanel");
        engine::SceneObject* badge = main ? main->Owner().Find("BtnGroup/BtnCollection/ImgAlbumNew") : nullptr;
        return badge && badge->ActiveInHierarchy();
    }
    // Goes through the main screen's own button, so it gives null when that screen is not shown or
    // the button can't be pressed.
    AlbumPanel* OpenAlbum() {
        if (!Press("MainPanel", "BtnCollection")) return nullptr;
        Frames(2);
        return Ui().GetShownPanel<AlbumPanel>();
    }
    // Finds a cell by its entry's key, whatever its place on the page, and gives null when no row
    // holds that key.
    AlbumCell* Cell(AlbumPanel* album, const std::string& key) {
        for (auto& row : album->rows)
            for (auto& cell : row->cells)
                if (cell->entry.key == key) return cell.Get();
        return nullptr;
    }
    AlbumRowItem* Row(AlbumPanel* album, const std::string& key) {
        for (auto& row : album->rows)
            if (row->row.key == key) return row.Get();
        return nullptr;
    }
};

TEST_F(AlbumPanelTest, ShowsWhatWasMetWithItsCountAndKeepsTheRestDark) {
    BootToMain();
    EXPECT_FALSE(Badge()) << "nothing met yet";
    Settle({{AlbumData::AnimalKey(0, 1), 14}, {AlbumData::PropKey(AlbumProp::Slow), 2}});
    // Settle touches only the album's data, so the main screen, already open, is refreshed before
    // its badge is read.
    Shown("MainPanel")->RefreshPanel();
    EXPECT_TRUE(Badge());
    AlbumPanel* album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_FALSE(Ui().IsShown("MainPanel"));
    // One row for each kind of animal in the settings, and one more for the props.
    EXPECT_EQ(album->rows.size(), GameServices::Of(World()).GetGameSetting().gameitems->enemies.size() + 1);

    struct Want {
        std::string key;
        bool met, isNew;
        std::string count, name, line, detail;
    };
    const Want want[] = {
        {AlbumData::AnimalKey(0, 1), true, true, "×14", "小鸡·幼年期", "刚从蛋壳里钻出来，走路还摇摇晃晃。", "已送上卡车 14 只"},
        {AlbumData::PropKey(AlbumProp::Slow), true, true, "×2", "蜗牛", "碰到它，时间就慢下来，好好瞄准。", "已触发 2 次"},
        {AlbumData::AnimalKey(0, 2), false, false, "?", "？？？", "还没在关卡里遇见过。", ""},
        {AlbumData::AnimalKey(5, 3), false, false, "?", "？？？", "还没在关卡里遇见过。", ""},
    };
    // The newest thing met is shown first.
    EXPECT_EQ(album->SelectedEntry(), AlbumData::PropKey(AlbumProp::Slow));
    // The cell's own look is checked before the press and the detail texts after it, since those
    // follow the selected cell. An entry not met can be selected as well, but shows placeholder
    // words and an empty count.
    for (const Want& w : want) {
        SCOPED_TRACE(w.key);
        AlbumCell* cell = Cell(album, w.key);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->TxtCount->Text(), w.count);
        EXPECT_EQ(cell->ImgNew->ActiveSelf(), w.isNew);
        // Comparing two truths catches both mistakes: a met cell left dark and an unmet one shown
        // in full colour.
        EXPECT_EQ(cell->ImgEntry->GetColor() == AlbumCell::kUnmetTint, !w.met);
        ASSERT_TRUE(cell->GetComponent<engine::Button>()->Press());
        Frames(1);
        EXPECT_EQ(album->SelectedEntry(), w.key);
        EXPECT_TRUE(cell->Selected->ActiveSelf());
        EXPECT_EQ(Text("AlbumPanel", "TxtDetailName"), w.name);
        EXPECT_EQ(Text("AlbumPanel", "TxtDetailLine"), w.line);
        EXPECT_EQ(Text("AlbumPanel", "TxtDetailCount"), w.detail);
    }
    // A row counts entries met, not deliveries: the 14 chicks of one stage still make 1 of 3.
    EXPECT_EQ(Row(album, "animal-0")->TxtState->Text(), "1/3");
    EXPECT_EQ(Row(album, "props")->TxtState->Text(), "1/4");

    // Looked at: the badge goes, and stays gone after a restart.
    ASSERT_TRUE(Press("AlbumPanel", "BtnClose"));
    Frames(2);
    ASSERT_TRUE(Ui().IsShown("MainPanel"));
    EXPECT_FALSE(Badge());
    // The panel pointer dates from before this boot, so the album is fetched again below before it
    // is used.
    BootToMain();
    EXPECT_FALSE(Badge());
    album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_FALSE(Cell(album, AlbumData::AnimalKey(0, 1))->ImgNew->ActiveSelf()) << "seen before";
}

TEST_F(AlbumPanelTest, AWholeRowsButtonPaysOnce) {
    BootToMain();
    // Animal 1 has all three stages met, the third without a single delivery, so being met is
    // enough for a whole row. Animal 0 has one of three.
    Settle({{AlbumData::AnimalKey(1, 1), 3}, {AlbumData::AnimalKey(1, 2), 1}, {AlbumData::AnimalKey(1, 3), 0},
            {AlbumData::AnimalKey(0, 1), 1}});
    Shown("MainPanel")->RefreshPanel();
    EXPECT_TRUE(Badge()) << "a reward is ready";
    AlbumPanel* album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    AlbumRowItem* ducks = Row(album, "animal-1");
    AlbumRowItem* chicks = Row(album, "animal-0");
    ASSERT_TRUE(ducks && chicks);
    EXPECT_TRUE(ducks->BtnReward->Owner().ActiveSelf());
    EXPECT_EQ(ducks->TxtReward->Text(), "领取 500");
    EXPECT_FALSE(chicks->BtnReward->Owner().ActiveSelf()) << "a row met in part pays nothing";
    const float gold = User().Gold();
    ASSERT_TRUE(ducks->BtnReward->Press());
    Frames(2);
    EXPECT_FLOAT_EQ(User().Gold(), gold + AlbumRules::kRowRewardGold);
    EXPECT_FALSE(ducks->BtnReward->Owner().ActiveSelf());
    EXPECT_EQ(ducks->TxtState->Text(), "已领取");
    // The button is hidden by now, so the claim is made directly: the refusal has to come from the
    // claim itself.
    EXPECT_FALSE(album->ClaimReward("animal-1")) << "paid once";
    EXPECT_FLOAT_EQ(User().Gold(), gold + AlbumRules::kRowRewardGold);
    // The gold plate over the album shows the new balance.
    Frames(40);
    EXPECT_EQ(Text("GoldPanel", "TxtGold"), ProjectHelper::ShowNumber(User().Gold(), true));
}

}  // namespace
}  // namespace pellorin::testing
