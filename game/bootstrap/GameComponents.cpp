/*
 * Fills the component registry that templates are built from, and reads the fields of GameMain.
 * References between objects of one template are resolved in two steps: the path is read while the
 * component is parsed, and the lookup is queued until the tree is built, because the target may
 * not exist yet.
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
#include "game/items/ItemComponents.h"
#include "game/level/HudComponents.h"
#include "game/level/SpawnPoint.h"
#include "game/screens/ScreenComponents.h"
#include "game/services/AudioMgr.h"
#include "game/services/SettingMananger.h"
#include "game/ui/UiGameComponents.h"
#include "game/weapons/WeaponComponents.h"

namespace pellorin {

namespace {
// A field naming another object of the same template by its path below the template's root; `bind`
// takes the object found after the tree is built and returns false when it is not what the field wants.
void ReadPathRef(const engine::JsonReader& r, const std::string& key, const engine::TemplateContext& ctx,
                 std::function<bool(engine::SceneObject*)> bind, const std::string& wanted) {
    // Read before the root check, so validation without a tree still covers this field, though not
    // whether the path leads anywhere.
    std::string path = r.String(key);
    if (!ctx.root) return;  // validating only
    engine::SceneObject* root = ctx.root;
    // Copied into strings now, so the queued step can report the place in the file without keeping
    // the reader.
    std::string file = r.File(), where = r.PathOf(key);
    ctx.AfterBuild([bind = std::move(bind), root, path, file, where, wanted] {
        engine::SceneObject* target = root->Find(path);
        // Both a missing object and one refused by bind end in the same error, with `wanted`
        // telling them apart.
        if (!target || !bind(target))
            throw engine::AssetError(file, where,
                                     "no object \"" + path + "\"" + wanted + " in this template");
    });
}

void ReadObjectRef(engine::Ref<engine::SceneObject>& out, const engine::JsonReader& r, const std::string& key,
                   const engine::TemplateContext& ctx) {
    // The assignment stores the target and its result doubles as the success flag. `out` is
    // captured by reference, so the component that owns it must still be at the same address when
    // the queued step runs.
    ReadPathRef(
        r, key, ctx, [&out](engine::SceneObject* o) { return bool(out = o); }, "");
}

template <class T>
void ReadComponentRef(engine::Ref<T>& out, const engine::JsonReader& r, const std::string& key,
                      const engine::TemplateContext& ctx) {
    // An object lacking the component yields null here, which bind reports as false.
    ReadPathRef(
        r, key, ctx, [&out](engine::SceneObject* o) { return bool(out = o->GetComponent<T>()); },
        " with the wanted component");
}
}  // namespace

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
    RegisterItemComponents(registry);
    RegisterWeaponComponents(registry);
    RegisterUiGameComponents(registry);
    RegisterHudComponents(registry);
    RegisterScreenComponents(registry);

    registry.Register<SettingMananger>("SettingMananger");
    RegisterLevelComponents(registry);
    // settingMgr is not read from the template: GameMain::Awake takes it from its own object,
    // which therefore needs a SettingMananger.
    registry.Register<GameMain>(
        "GameMain", [](GameMain& g, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
            ReadObjectRef(g.CarRoot, r, "CarRoot", ctx);
            ReadObjectRef(g.GameSceneObj, r, "GameSceneObj", ctx);
            // Only one of two sources: Awake ORs this with the context's flag, so false here can
            // still end up true.
            g.isTest = r.Bool("isTest", false);
            // Path references have no fallback, so the optional one is guarded by Has; GameMain
            // checks audioMgr for null before using it.
            if (r.Has("audioMgr")) ReadComponentRef(g.audioMgr, r, "audioMgr", ctx);
        });
}

}  // namespace pellorin
