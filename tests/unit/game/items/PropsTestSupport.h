#pragma once
// The item test world with what props need besides: tweens, a main camera, a spawn point the level
// controller knows, and a way to use a prop with a weapon stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "game/settings/GameSetting.h"
#include "game/features/FeatureManager.h"
#include "game/items/Props.h"
#include "game/level/GameItemFactory.h"
#include "game/level/SpawnPoint.h"
#include "tests/unit/game/items/ItemsTestSupport.h"

namespace props_test {

class PropWorld : public items_test::ItemWorld {
  public:
    PropWorld() {
        world.AddSubsystem<engine::TweenSystem>();
        engine::SceneObject* cam = world.CreateObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8.0f);

        engine::SceneObject* spObj = world.CreateObject("SpawnPoint");
        spawnPoint = spObj->AddComponent<pellorin::SpawnPoint>();
        spawnPoint->BindController(controller);
        controller->spawnPoint = spawnPoint;
        // Ticks only when a test asks for a spawn.
        spawnPoint->SetEnabled(false);
        world.StepFrames(1);
        controller->AddOnChange_HP(
            pellorin::GameLogicController::HpHandler([this](int32_t hp, int32_t change, bool isBomb) {
                hpEvents.push_back({hp, change, isBomb});
            }));
    }

    struct HpEvent {
        int32_t hp;
        int32_t change;
        bool isBomb;
    };

    // A game setting of our own (the loaded ones are shared), e.g. with another game speed.
    pellorin::GameSetting& OwnSetting() {
        if (!ownSetting) {
            ownSetting = std::make_shared<pellorin::GameSetting>(Setting());
            main->settingMgr->gameSetting = ownSetting;
            main->settingMgr->gameSetting_test = ownSetting;
        }
        return *ownSetting;
    }

    pellorin::FeatureManager& Features() { return *pellorin::FeatureManager::Of(*controller); }

    // A new prop of the kind at `at`, floating, initialised and out of the spawn area.
    template <class T>
    T* Prop(pellorin::GameItemType type, engine::Vec2 at = {0.0f, 0.0f}) {
        auto* item = dynamic_cast<T*>(pellorin::GameItemFactory::CreateItem(world, type));
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->Owner().SetPosition(at);
        item->template GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        world.StepFrames(1);
        EXPECT_TRUE(item->IsInitialised());
        item->leftSpawnPoint = true;
        return item;
    }

    // Touches the item with a stand-in of the collider type (a weapon, a force plane, a fence); the
    // stand-in goes again afterwards.
    void Touch(pellorin::AbstractItem* item, pellorin::ColliderType type) {
        items_test::StandIn* other = Other(type, item->Owner().Position(), {1.0f, 0.0f}, 0.3f);
        Steps(2);
        other->Owner().Destroy();
        world.StepFrames(1);
    }

    // Frames of real time (the manual clock: 60 a second).
    void Seconds(float s) { world.StepFrames(int(s * 60.0f + 0.5f)); }

    size_t ScreenEffects() { return world.FindComponents<pellorin::PropScreenEffect>(true).size(); }

    engine::Camera* camera = nullptr;
    pellorin::SpawnPoint* spawnPoint = nullptr;
    std::vector<HpEvent> hpEvents;
    std::shared_ptr<pellorin::GameSetting> ownSetting;
};

}  // namespace props_test
