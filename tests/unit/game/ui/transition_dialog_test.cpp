/*
 * Plays the transition curtain, the message dialogs and the speech bubble forward in counted
 * frames, 60 to the second, and checks what each has done by then. Curtain tests gather callback
 * texts in a list, so one comparison covers the order, the number of calls and the alpha at each.
 * Dialog tests go through the manager and then tap, or call the panel directly. Bubble tests place
 * one template instance and read its scale, text and rect sizes. Frame counts add up within a
 * test, so changing one shifts the moment of the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/ui/DialogBox.h"
#include "game/ui/ShowDialogPanel.h"
#include "game/ui/TransitionPanel.h"
#include "tests/unit/game/ui/UiGameTestSupport.h"

namespace {

using namespace ui_game_test;
using pellorin::TransitionPanel;

// ---------------------------------------------------------------- the transition curtain

class TransitionTest : public UiGameFixture {
  protected:
    // Both callbacks write into the caller's list by reference, and the panel keeps them after it
    // closes, so the list must outlive the last frame the test runs. The null check is an EXPECT
    // because gtest's fatal assertions work only in functions returning void.
    TransitionPanel* OpenCurtain(std::vector<std::string>& heard) {
        auto* t = Mgr().OpenPanel<TransitionPanel>();
        EXPECT_NE(t, nullptr);
        t->SetCallBack([this, t, &heard] { heard.push_back("covered at alpha " + Alpha(t)); },
                       [this, t, &heard] { heard.push_back("gone at alpha " + Alpha(t)); });
        return t;
    }
    // Two decimals let an alpha be compared as text: 0.998 reads "1.00".
    static std::string Alpha(TransitionPanel* t) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", t->ImgTransition->Alpha());
        return buf;
    }
};

TEST_F(TransitionTest, CoversThenCallsThenClearsThenCallsAndClosesItself) {
    std::vector<std::string> heard;
    TransitionPanel* t = OpenCurtain(heard);
    ASSERT_TRUE(t->ImgTransition);
    EXPECT_FLOAT_EQ(t->ImgTransition->Alpha(), 0.0f);
    Frames(12);  // 0.2 s: fading in
    // The bounds are loose on purpose of the check: the fade must be well under way yet
    // unfinished, whatever its exact curve.
    EXPECT_GT(t->ImgTransition->Alpha(), 0.3f);
    EXPECT_LT(t->ImgTransition->Alpha(), 1.0f);
    EXPECT_TRUE(heard.empty());
    // 12 + 14 = 26 frames. The curtain is opaque when the first callback runs, so whatever that
    // callback changes on screen is hidden.
    Frames(14);  // 0.43 s: covered, callback done
    EXPECT_EQ(Joined(heard), "covered at alpha 1.00");
    EXPECT_TRUE(Mgr().IsShown("TransitionPanel"));
    Frames(20);  // 0.77 s: gone
    EXPECT_EQ(Joined(heard), "covered at alpha 1.00, gone at alpha 0.00");
    EXPECT_FALSE(Mgr().IsShown("TransitionPanel"));
    // The panel is switched off, not destroyed, which is why t can still be read here.
    EXPECT_FALSE(t->Owner().ActiveSelf());
    // Kept for the next transition.
    EXPECT_TRUE(t->openCallBack);
    EXPECT_TRUE(t->closeCallBack);
}

TEST_F(TransitionTest, WithoutCallbacksItLastsSevenTenthsOfASecondInRealTime) {
    world.SetTimeScale(0.0f);  // a paused level does not hold it up
    auto* t = Mgr().OpenPanel<TransitionPanel>();
    // The two checks bracket the duration: 40 / 60 = 0.67 s is still shown, 44 / 60 = 0.73 s is
    // gone. With the time scale at zero, a curtain running on scaled time would still be up at the
    // second check.
    Frames(40);  // 0.67 s
    EXPECT_TRUE(Mgr().IsShown("TransitionPanel"));
    Frames(4);  // 0.73 s
    EXPECT_FALSE(Mgr().IsShown("TransitionPanel"));
    EXPECT_FALSE(t->Owner().ActiveSelf());
}

TEST_F(TransitionTest, TheCurtainStaysInFrontOfWhatTheCallbackOpened) {
    auto* t = Mgr().OpenPanel<TransitionPanel>();
    // Opening a panel brings it and its layer to the front, so the curtain has to regain its place
    // after this callback. The second callback may be null.
    t->SetCallBack([this] { Mgr().OpenPanel("N1"); }, nullptr);
    // 0.5 s falls after the covering callback and before the curtain closes at about 0.7 s, so the
    // order is read while both panels are shown.
    Frames(30);
    ASSERT_TRUE(Mgr().IsShown("N1"));
    engine::SceneObject* layer = t->Owner().Parent();
    // Both levels count: the layer must be last in the canvas and the curtain last in its layer.
    EXPECT_EQ(layer->SiblingIndex(), int(canvas->ChildCount()) - 1);
    EXPECT_EQ(t->Owner().SiblingIndex(), int(layer->ChildCount()) - 1);
    EXPECT_EQ(log.Count("panel isn`t show"), 0);
}

TEST_F(TransitionTest, OpenedAgainMidwayRunsTheCallbacksOnce) {
    std::vector<std::string> heard;
    OpenCurtain(heard);
    // 0.17 s, still fading in and before the first callback.
    Frames(10);
    Mgr().OpenPanel<TransitionPanel>();  // a second tap on the same button
    // Long enough even if the second opening had started the fade over: 10 + 60 = 70 frames, or
    // 1.17 s, against 0.17 + 0.7 = 0.87 s.
    Frames(60);
    EXPECT_EQ(Joined(heard), "covered at alpha 1.00, gone at alpha 0.00");
    EXPECT_FALSE(Mgr().IsShown("TransitionPanel"));
}

// ---------------------------------------------------------------- message dialogs

class DialogTest : public UiGameFixture {};

// One row: the button to click and the full text the two actions may leave behind.
struct DialogCase {
    const char* button;
    const char* heard;
};

class TwoButtonTable : public DialogTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(TwoButtonTable, EachButtonRunsItsActionThenCloses) {
    std::vector<std::string> heard;
    Mgr().ShowDialog_2Btn(
        "再来一次?",
        [&] {
            // Records whether the dialog is still in the shown set, which proves that the action
            // runs before the close.
            heard.push_back(std::string("ok, shown ") +
                            (Mgr().IsShown("ShowDialogPanel_2Btn") ? "yes" : "no"));
        },
        [&] { heard.push_back("cancel"); });
    auto* dialog = Mgr().GetShownPanel<pellorin::ShowDialogPanel_2Btn>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TxtContent->Text(), "再来一次?");
    EXPECT_TRUE(Mask()->ActiveSelf());
    Frames(1);
    ASSERT_TRUE(ui->ClickByName(GetParam().button));
    // Comparing the whole list also shows that the other button's action stayed silent and that
    // this one ran once.
    EXPECT_EQ(Joined(heard), GetParam().heard);
    EXPECT_FALSE(Mgr().IsShown("ShowDialogPanel_2Btn"));
    EXPECT_FALSE(dialog->Owner().ActiveSelf());
    EXPECT_FALSE(Mask()->ActiveSelf());
}

// The button name becomes the test's suffix, so it must be unique and hold only characters gtest
// accepts in a name.
INSTANTIATE_TEST_SUITE_P(ShowDialogPanel, TwoButtonTable,
                         ::testing::Values(DialogCase{"BtnOK", "ok, shown yes"},
                                           DialogCase{"BtnCancel", "cancel"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(DialogTest, TheNoButtonDialogClosesOnATapAnywhere) {
    int taps = 0;
    Mgr().ShowDialog_0Btn("敬请期待", [&] { ++taps; });
    Frames(1);
    ui->ClickAt({20, 900});  // far from the frame
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(Mgr().IsShown("ShowDialogPanel_0Btn"));
}

TEST_F(DialogTest, DataOfTheWrongKindCountsAsNoneAndNoDataChangesNothing) {
    Mgr().ShowDialog_0Btn("first", nullptr);
    auto* dialog = Mgr().GetShownPanel<pellorin::ShowDialogPanel_0Btn>();
    ASSERT_NE(dialog, nullptr);
    // An empty list leaves the earlier text in place.
    dialog->SetUpData({});
    EXPECT_EQ(dialog->TxtContent->Text(), "first");
    // Each value is judged by its own type: a number is no text, giving "", and a string is no
    // action, giving none.
    dialog->SetUpData({42, std::string("not an action")});
    EXPECT_EQ(dialog->TxtContent->Text(), "");
    EXPECT_FALSE(dialog->action);
    dialog->SetUpData({"a C string"});  // the action is missing: none
    EXPECT_EQ(dialog->TxtContent->Text(), "a C string");
    // Closing must work with no action set.
    dialog->BtnBGOnClick();
    EXPECT_FALSE(Mgr().IsShown("ShowDialogPanel_0Btn"));
}

// ---------------------------------------------------------------- speech bubbles

class DialogBoxTest : public UiGameFixture {
  protected:
    void SetUp() override {
        bubbleObj = library->Instantiate("templates/ui/DialogBox.json", Layer("_normal"));
        box = bubbleObj->GetComponent<pellorin::DialogBox>();
        ASSERT_NE(box, nullptr);
        // Lets the component's Start run before a test calls Show or reads a size.
        Frames(1);  // Start
    }
    engine::RectTransform* TextRect() { return box->TxtContent->Rect(); }
    engine::RectTransform* BgRect() { return box->ImgBG->Rect(); }

    engine::SceneObject* bubbleObj = nullptr;
    pellorin::DialogBox* box = nullptr;
};

TEST_F(DialogBoxTest, PopsUpForItsTimeAndShrinksAway) {
    box->Show("咕咕!", 1.0f);
    EXPECT_TRUE(box->isShow());
    EXPECT_FLOAT_EQ(bubbleObj->LocalScale().x, 0.0f);
    Frames(15);  // 0.25 s
    EXPECT_FLOAT_EQ(bubbleObj->LocalScale().x, 1.0f);
    Frames(60);  // 1.25 s: shrinking
    // The bubble counts as shown until it has shrunk fully, not just until its time is up: true at
    // 75 frames, false at 90.
    EXPECT_TRUE(box->isShow());
    Frames(15);  // 1.5 s
    EXPECT_FALSE(box->isShow());
    EXPECT_FLOAT_EQ(bubbleObj->LocalScale().x, 0.0f);
}

TEST_F(DialogBoxTest, ASecondShowWhileShowingIsIgnored) {
    box->Show("first line", 5.0f);
    Frames(20);
    box->Show("second line", 5.0f);
    EXPECT_EQ(box->TxtContent->Text(), "first line");
}

TEST_F(DialogBoxTest, ATapShrinksItAwayAndItCanShowAgain) {
    // 15 seconds keeps the bubble's own timer out of the test; only the tap can end it after 34
    // frames.
    box->Show("hello", 15.0f);
    Frames(20);
    ASSERT_TRUE(ui->Click(&box->ImgBG->Owner()));
    Frames(14);  // a little over 0.2 s
    EXPECT_FALSE(box->isShow());
    EXPECT_FLOAT_EQ(bubbleObj->LocalScale().x, 0.0f);
    box->Show("again", 1.0f);
    EXPECT_TRUE(box->isShow());
    EXPECT_EQ(box->TxtContent->Text(), "again");
}

TEST_F(DialogBoxTest, AShortTextIsOneLineAndALongOneWrapsWithTheBackgroundGrowing) {
    const float font = float(box->TxtContent->FontSize());
    // The widest a line may get, counted in characters of the current font size.
    const float maxWidth = box->fontCountMax * font;

    box->SetContent("短句");
    Frames(1);
    const engine::Vec2 shortSize = TextRect()->Size();
    EXPECT_NEAR(shortSize.y, font + pellorin::DialogBox::kSingleLineExtra, 0.5f);
    EXPECT_LT(shortSize.x, maxWidth);
    EXPECT_NEAR(shortSize.x, box->TxtContent->PreferredWidth(), 1.0f);

    box->SetContent("这是一句很长很长的话, 一行放不下, 所以要换行显示出来才行");
    Frames(1);
    const engine::Vec2 longSize = TextRect()->Size();
    EXPECT_NEAR(longSize.x, maxWidth, 0.5f);
    // More than two font heights means that the text really wrapped.
    EXPECT_GT(longSize.y, 2.0f * font);
    // Padding is added on both sides: with a paddingX of 10, a text 200 wide needs a background
    // 220 wide.
    EXPECT_NEAR(BgRect()->Size().x, longSize.x + 2.0f * box->paddingX, 0.5f);
    EXPECT_NEAR(BgRect()->Size().y, longSize.y + 2.0f * box->paddingY, 0.5f);
}

TEST_F(DialogBoxTest, TheTextSitsOffCentreByItsPivot) {
    struct Case {
        engine::Vec2 pivot;
        engine::Vec2 offset;  // in paddings
    };
    // A pivot near an edge moves the text one padding away from that edge, and one nearer the
    // middle leaves it centred. In the third case x = 0.05 gives +1 padding while y = 0.3 gives 0.
    for (const Case& c : {Case{{0.5f, 0.5f}, {0, 0}}, Case{{0.0f, 1.0f}, {1, -1}},
                          Case{{0.05f, 0.3f}, {1, 0}}, Case{{0.95f, 0.505f}, {-1, 0}}}) {
        engine::SceneObject* obj = library->Instantiate("templates/ui/DialogBox.json", Layer("_normal"));
        auto* b = obj->GetComponent<pellorin::DialogBox>();
        // Set before the new bubble's first frame, since the offset is worked out from the pivot
        // found then.
        b->TxtContent->Rect()->SetPivot(c.pivot);
        Frames(1);
        engine::Vec2 p = b->TxtContent->Owner().LocalPosition();
        EXPECT_NEAR(p.x, c.offset.x * b->paddingX, 0.01f) << c.pivot.x << "," << c.pivot.y;
        EXPECT_NEAR(p.y, c.offset.y * b->paddingY, 0.01f) << c.pivot.x << "," << c.pivot.y;
    }
}

TEST_F(DialogBoxTest, ChatterTextsComeFromTheTemplate) {
    engine::Json tree = engine::Json::parse(R"({"name": "Texts", "components": [{"type": "DialogText",
        "truck": ["嘟嘟"], "character": ["你好", "加油"],
        "chicken": [{"strs": ["咕"]}, {"strs": []}]}]})");
    engine::SceneObject* obj = library->InstantiateJson(tree, "texts.json");
    auto* texts = obj->GetComponent<pellorin::DialogText>();
    ASSERT_EQ(pellorin::DialogText::Of(texts->GetWorld()), texts);
    EXPECT_EQ(texts->truck, std::vector<std::string>{"嘟嘟"});
    EXPECT_EQ(texts->character.size(), 2u);
    // The entry with an empty list is kept, so indexes match the template.
    ASSERT_EQ(texts->chicken.size(), 2u);
    EXPECT_EQ(texts->chicken[0].strs, std::vector<std::string>{"咕"});
    // A list the template leaves out is empty, not an error.
    EXPECT_TRUE(texts->billboard.empty());

    // A number in a list of texts fails the whole load.
    engine::Json bad =
        engine::Json::parse(R"({"name": "Texts", "components": [{"type": "DialogText", "truck": [1]}]})");
    EXPECT_THROW(library->InstantiateJson(bad, "bad.json"), engine::AssetError);
}

}  // namespace
