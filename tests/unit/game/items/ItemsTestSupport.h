#pragma once
// A headless world with GameMain on the test configuration's settings, a fresh store, the level
// controller with a running level record, physics and the real item templates; plus a stand-in game
// collider of any type that pushes with a fixed vector, to meet enemies with.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bootstrap/GameComponents.h"
#include "game/bootstrap/GameMain.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsLoader.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/items/EnemyItem.h"
#include "game/items/FenceColliders.h"
#include "game/items/ItemComponents.h"
#include "game/level/GameLogicController.h"
#include "game/services/SettingManager.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace items_test {

inline const pellorin::SettingsBundle& TestBundle() {
    static const pellorin::SettingsBundle bundle =
        pellorin::LoadSettingsBundle(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), true);
    return bundle;
}

// A game collider of a chosen type. As one of the weapon types (or a force plane) it stands in for
// that weapon through the weapon interface: a swipe pushes with `push`, a pat slaps, a force plane
// tips (each on the contact's begin and, but for the plane, while it persists) and a basket catches.
class StandIn : public pellorin::AbsGameCollider, public pellorin::WeaponContact {
  public:
    pellorin::ColliderType type = pellorin::ColliderType::none;
    engine::Vec2 push;
    int contacts = 0;

    pellorin::ColliderType GetColliderType() const override { return type; }
    void OnGameTrigger(pellorin::AbsGameCollider&, pellorin::AbsGameCollider&,
                       pellorin::TriggerStatus) override {
        ++contacts;
    }
    engine::Vec2 GetDirectionLength(engine::Vec2) const override { return push; }
    pellorin::WeaponContact* AsWeapon() override {
        switch (type) {
            case pellorin::ColliderType::skill:
            case pellorin::ColliderType::patSkill:
            case pellorin::ColliderType::basketSkill:
            case pellorin::ColliderType::forcePlane:
                return this;
            default:
                return nullptr;
        }
    }
    void OnItemContact(pellorin::AbstractItem& item, pellorin::AbsGameCollider&,
                       pellorin::TriggerStatus status) override {
        using pellorin::TriggerStatus;
        if (status == TriggerStatus::exit) return;
        if (type == pellorin::ColliderType::skill) item.Push(*this, push);
        if (type == pellorin::ColliderType::patSkill) item.Slap(*this, push);
        if (status != TriggerStatus::enter) return;
        if (type == pellorin::ColliderType::forcePlane) item.Tip(*this, push);
        if (type == pellorin::ColliderType::basketSkill) item.Catch(*this);
    }
};

class ItemWorld {
  public:
    ItemWorld() {
        auto& registry = engine::ComponentRegistry::Global();
        engine::RegisterRenderComponents(registry);
        pellorin::RegisterGameComponents(registry);
        pellorin::RegisterItemComponents(registry);

        store = engine::PrefsStore::Open(dir.path() / engine::PrefsStore::kFileName);
        services = world.AddSubsystem<pellorin::GameServices>(store);
        world.AddSubsystem<engine::TemplateLibrary>(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
        physics = world.AddSubsystem<engine::PhysicsWorld>();

        world.SuspendAwake();
        engine::SceneObject* root = world.CreateObject("GameMain");
        root->AddComponent<pellorin::SettingManager>()->Assign(TestBundle(), TestBundle());
        main = root->AddComponent<pellorin::GameMain>();
        world.ResumeAwake();
        controller = root->GetComponent<pellorin::GameLogicController>();
        if (!controller) controller = root->AddComponent<pellorin::GameLogicController>();
        world.StepFrames(1);

        // A level of id 1 (no hit-point lock) with every factor 0: points arrive as they are.
        level.id = 1;
        level.bonusMultiplier = 0.0f;
        level.multiplier = 0.0f;
        level.sourceMultiplier = 1.0f;
        level.TotalTime = 60.0f;
        controller->gameScene = std::make_unique<pellorin::GameScene>();
        controller->gameScene->InitData(level, kHp, 0.0);
    }
    ~ItemWorld() {
        controller = nullptr;
    }
    ItemWorld(const ItemWorld&) = delete;
    ItemWorld& operator=(const ItemWorld&) = delete;

    static constexpr int32_t kHp = 100;

    const pellorin::GameSetting& Setting() const { return services->GetGameSetting(); }
    std::shared_ptr<const pellorin::EnemySetting> EnemySetting(int index = 0) const {
        return Setting().gameitems->enemies.at(size_t(index));
    }
    pellorin::GameScene& Scene() { return *controller->gameScene; }
    int32_t Hp() { return Scene().hpCurrent(); }
    int64_t Score() { return Scene().gameScore; }

    // Runs frames until n more physics steps have been taken.
    void Steps(int n) {
        const int64_t target = physics->StepCount() + n;
        for (int guard = 0; physics->StepCount() < target && guard < 1000; ++guard) world.StepFrames(1);
    }

    // A new enemy of the kind, placed and initialised (one frame run), floating (no gravity).
    pellorin::EnemyItem* Enemy(engine::Vec2 at = {0.0f, 0.0f}, int kind = 0) {
        return EnemyFrom(EnemySetting(kind), at);
    }
    pellorin::EnemyItem* EnemyFrom(std::shared_ptr<const pellorin::AbstractItemSetting> s, engine::Vec2 at) {
        auto* item =
            dynamic_cast<pellorin::EnemyItem*>(pellorin::AbstractItem::ConstructOne(world, std::move(s)));
        EXPECT_NE(item, nullptr);
        item->Owner().SetPosition(at);
        item->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        world.StepFrames(1);
        EXPECT_TRUE(item->IsInitialised());
        return item;
    }

    // A static trigger disc of a game collider type T at `at`.
    template <class T>
    T* Collider(engine::Vec2 at, float radius = 3.0f) {
        engine::SceneObject* o = world.CreateObject("collider");
        o->SetPosition(at);
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetTrigger(true);
        return o->AddComponent<T>();
    }
    StandIn* Other(pellorin::ColliderType type, engine::Vec2 at, engine::Vec2 push = {0.0f, 0.0f},
                   float radius = 3.0f) {
        StandIn* s = Collider<StandIn>(at, radius);
        s->type = type;
        s->push = push;
        return s;
    }

    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
    std::shared_ptr<engine::PrefsStore> store;
    engine::World world;
    pellorin::GameServices* services = nullptr;
    engine::PhysicsWorld* physics = nullptr;
    pellorin::GameMain* main = nullptr;
    pellorin::GameLogicController* controller = nullptr;
    pellorin::LevelData level;
};

}  // namespace items_test
