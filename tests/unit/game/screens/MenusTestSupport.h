#pragma once
// Boots the whole game headless with the menu screens and walks them as a player would.
#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/bootstrap/GameMain.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ScriptUtils.h"
#include "game/data/UserData.h"
#include "game/screens/hud/HudComponents.h"
#include "game/screens/menus/MainPanel.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/ScreenComponents.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {

// The lessons a test wants still to come (a returning player has done every one).
struct PendingLessons {
    bool Farm_1 = false, Farm_2 = false, Game_1 = false, Weapon_1 = false;
    bool Main_1 = false, Main_2 = false, Main_3 = false, Main_4 = false;
    int32_t PlayTimes = 0;
};

class MenusFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The app registers these too; registering again only replaces the same entries.
        RegisterScreenComponents(engine::ComponentRegistry::Global());
        RegisterHudComponents(engine::ComponentRegistry::Global());
        onWorldCreated = [this](engine::World& world) { WriteLessons(pellorin::GameServices::Of(world).Prefs()); };
    }

    using Lessons = PendingLessons;
    // Written into the new world's store at the boot, over a returning player's tutorial record.
    std::optional<Lessons> lessonsAtBoot;
    void WriteLessons(PlayerPrefsGame& prefs) {
        if (!lessonsAtBoot) return;
        using K = PersistenceKey;
        const Lessons& l = *lessonsAtBoot;
        const std::pair<K, bool> flags[] = {{K::TutorialFarm_1, l.Farm_1}, {K::TutorialFarm_2, l.Farm_2},
                                            {K::TutorialGame_1, l.Game_1}, {K::TutorialWeapon_1, l.Weapon_1},
                                            {K::TutorialMain_1, l.Main_1}, {K::TutorialMain_2, l.Main_2},
                                            {K::TutorialMain_3, l.Main_3}, {K::TutorialMain_4, l.Main_4}};
        for (const auto& [key, pending] : flags) prefs.SaveData(key, pending);
        prefs.SaveData(K::PlayTimes, l.PlayTimes);
    }
    // The main screen's lesson (1 to 4) the overlay shows now; 0 when it shows none of them.
    int MainLessonShown() {
        auto* overlay = NewTutorialPanel::Shown(World());
        engine::SceneObject* cur = overlay ? overlay->CurrentLesson() : nullptr;
        if (!cur) return 0;
        const engine::SceneObject* steps[] = {overlay->Main_1.Get(), overlay->Main_2.Get(), overlay->Main_3.Get(),
                                              overlay->Main_4.Get()};
        for (int i = 0; i < 4; ++i)
            if (cur == steps[i]) return i + 1;
        return 0;
    }

    // Boots and makes sure the main screen is open.
    MainPanel* BootToMain() {
        Boot();
        Frames(1);
        if (!Ui().IsShown("MainPanel")) Ui().OpenPanel("MainPanel");
        Frames(2);
        return Ui().GetShownPanel<MainPanel>();
    }
    UIManager& Ui() { return *UIManager::Instance(World()); }
    GameMain& Gm() { return *GameMain::Of(World()); }
    UserData& User() { return pellorin::GameServices::Of(World()).Profile(); }
    BasePanel* Shown(const std::string& panel) { return Ui().ShownPanel(panel); }

    template <class T>
    T* Find(const std::string& panel, const std::string& child) {
        BasePanel* p = Shown(panel);
        return p ? ScriptUtils::GetChildComponetScript<T>(&p->Owner(), child) : nullptr;
    }
    std::string Text(const std::string& panel, const std::string& child) {
        auto* t = Find<engine::UiText>(panel, child);
        return t ? t->Text() : "<no text " + child + ">";
    }
    bool Active(const std::string& panel, const std::string& child) {
        auto* o = Find<engine::RectTransform>(panel, child);
        return o && o->Owner().ActiveInHierarchy();
    }
    // Presses a button of a shown panel the way a click does (active and interactable only).
    bool Press(const std::string& panel, const std::string& child) {
        auto* b = Find<engine::Button>(panel, child);
        return b && b->Press();
    }

    // Events recorded so far on a channel ("engine", "attribution", "attribution_game").
    std::vector<std::string> Events(const std::string& channel) {
        Analytics::Flush();
        std::vector<std::string> names;
        sqlite3* db = nullptr;
        const std::string file = (dataDir / "analytics.sqlite3").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT name FROM events WHERE channel = ? ORDER BY id", -1, &stmt,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, channel.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return names;
    }
    bool HasEvent(const std::string& channel, const std::string& name) {
        for (const std::string& e : Events(channel))
            if (e == name) return true;
        return false;
    }
};

}  // namespace pellorin::testing
