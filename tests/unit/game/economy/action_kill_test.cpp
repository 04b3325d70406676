// Each player action is killed in a child process just before its save and right after each of its
// commits; the store the restarted game reads then holds the whole action or none of it. Every action
// must be one commit: a second one would be a moment where half of it is on disk.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/platform/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Selectable.h"
#include "game/data/ScriptUtils.h"
#include "game/data/TutorialData.h"
#include "game/data/AlbumData.h"
#include "game/economy/AlbumRules.h"
#include "game/economy/CheckInRules.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GoldStore.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/menus/CheckInPanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

// The child's commit watch: -1 never kills; 0 kills just before the first commit; n after the n-th.
int gKillAfter = -1;
// Only the child that runs the action changes these counters. The parent's copies stay at 0 and
// empty, so each fork starts a fresh count without a reset.
int gCommits = 0;
std::set<std::string> gKeys;

// Called around each commit while the observer is set. It leaves with _exit, which runs no
// destructors and flushes no buffers, so the dying child gets no chance to write anything more to
// the store.
void Watch(engine::PrefsCommitPhase phase, const std::vector<std::string>& keys) {
    if (phase == engine::PrefsCommitPhase::Committing) {
        if (gKillAfter == 0) _exit(engine::kPrefsExitCode);
        return;
    }
    ++gCommits;
    gKeys.insert(keys.begin(), keys.end());
    // With gKillAfter at 1 the first finished commit ends the child. With -1 neither test matches,
    // so the child runs on and just collects its count and keys.
    if (gKillAfter > 0 && gCommits >= gKillAfter) _exit(engine::kPrefsExitCode);
}

using Rows = std::map<std::string, std::string>;

// Reads the store from the parent once the child is gone. Each value is prefixed with its kind, so
// a row that keeps its text but changes its type still compares as different.
Rows ReadRows(const std::filesystem::path& file) {
    Rows rows;
    auto store = engine::PrefsStore::Open(file);
    for (const auto& e : store->Entries())
        rows[e.key] = std::string(engine::PrefsKindName(e.Kind())) + " " + engine::PrefsValueText(e.value);
    return rows;
}

// Narrows the rows to the keys the action committed, so that rows it never wrote can't affect the
// comparison. A missing key gets a marker instead of being left out, so a row that the action
// creates shows up as a change from "(absent)" to its value.
Rows Only(const Rows& rows, const std::set<std::string>& keys) {
    Rows out;
    for (const auto& key : keys) out[key] = rows.count(key) ? rows.at(key) : "(absent)";
    return out;
}

// Both functions run in the child, in the same booted world. Nothing they change in memory reaches
// the parent, which learns of it through the files in the data folder and the exit status.
struct Action {
    const char* name;
    std::function<void(engine::World&)> prepare;  // not watched
    std::function<void(engine::World&)> act;
};

class ActionKill : public GameFixture {
  protected:
    std::filesystem::path Prefs() const { return dataDir / engine::PrefsStore::kFileName; }

