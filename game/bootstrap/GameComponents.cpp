/*
 * Fills a component registry with the engine's component types and then the game's, so that a
 * template checked or built against that registry can name them. The types come in through group
 * functions, except SettingManager and GameMain, which are registered here directly. GameMain also
 * brings a reader that turns its template fields into the references its Awake and Start work
 * with.
 */
#include "game/bootstrap/GameComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/ScreenTransformGesture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/bootstrap/GameMain.h"
#include "game/features/MotionComponents.h"
#include "game/items/ItemComponents.h"
#include "game/screens/hud/HudComponents.h"
#include "game/level/SpawnPoint.h"
#include "game/screens/ScreenComponents.h"
#include "game/services/AudioMgr.h"
#include "game/services/SettingManager.h"
#include "game/ui/UiGameComponents.h"
#include "game/weapons/WeaponComponents.h"

namespace pellorin {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterRenderComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterParticleComponents(registry);
    engine::RegisterLineComponents(registry);
    engine::RegisterAnimationComponents(registry);
    engine::RegisterUiComponents(registry);
    RegisterAudioMgrComponent(registry);
    RegisterMotionComponents(registry);
    RegisterItemComponents(registry);
    RegisterWeaponComponents(registry);
    RegisterUiGameComponents(registry);
    RegisterHudComponents(registry);
    RegisterScreenComponents(registry);

    registry.Register<SettingManager>("SettingManager");
    RegisterLevelComponents(registry);
    // settingMgr and logicController are not read from the template: Awake takes the first from
    // the same object, which therefore has to carry a SettingManager, and adds the second itself.
    registry.Register<GameMain>(
        "GameMain", [](GameMain& g, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
            engine::ReadObjectRef(g.CarRoot, g, r, "CarRoot", ctx);
            engine::ReadObjectRef(g.GameSceneObj, g, r, "GameSceneObj", ctx);
            // False unless the template sets it; Awake can still turn it on from the GameContext.
            g.isTest = r.Bool("isTest", false);
            engine::ReadComponentRef(g.audioMgr, g, r, "audioMgr", ctx, "AudioMgr");
        });
}

}  // namespace pellorin
