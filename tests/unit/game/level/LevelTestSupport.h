#pragma once
// A headless world with GameMain, its settings (the test configuration's assets), a fresh store and
// the level controller with a spawn point below GameSceneObj, stepped on the manual clock.
#include "tests/unit/game/data/ReturningPlayer.h"
#include <memory>

#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenSystem.h"
#include "game/bootstrap/GameComponents.h"
#include "game/bootstrap/GameMain.h"
#include "game/settings/SettingsLoader.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "game/items/ItemComponents.h"
#include "game/level/GameLogicController.h"
#include "game/level/SpawnPoint.h"
#include "game/services/SettingManager.h"
#include "game/weapons/GameGestures.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace level_test {

// The test configuration's settings, loaded once for all tests.
inline const pellorin::SettingsBundle& TestBundle() {
    static const pellorin::SettingsBundle bundle =
        pellorin::LoadSettingsBundle(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), true);
    return bundle;
}

// A small level record: 60 s, all factors 1, one chicken entry that is never spawned (probability 0),
// so that tests of the level's figures do not depend on the items.
inline pellorin::LevelData MakeLevel(int id) {
    pellorin::LevelData level;
    level.id = id;
    level.Probability = 0.0f;
    level.Items.push_back(pellorin::ItemData{});
    return level;
}

// The component types the item and scene templates name, registered once.
inline void RegisterTemplateComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& reg = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(reg);
    engine::RegisterPhysicsComponents(reg);
    pellorin::RegisterGameComponents(reg);
    pellorin::RegisterItemComponents(reg);
    pellorin::RegisterLevelComponents(reg);
}

class LevelWorld {
  public:
    // withGestures: GameMain's object also carries GameGestures, as in the game's scene.
    explicit LevelWorld(bool withGestures = false) {
        RegisterTemplateComponents();
        store = engine::PrefsStore::Open(dir.path() / engine::PrefsStore::kFileName);
        services = world.AddSubsystem<pellorin::GameServices>(store);
        // Not a first run: the tutorial's guide stays out of the levels these tests play.
        pellorin::testing::MarkOnboardingSeen(services->Prefs());
        world.AddSubsystem<engine::TemplateLibrary>(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
        world.AddSubsystem<engine::PhysicsWorld>();
        world.AddSubsystem<engine::TweenSystem>();

        world.SuspendAwake();
        engine::SceneObject* root = world.CreateObject("GameMain");
        root->AddComponent<pellorin::SettingManager>()->Assign(TestBundle(), TestBundle());
        field = world.CreateObject("GameSceneObj");
        spawnObj = world.CreateObject("SpawnPoint", field);
        spawn = spawnObj->AddComponent<pellorin::SpawnPoint>();
        spawn->random = &random;
        if (withGestures) gestures = root->AddComponent<pellorin::GameGestures>();
        main = root->AddComponent<pellorin::GameMain>();
        main->GameSceneObj = field;
        world.ResumeAwake();

        controller = root->GetComponent<pellorin::GameLogicController>();
        if (!controller) controller = root->AddComponent<pellorin::GameLogicController>();
        world.StepFrames(1);
    }
    ~LevelWorld() {
        controller = nullptr;
    }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    pellorin::UserData& User() { return services->Profile(); }
    pellorin::GameScene& Scene() { return *controller->GetGameScene(); }

    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
    std::shared_ptr<engine::PrefsStore> store;
    engine::Random random{12345};
    engine::World world;
    pellorin::GameServices* services = nullptr;
    engine::SceneObject* field = nullptr;
    engine::SceneObject* spawnObj = nullptr;
    pellorin::SpawnPoint* spawn = nullptr;
    pellorin::GameGestures* gestures = nullptr;
    pellorin::GameMain* main = nullptr;
    pellorin::GameLogicController* controller = nullptr;
};

}  // namespace level_test
