#pragma once
// The level world (GameMain, settings, store, controller, spawn point) with the UI on top: headless
// rendering, the UI system, tweens, the main canvas and the panel manager, a weapon manager and a
// stand-in ad provider. Frames are 1/60 s of real time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/screens/hud/GamePanel.h"
#include "game/screens/hud/HudComponents.h"
#include "game/screens/hud/SettlementPanel.h"
#include "game/screens/common/RewardPanel.h"
#include "game/services/AdProviderInstance.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiGameComponents.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace hud_test {

// An ad network that answers at once: each shown ad reports `rewards` rewards, from a thread of its own
// when `offThread` (as the phone SDK may), or never when `rewards` is 0.
class StubAdProvider : public pellorin::AdProvider {
  public:
    int rewards = 1;
    bool offThread = true;
    bool verified = true;
    int plays = 0;
    int loads = 0;

    void LoadRewardAd() override { ++loads; }
    void PlayRewardAd() override {
        ++plays;
        for (int i = 0; i < rewards; ++i) {
            if (!callback) return;
            if (offThread) {
                std::thread t([this] { callback(verified, 1, "Coin"); });
                t.join();
            } else {
                callback(verified, 1, "Coin");
            }
        }
    }
    bool IsRewardAdLoaded() override { return true; }
    void ListenToAdClosed(pellorin::AdAction) override {}
    void ListenToAdRewarded(pellorin::AdAction) override {}
    void ListenToAdRewarded(pellorin::AdRewardCallBack action) override { callback = std::move(action); }

    pellorin::AdRewardCallBack callback;
};

inline const engine::AssetRoot& Assets() {
    static const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    return assets;
}

inline void RegisterUi() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& reg = engine::ComponentRegistry::Global();
    engine::RegisterUiComponents(reg);
    pellorin::RegisterUiGameComponents(reg);
    pellorin::RegisterHudComponents(reg);
}

class HudWorld {
  public:
    // The headless image is width × height pixels (the game's 9:16 viewport inside it).
    explicit HudWorld(int width = 540, int height = 960) {
        RegisterUi();
        render = w.world.AddSubsystem<engine::RenderSystem>(Assets());
        render->Init({.backend = engine::RenderBackend::Headless, .width = width, .height = height});
        ui = w.world.AddSubsystem<engine::UiSystem>();
        ui->Attach();
        // The level world already carries the tween system.
        canvas = engine::TemplateLibrary::Of(w.world).Instantiate("templates/ui/MainCanvas.json");
        skills = std::make_unique<pellorin::SkillManager>(
            w.world, pellorin::GameServices::Of(w.main->GetWorld()).GetGoldStore(), [this]() -> pellorin::UserData& { return w.User(); },
            pellorin::GameServices::Of(w.main->GetWorld()).GetGameSetting());
        w.controller->links.weapons = [this] { return skills.get(); };
        ads = std::make_shared<StubAdProvider>();
        pellorin::AdProviderInstance::Current().Set(ads);
    }
    ~HudWorld() {
        pellorin::AdProviderInstance::Current().Set(nullptr);
        EXPECT_EQ(w.world.CaughtExceptions(), 0);
        w.controller->links.weapons = nullptr;
        skills.reset();
    }
    HudWorld(const HudWorld&) = delete;
    HudWorld& operator=(const HudWorld&) = delete;

    pellorin::UIManager& Mgr() { return *pellorin::UIManager::Instance(w.world); }
    void Frames(int n) { w.world.StepFrames(n); }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // Starts `level` the way the main screen does (the level first, then the HUD).
    pellorin::GamePanel* StartLevel(const pellorin::LevelData& level) {
        w.controller->StartGame(level);
        pellorin::GamePanel* hud = Mgr().OpenPanel<pellorin::GamePanel>();
        Frames(1);
        return hud;
    }
    // Settles the running level and opens the result the way the controller does.
    pellorin::SettlementPanel* Settle(bool pass) {
        w.controller->SettleGame(pass);
        pellorin::SettlementPanel* panel = Mgr().OpenPanel<pellorin::SettlementPanel>();
        if (panel) panel->SetStauts(pass);
        Frames(1);
        return panel;
    }
    // Presses a button by name (as a tap would when it is active and interactable).
    bool Press(const std::string& name) {
        engine::SceneObject* obj = ui->FindActive(name);
        auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
        return button && button->Press();
    }
    std::string Text(const std::string& name) {
        for (engine::UiText* t : w.world.FindComponents<engine::UiText>(true))
            if (t->Owner().Name() == name) return t->Text();
        return "<no text " + name + ">";
    }
    float Gold() { return w.User().Gold(); }

    level_test::LevelWorld w;
    engine::RenderSystem* render = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::SceneObject* canvas = nullptr;
    std::unique_ptr<pellorin::SkillManager> skills;
    std::shared_ptr<StubAdProvider> ads;
};

}  // namespace hud_test
