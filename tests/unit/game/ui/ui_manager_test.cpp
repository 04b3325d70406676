/*
 * Opens and closes small probe panels through UIManager and compares the calls they write to a
 * shared journal, the shown set, the stack and the active objects with what each show mode should
 * give. The shown set and the stack are separate records that can disagree, so the table checks
 * both after every case. Further tests cover layer order, typed calls, failed lookups and the
 * button helpers of the panel base. The last ones check that the manager and the plain singleton
 * exist once per world, and that the game's own settings list the framework panels.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/ui/PrefabManager.h"
#include "game/ui/MonoSingleton.h"
#include "game/ui/SingletonClass.h"
#include "game/ui/TypeName.h"
#include "tests/unit/game/ui/UiGameTestSupport.h"

namespace {

using namespace ui_game_test;
using pellorin::BasePanel;
using pellorin::UIManager;

// Splits at white space, so an empty string yields no operations and no word is ever empty, which
// Run relies on when it reads the first character.
std::vector<std::string> Split(const std::string& ops) {
    std::vector<std::string> out;
    std::istringstream in(ops);
    for (std::string op; in >> op;) out.push_back(op);
    return out;
}

class UIManagerTest : public UiGameFixture {
  protected:
    // "+A" opens A, "-A" closes it.
    void Run(const std::string& op) {
        if (op[0] == '+')
            Mgr().OpenPanel(op.substr(1));
        else
            Mgr().ClosePanel(op.substr(1));
    }
    // Bottom first; a panel pushed twice is listed twice.
    std::string StackNames() {
        std::vector<std::string> names;
        for (BasePanel* p : Mgr().StackedPanels()) names.push_back(p->Owner().Name());
        return Joined(names);
    }
    // Probes whose objects are active, in the probe list's order.
    std::string ActiveProbes() {
        std::vector<std::string> names;
        // Looks only at panels already in the cache; a probe with no cached panel is left out,
        // like one that is switched off.
        for (const Probe& p : Probes())
            if (BasePanel* panel = Mgr().prefabMgr->Cached(p.name); panel && panel->Owner().ActiveSelf())
                names.push_back(p.name);
        return Joined(names);
    }
};

// ---------------------------------------------------------------- show modes, shown set and stack

struct ModeCase {
    // Also becomes the test's name, so two rows must still differ once their punctuation is
    // replaced.
    const char* what;
    const char* before;  // ops run first
    const char* last;    // the op whose calls are checked
    const char* calls;   // what the panels heard during `last`
    const char* shown;   // the shown set afterwards, in insertion order
    const char* stack;   // bottom first
    const char* active;
};

class ShowModeTable : public UIManagerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ShowModeTable, CallsShownSetStackAndActivity) {
    const ModeCase& c = GetParam();
    for (const std::string& op : Split(c.before)) Run(op);
    // Drops what the preparing operations wrote, so that only the calls made by the last one are
    // compared.
    Journal().clear();
    Run(c.last);
    EXPECT_EQ(Joined(Journal()), c.calls);
    EXPECT_EQ(Joined(Mgr().ShownNames()), c.shown);
    EXPECT_EQ(StackNames(), c.stack);
    EXPECT_EQ(ActiveProbes(), c.active);
}

// The surprising rows follow from the set and the stack being handled apart. After "+R1 +R2",
// "-R1" takes the name R1 out of the set, but the stack pops its top, R2, and reopens R1: the set
// then holds R2 while R1 is the active panel. In "+N1 +R1", "+H1" closes the members of the set
// and then those of the stack, so R1, being in both, hears Close twice. Neither record loses an
// entry by this, which is why N1 can be opened again afterwards.
INSTANTIATE_TEST_SUITE_P(
    UIManager, ShowModeTable,
    ::testing::Values(
        ModeCase{"first open creates, inits once, opens", "", "+N1", "Init N1, Open N1", "N1", "", "N1"},
        ModeCase{"normal panel opened again opens again", "+N1", "+N1", "Open N1", "N1", "", "N1"},
        ModeCase{"normal close", "+N1 +N2", "-N1", "Close N1", "N2", "", "N2"},
        ModeCase{"closing a name outside the set does nothing", "+N1", "-N2", "", "N1", "", "N1"},
        ModeCase{"closing a panel twice", "+N1 -N1", "-N1", "", "", "", ""},
        ModeCase{"push freezes the previous top", "+R1", "+R2", "Init R2, Freeze R1, Open R2", "R1, R2",
                 "R1, R2", "R1, R2"},
        ModeCase{"pushed twice: frozen by itself, on the stack twice", "+R1", "+R1", "Freeze R1, Open R1",
                 "R1", "R1, R1", "R1"},
        ModeCase{"closing the top reopens the one below", "+R1 +R2", "-R2", "Close R2, Open R1", "R1", "R1",
                 "R1"},
        ModeCase{"closing a panel under the top pops the top anyway", "+R1 +R2", "-R1", "Close R2, Open R1",
                 "R2", "R1", "R1"},
        ModeCase{"closing the only stacked panel", "+R1", "-R1", "Close R1", "", "", ""},
        ModeCase{"a panel pushed twice and closed once stays open below", "+R1 +R1", "-R1",
                 "Close R1, Open R1", "", "R1", "R1"},
        ModeCase{"hide-other closes the set, then the stack, keeping them", "+N1 +R1", "+H1",
                 "Init H1, Close N1, Close R1, Close R1, Open H1", "N1, R1, H1", "R1", "H1"},
        ModeCase{"hide-other opened again while a member does nothing", "+N1 +H1", "+H1", "", "N1, H1", "",
                 "H1"},
        ModeCase{"closing hide-other leaves the others closed", "+N1 +H1", "-H1", "Close H1, Close N1", "N1",
                 "", ""},
        ModeCase{"a hidden member opened again comes back", "+N1 +H1", "+N1", "Open N1", "N1, H1", "",
                 "N1, H1"}),
    [](const auto& info) {
        // Test names allow no spaces or punctuation: "normal close" becomes "normal_close". The
        // cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(UIManagerTest, EveryOpenRefreshesAndInitRunsOnce) {
    auto* panel = dynamic_cast<ProbePanel*>(Mgr().OpenPanel("N1"));
    ASSERT_NE(panel, nullptr);
    Mgr().OpenPanel("N1");
    Mgr().ClosePanel("N1");
    Mgr().OpenPanel("N1");
    // The first open, the one while shown and the one after the close each refresh. The fourth
    // open comes after this check.
    EXPECT_EQ(panel->refreshes, 3);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Init N1"), 1);
    // Kept for the run: the same instance every time.
    EXPECT_EQ(Mgr().OpenPanel("N1"), panel);
    // A single component in the world shows that reopening made no second copy.
    EXPECT_EQ(world.FindComponents<ProbePanel>(true).size(), 1u);
}

// ---------------------------------------------------------------- layers and order

TEST_F(UIManagerTest, PanelsGoUnderTheLayerOfTheirFormTypeAndToTheFront) {
    struct Case {
        const char* panel;
        const char* layer;
    };
    // N2 comes last on purpose: its layer was the front one for N1, then fell behind two others,
    // and must come forward again. It also has to pass N1 inside that layer.
    for (const Case& c :
         {Case{"N1", "_normal"}, Case{"F1", "_fixed"}, Case{"PM", "_popup"}, Case{"N2", "_normal"}}) {
        BasePanel* p = Mgr().OpenPanel(c.panel);
        ASSERT_NE(p, nullptr) << c.panel;
        engine::SceneObject* layer = Layer(c.layer);
        EXPECT_EQ(p->Owner().Parent(), layer) << c.panel;
        // The last sibling is drawn on top.
        EXPECT_EQ(p->Owner().SiblingIndex(), int(layer->ChildCount()) - 1) << c.panel;
        EXPECT_EQ(layer->SiblingIndex(), int(canvas->ChildCount()) - 1)
            << c.panel << ": its layer draws last";
    }
    // Types come from the settings entry every time.
    BasePanel* pm = Mgr().OpenPanel("PM");
    EXPECT_EQ(pm->formType, FT::PopUp);
    EXPECT_EQ(pm->lucenyType, LT::MiddleLucency);
    EXPECT_EQ(pm->showMode, SM::Normal);
}

TEST_F(UIManagerTest, PanelInfrontMovesAShownPanelAndItsLayerToTheFront) {
    // N1 then covers this panel within the same layer, and F1 brings another layer forward, so
    // PanelInfront has to move both the panel and its layer.
    Mgr().OpenPanel("TypedProbePanel");
    Mgr().OpenPanel("N1");
    Mgr().OpenPanel("F1");
    Mgr().PanelInfront<TypedProbePanel>();
    auto* typed = Mgr().GetShownPanel<TypedProbePanel>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(Layer("_normal")->SiblingIndex(), int(canvas->ChildCount()) - 1);
    EXPECT_EQ(typed->Owner().SiblingIndex(), int(Layer("_normal")->ChildCount()) - 1);
    EXPECT_EQ(log.Count("panel isn`t show"), 0);
}

// ---------------------------------------------------------------- typed calls and failures

TEST_F(UIManagerTest, TypedCallsUseTheClassName) {
    // The name comes without its namespace. Typed calls use it as the key, so a panel class must
    // be called exactly what its settings entry is called.
    EXPECT_EQ(pellorin::ClassNameOf<TypedProbePanel>(), "TypedProbePanel");
    EXPECT_EQ(pellorin::ClassNameOf<pellorin::UIManager>(), "UIManager");
    auto* typed = Mgr().OpenPanel<TypedProbePanel>();
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(Mgr().IsShown("TypedProbePanel"));
    Mgr().ClosePanel<TypedProbePanel>();
    EXPECT_FALSE(Mgr().IsShown("TypedProbePanel"));
    EXPECT_FALSE(typed->Owner().ActiveSelf());
}

TEST_F(UIManagerTest, GetShownPanelSeesHiddenMembersButNotClosedOnes) {
    Mgr().OpenPanel("TypedProbePanel");
    Mgr().OpenPanel("H1");
    // Hiding switches the object off but keeps the name in the shown set, and the lookup goes by
    // the set. A caller may therefore get an inactive panel.
    auto* hidden = Mgr().GetShownPanel<TypedProbePanel>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->Owner().ActiveSelf());
    EXPECT_EQ(log.Count("panel isn`t show"), 0);

    // Closing a hidden panel does remove it from the set, so the next lookup gives null and logs
    // one line.
    Mgr().ClosePanel("TypedProbePanel");
    EXPECT_EQ(Mgr().GetShownPanel<TypedProbePanel>(), nullptr);
    EXPECT_EQ(log.Count("panel isn`t show"), 1);
    // Asking for a panel that is not shown only adds a second log line.
    Mgr().PanelInfront<TypedProbePanel>();
    EXPECT_EQ(log.Count("panel isn`t show"), 2);
}

TEST_F(UIManagerTest, ClosingAPanelNeverOpenedIsSilent) {
    Mgr().ClosePanel<TypedProbePanel>();
    Mgr().ClosePanel("NoSuchPanel");
    // No line at all may be logged, although the second name is not even listed in the settings.
    EXPECT_TRUE(log.lines.empty()) << Joined(log.lines);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(UIManagerTest, AnUnlistedNameIsAnErrorThatChangesNothing) {
    // PM and R1 give the failed open something to disturb: a mask in use, two names in the set and
    // one panel on the stack.
    Mgr().OpenPanel("PM");
    Mgr().OpenPanel("R1");
    engine::SceneObject* mask = Mask();
    const int maskIndex = mask->SiblingIndex();
    // Caught by hand because the wording is checked as well as the type.
    try {
        Mgr().OpenPanel("NoSuchPanel");
        // Reached only if nothing was thrown; FAIL then leaves the test.
        FAIL() << "no error";
    } catch (const pellorin::PrefabNotFoundError& e) {
        EXPECT_STREQ(e.what(), "prefab NoSuchPanel is not exit!");
    }
    EXPECT_EQ(Joined(Mgr().ShownNames()), "PM, R1");
    EXPECT_EQ(StackNames(), "R1");
    // The mask neither goes out nor moves, so the lookup must fail before any of the opening work
    // is done.
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_EQ(mask->SiblingIndex(), maskIndex);
}

// ---------------------------------------------------------------- panel base

TEST_F(UIManagerTest, ChildLookupsAndButtonBinding) {
    // The two-button dialog has a "Text" under each button: the direct child wins over deeper ones.
    BasePanel* dialog = Mgr().OpenPanel("ShowDialogPanel_2Btn");
    ASSERT_NE(dialog, nullptr);
    auto* text = dialog->GetChildComponentByName<engine::UiText>("TxtContent");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Owner().Name(), "TxtContent");
    // A child without the wanted component gives null, just as a missing child does.
    EXPECT_EQ(dialog->GetChildComponentByName<engine::Button>("TxtContent"), nullptr);  // no such component
    EXPECT_EQ(dialog->GetChildComponentByName<engine::UiText>("Nowhere"), nullptr);

    int clicks = 0;
    engine::Button* ok = dialog->AddButtonEvent("BtnOK", [&] { ++clicks; });
    ASSERT_NE(ok, nullptr);
    ok->Press();
    EXPECT_EQ(clicks, 1);
    // Both failures return null and log the same line, once each. The plain lookups above log
    // nothing of the kind, hence the count of 2.
    EXPECT_EQ(dialog->AddButtonEvent("TxtContent", [&] { ++clicks; }), nullptr);
    EXPECT_EQ(dialog->AddButtonEvent("Nowhere", [&] { ++clicks; }), nullptr);
    EXPECT_EQ(log.Count("btn name is not found!"), 2);
}

// ---------------------------------------------------------------- the singletons

TEST_F(UIManagerTest, FirstAccessMakesTheManagerOnItsOwnObject) {
    // Must come before Instance, which creates the manager when there is none.
    EXPECT_FALSE(UIManager::HasInstance(world));
    UIManager* mgr = UIManager::Instance(world);
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->Owner().Name(), "single_UIManager");
    EXPECT_EQ(UIManager::Find(world), mgr);
    // The canvas and the layers are already wired when Instance returns; no frame is run in
    // between.
    EXPECT_EQ(mgr->UICanvas.Get(), canvas->GetComponent<engine::Canvas>());
    EXPECT_EQ(mgr->_NormalTran.Get(), Layer("_normal"));
    EXPECT_EQ(mgr->_FixedTran.Get(), Layer("_fixed"));
    EXPECT_EQ(mgr->_PopUpTran.Get(), Layer("_popup"));
}

TEST_F(UIManagerTest, ASecondManagerDestroysItsOwnObject) {
    UIManager* first = UIManager::Instance(world);
    engine::SceneObject* other = world.CreateObject("AnotherManager");
    other->AddComponent<UIManager>();
    // The newcomer's object is gone after this frame, so the pointer to it must not be used below.
    Frames(1);
    EXPECT_EQ(world.Find("AnotherManager"), nullptr);
    EXPECT_EQ(UIManager::Instance(world), first);
}

TEST_F(UIManagerTest, AManagerAlreadyInTheSceneIsTheInstance) {
    engine::SceneObject* obj = world.CreateObject("UI");
    UIManager* placed = obj->AddComponent<UIManager>();
    // A manager already placed is found first, so no object of the default name is created.
    EXPECT_EQ(UIManager::Instance(world), placed);
    EXPECT_EQ(world.Find("single_UIManager"), nullptr);
}

TEST(UIManagerSingletonTest, EachWorldHasItsOwnManagerAndItEndsWithItsWorld) {
    LogLines log;
    // Builds the least a manager can start with: a settings object with an empty panel list and no
    // main canvas.
    auto makeWorld = [] {
        auto world = std::make_unique<engine::World>();
        engine::SceneObject* settings = world->CreateObject("Settings");
        settings->SetActive(false);
        settings->AddComponent<pellorin::SettingManager>()->UIPrefabSetting =
            std::make_shared<pellorin::UIPrefabSetting>();
        return world;
    };
    auto first = makeWorld();
    {
        // The inner scope ends this world, and its manager with it, while the first world lives
        // on.
        auto second = makeWorld();
        UIManager* a = UIManager::Instance(*first);
        UIManager* b = UIManager::Instance(*second);
        EXPECT_NE(a, b);
        EXPECT_EQ(&a->GetWorld(), first.get());
        EXPECT_EQ(&b->GetWorld(), second.get());
        EXPECT_EQ(UIManager::Find(*first), a);
        // The missing canvas is reported in the log and not by an exception.
        EXPECT_EQ(second->CaughtExceptions(), 0);
    }
    // The second world is gone; the first one's manager is untouched.
    EXPECT_TRUE(UIManager::HasInstance(*first));
    // Find and HasInstance only look, so asking after the destroy does not bring a new manager to
    // life as Instance would.
    first->Destroy(&UIManager::Find(*first)->Owner());
    first->StepFrames(1);
    EXPECT_FALSE(UIManager::HasInstance(*first));
    // A scene without the main canvas is named as such, once per world.
    EXPECT_EQ(log.Count("UIManager: no scene object tagged \"MainCanvas\""), 2) << Joined(log.lines);
}

// Counts constructions. The counter is shared by the whole process and is never reset, so tests
// compare it with an earlier reading.
struct Counter {
    static inline int made = 0;
    Counter() { ++made; }
};
// Inheriting Counter makes each construction of the singleton add one.
class CounterSingleton : public pellorin::SingletonClass<CounterSingleton>, public Counter {};

TEST(SingletonClassTest, MadeOnceOnFirstUse) {
    // Read before the first access, because that access is what constructs the object: the first
    // world brings the count to before + 1, the other to before + 2.
    const int before = Counter::made;
    engine::World world, other;
    CounterSingleton* a = CounterSingleton::instance(world);
    CounterSingleton* b = CounterSingleton::instance(world);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Counter::made, before + 1);
    // Another world makes its own.
    EXPECT_NE(CounterSingleton::instance(other), a);
    EXPECT_EQ(Counter::made, before + 2);
}

// ---------------------------------------------------------------- authored panels

TEST_F(UIManagerTest, TheFrameworkPanelsAreListedWithTheirClassOnTheTemplateRoot) {
    // Reads the settings the game ships with, so a panel dropped from them fails here and not
    // first when it is opened.
    auto authored = pellorin::LoadUIPrefabSetting(Assets(), pellorin::SettingsFiles::UIPrefabSetting());
    for (const char* name : {"TransitionPanel", "ShowDialogPanel_0Btn", "ShowDialogPanel_2Btn"}) {
        auto it = std::find_if(authored->models.begin(), authored->models.end(),
                               [&](const auto& m) { return m.prefabName == name; });
        // Fatal, because the entry is read again below for the failure message.
        ASSERT_NE(it, authored->models.end()) << name << " is not in the UI settings";
        BasePanel* panel = Mgr().prefabMgr->LoadPrefab(name);
        ASSERT_NE(panel, nullptr) << name;
        // The loaded panel must answer to the name it is listed under, or typed calls would look
        // for a different entry.
        EXPECT_EQ(panel->PanelName(), name) << it->prefabPath;
    }
}

}  // namespace