    // Boots in a child on a fresh folder, prepares, keeps the rows before the action, acts with the
    // kill; the exit status is kPrefsExitCode for a kill, else 0 and the commits and keys are written.
    int RunChild(const Action& action, int killAfter) {
        // Every run of an action starts from nothing and repeats the boot and the preparation, so
        // the stores of separate children can be compared row by row.
        std::filesystem::remove_all(dataDir);
        // Text still buffered at the fork would be copied into the child and printed twice, since
        // the child flushes its streams too.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // Stays 1 if the boot, the preparation or the action throws, so Check() can tell a
            // broken run from a complete one, which ends with 0.
            int status = 1;
            try {
                // Frozen before the boot so that time stamps come out the same in each child.
                // Otherwise two runs of one action could differ in their stamps alone and look
                // like a partly stored action.
                engine::WallClock::Freeze(1700000000000.0);
                Boot();
                action.prepare(World());
                {
                    std::ofstream before(dataDir / "before.txt");
                    for (const auto& e : GameServices::Of(World()).Prefs().Store().Entries())
                        before << e.key << "\n";
                }
                // Armed only now, after the boot and the preparation, so that their own commits
                // are neither counted nor killed.
                gKillAfter = killAfter;
                engine::SetPrefsCommitObserver(&Watch);
                action.act(World());
                engine::SetPrefsCommitObserver(nullptr);
                std::ofstream out(dataDir / "commits.txt");
                // The count comes first, then one key per line. Check() reads them back in that
                // order with >>, which splits at white space, so this relies on keys without
                // spaces.
                out << gCommits << "\n";
                for (const auto& key : gKeys) out << key << "\n";
                out.close();
                status = 0;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child: %s\n", e.what());
            }
            std::fflush(nullptr);
            // The child must not return from here: it would carry on as a second copy of the test
            // program. Since _exit doesn't flush the streams, that is done just before.
            _exit(status);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal gives 128 plus its number, as shells report it; signal 11, for
        // example, gives 139. A crash is thus not taken for the 0 of a complete run.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Runs the action once to the end to learn its commits and keys, then once for each moment of
    // death. For an action of one commit that makes three children: never killed, killed before
    // the commit, and killed after it.
    void Check(const Action& action) {
        SCOPED_TRACE(action.name);
        // The whole action, and the rows it leaves.
        ASSERT_EQ(RunChild(action, -1), 0);
        std::ifstream in(dataDir / "commits.txt");
        int commits = 0;
        in >> commits;
        std::set<std::string> keys;
        for (std::string key; in >> key;) keys.insert(key);
        // Not fatal on purpose: with more than one commit the loop below still runs and shows
        // which of them leaves the action half stored.
        EXPECT_EQ(commits, 1) << "the action is saved in " << commits << " commits";
        ASSERT_GE(keys.size(), 2u) << "an action of one value needs no transaction";
        // Has to be read before the next RunChild(), which deletes the folder.
        const Rows after = Only(ReadRows(Prefs()), keys);

        // Killed before it: the rows as they were.
        ASSERT_EQ(RunChild(action, 0), engine::kPrefsExitCode);
        const Rows before = Only(ReadRows(Prefs()), keys);
        // If both states were equal, the comparisons in the loop would pass whatever the kill left
        // behind.
        EXPECT_NE(before, after) << "the action changed nothing";
        for (int k = 1; k <= commits; ++k) {
            ASSERT_EQ(RunChild(action, k), engine::kPrefsExitCode) << "kill after commit " << k;
            const Rows now = Only(ReadRows(Prefs()), keys);
            // The keys are those of the whole action, so a store holding only some of its new
            // values matches neither state. After the last commit only the complete state will do,
            // which also shows that a commit is on disk by the time it is reported.
            EXPECT_TRUE(now == before || now == after) << "kill after commit " << k << " left part of it";
            if (k == commits) {
                EXPECT_EQ(now, after);
            }
        }
    }

    static UserData& User(engine::World& w) { return GameServices::Of(w).Profile(); }
    // The last city, whose levels go on past its authored ones.
    static void ToLastCity(engine::World& w) {
        // Cities are counted from 0, so the last one is the size less one. It is unlocked first
        // and then made the city in play, so callers should do this before they ask for the game's
        // levels.
        const int32_t last = int32_t(GameServices::Of(w).GetCitySetting().cities.size()) - 1;
        User(w).UnlockCity(last);
        User(w).SwitchCity(last);
    }
    static TutorialData& Tutorial(engine::World& w) { return *GameServices::Of(w).GetDataMgr().GetTutorialData(); }
    // The check-in lesson still to come, in memory and on disk (the scenario boot has every lesson done).
    static void PendingCheckInLesson(engine::World& w) {
        TutorialData& t = Tutorial(w);
        t.Main_3 = true;
        t.ClickCheckIn = false;
        GameServices::Of(w).Prefs().SaveData(PersistenceKey::TutorialMain_3, true);
        GameServices::Of(w).Prefs().SaveData(PersistenceKey::ClickCheckIn, false);
    }
    // Throws when the lesson isn't shown or has no such button. RunChild() catches that and ends
    // the child with status 1; a gtest ASSERT can't be used here because the function returns a
    // value.
    static engine::Button* LessonButton(engine::World& w, const std::string& name) {
        auto* lesson = UIManager::Instance(w)->GetShownPanel<NewTutorialPanel>();
        auto* b = lesson ? ScriptUtils::GetChildComponetScript<engine::Button>(&lesson->Owner(), name) : nullptr;
        if (!b) throw std::runtime_error("no lesson button " + name);
        return b;
    }
    static CheckInItem& TodaysTile(engine::World& w) {
        auto* panel = UIManager::Instance(w)->GetShownPanel<CheckInPanel>();
        if (!panel) throw std::runtime_error("no calendar");
        // The number of check-ins made so far is also the index of the next tile: 0 for a new
        // player, 1 after the first day. Beyond the last tile, at() throws.
        return *panel->checkInItems.at(size_t(CheckInRules::Of(w).GetCheckInTimes()));
    }
    static void Rich(engine::World& w) { User(w).SetGold(1e6f); }
};

// Each entry does its set-up in prepare, where commits are free, and leaves only the player's one
// action to act. Anything saved by accident in act adds a commit and fails the count in Check().
TEST_F(ActionKill, EachActionIsWhollyStoredOrWhollyAbsent) {
    const Action actions[] = {
        {"truck purchase", Rich,
         [](engine::World& w) {
             ASSERT_EQ(GameServices::Of(w).GetGoldStore().UpgradeCarTo(User(w), User(w).CarLevelId() + 1),
                       StoreReceipt::successed);
         }},
        {"weapon upgrade",
         [](engine::World& w) {
             Rich(w);
             User(w).UnlockSkill(1);
         },
         [](engine::World& w) { ASSERT_EQ(SkillManager::Of(w)->BuySkillSizeLv(1), StoreReceipt::successed); }},
        {"farm purchase", Rich,
         [](engine::World& w) {
             ASSERT_EQ(GameServices::Of(w).GetGameFarm().BuyAnimal(User(w), 0, 1), StoreReceipt::successed);
         }},
        {"offline income",
         [](engine::World& w) {
             Rich(w);
             ASSERT_EQ(GameServices::Of(w).GetGameFarm().BuyAnimal(User(w), 0, 1), StoreReceipt::successed);
             // Moves the frozen clock two hours past the purchase, so the animal has been earning
             // for 7200 s when act collects. Buying it belongs to the preparation and is therefore
             // not counted.
             engine::WallClock::Freeze(1700000000000.0 + 2 * 3600 * 1000.0);
         },
         [](engine::World& w) {
             float income = 0;
             int64_t seconds = 0;
             GameServices::Of(w).GetGameFarm().PickUpOfflineIncome(income, seconds);
             ASSERT_GT(income, 0.0f);
         }},
        {"settlement with an unlock and a weapon",
         [](engine::World& w) {
             User(w).UnlockLevel(1);
             GameMain::Of(w)->GetLogicController()->StartGame(1);
         },
         [](engine::World& w) { GameMain::Of(w)->GetLogicController()->SettleGame(true); }},
        {"settlement of the last authored level, unlocking the first generated one",
         [](engine::World& w) {
             ToLastCity(w);
             // Read after ToLastCity(), so that the index comes from the levels of the city being
             // played.
             const int32_t last = int32_t(GameServices::Of(w).GetGameLevels().levels.size()) - 1;
             User(w).UnlockLevel(last);
             GameMain::Of(w)->GetLogicController()->StartGame(last);
         },
         [](engine::World& w) {
             GameMain::Of(w)->GetLogicController()->SettleGame(true);
             // Levels are counted from 0, so an index equal to the size is the first one past the
             // authored list. With 10 authored levels, winning index 9 must unlock index 10.
             EXPECT_EQ(User(w).GetCurLevel(), int32_t(GameServices::Of(w).GetGameLevels().levels.size()));
         }},
        {"settlement of a generated level",
         [](engine::World& w) {
             ToLastCity(w);
             // Lies well past the authored list, so both the level being settled and the one after
             // it are generated.
             const int32_t generated = int32_t(GameServices::Of(w).GetGameLevels().levels.size()) + 40;
             User(w).UnlockLevel(generated);
             GameMain::Of(w)->GetLogicController()->StartGame(generated);
         },
         [](engine::World& w) { GameMain::Of(w)->GetLogicController()->SettleGame(true); }},
        {"check-in with its prize", [](engine::World&) {},
         [](engine::World& w) { ASSERT_TRUE(CheckInRules::Of(w).CheckInReward()); }},
        {"check-in tapped in its lesson, with the lesson's steps",
         [this](engine::World& w) {
             // The lesson's flags are set before the calendar is closed and opened again, so that
             // it opens with the lesson pending. Two frames then run before the tap.
             PendingCheckInLesson(w);
             UIManager::Instance(w)->ClosePanel("CheckInPanel");
             ASSERT_TRUE(UIManager::Instance(w)->OpenPanel<CheckInPanel>());
             Frames(2);
         },
         [](engine::World& w) {
             TutorialData& t = Tutorial(w);
             // Goes through the button rather than the rules, so the prize and the lesson's two
             // flags have to land in the same commit.
             ASSERT_TRUE(TodaysTile(w).BtnCollect->Press());
             EXPECT_FALSE(t.Main_3);
             EXPECT_TRUE(t.ClickCheckIn);
         }},
        {"the calendar closed in its lesson with nothing due",
         [this](engine::World& w) {
             // Takes today's prize beforehand. Closing the calendar then has no check-in to store,
             // only the end of the lesson.
             ASSERT_TRUE(CheckInRules::Of(w).CheckInReward());
             PendingCheckInLesson(w);
             UIManager::Instance(w)->ClosePanel("CheckInPanel");
             ASSERT_TRUE(UIManager::Instance(w)->OpenPanel<CheckInPanel>());
             Frames(2);
         },
         [](engine::World& w) {
             auto* calendar = UIManager::Instance(w)->GetShownPanel<CheckInPanel>();
             ASSERT_TRUE(calendar);
             calendar->BtnBGOnClick();
             EXPECT_FALSE(Tutorial(w).Main_3);
         }},
        {"truck bought in its lesson, with the lesson's step",
         [this](engine::World& w) {
             Rich(w);
             TutorialData& t = Tutorial(w);
             t.Main_2 = true;
             GameServices::Of(w).Prefs().SaveData(PersistenceKey::TutorialMain_2, true);
             UIManager::Instance(w)->ClosePanel("CheckInPanel");
             NewTutorialPanel* lesson = NewTutorialPanel::Open(w);
             ASSERT_TRUE(lesson);
             lesson->InitMain_2();
             // The first press belongs to the preparation. Two frames later act looks for the
             // upgrade button, and LessonButton() throws if the lesson hasn't got that far.
             ASSERT_TRUE(LessonButton(w, "BtnTruck")->Press());
             Frames(2);
         },
         [](engine::World& w) {
             const int32_t before = User(w).CarLevelId();
             ASSERT_TRUE(LessonButton(w, "BtnUpgradeTruck")->Press());
             EXPECT_EQ(User(w).CarLevelId(), before + 1);
             EXPECT_FALSE(Tutorial(w).Main_2);
         }},
        {"settlement with the animals the level met and delivered",
         [](engine::World& w) {
             User(w).UnlockLevel(1);
             GameMain::Of(w)->GetLogicController()->StartGame(1);
             AlbumData& album = GameServices::Of(w).Album();
             // There is no Commit() after these records, unlike in the album row reward below.
             // They are left for the settlement, whose single commit has to carry them along with
             // the level's result.
             album.Meet(AlbumData::AnimalKey(0, 1));
             album.CountDelivered(AlbumData::AnimalKey(0, 1), 9);
         },
         [](engine::World& w) { GameMain::Of(w)->GetLogicController()->SettleGame(true); }},
        {"album row reward",
         [](engine::World& w) {
             GameServices& gm = GameServices::Of(w);
             // Meeting all three stages completes the row of animal 0, which act expects to be the
             // first one. It is committed here so that act stores nothing but the claim.
             for (int32_t stage = 1; stage <= 3; ++stage) gm.Album().Meet(AlbumData::AnimalKey(0, stage));
             gm.Album().Commit();
         },
         [](engine::World& w) {
             GameServices& gm = GameServices::Of(w);
             const auto rows = AlbumRules::Rows(gm.GetGameSetting(), gm.GetGoldStoreSetting());
             ASSERT_TRUE(AlbumRules::ClaimReward(gm, rows.front()));
         }},
    };
    for (const auto& action : actions) Check(action);
}

}  // namespace
}  // namespace pellorin::testing
