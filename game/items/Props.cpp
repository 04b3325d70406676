/*
 * Carries out what the props do when they are used: slow motion, double bonus, a rescue wave and a
 * bomb with its blast. The three timed props check their settings and the level first, then show a
 * screen effect and start a feature whose timer reports to a static handler, which clears the
 * effect at the end. The effects sit in a set shared per world, since the prop is removed right
 * after use and cannot keep them. The bomb goes its own way: it is marked, shakes, explodes when
 * the shake ends and leaves a wave that grows, fades and removes itself. PropScreenEffect animates
 * a full-screen picture and keeps it on the camera.
 */
#include "game/items/Props.h"

#include <memory>
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/economy/GameServices.h"
#include "game/settings/GameSetting.h"
#include "game/data/ScriptUtils.h"
#include "game/features/FeatureManager.h"
#include "game/services/TimerObj.h"
#include "game/level/GameItemFactory.h"
#include "game/level/GameScene.h"
#include "game/level/LevelContext.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/services/Vibration.h"

namespace pellorin {

namespace {
// The short buzz goes with slow motion and double bonus, the long one with the rescue wave and the
// bomb's blast.
constexpr long kUseVibrationMs = 15;
constexpr long kHeavyVibrationMs = 100;

constexpr float kCameraShakeSeconds = 0.3f;
constexpr float kCameraShakeStrength = 0.2f;
constexpr int kCameraShakeVibrato = 60;
constexpr float kShakeRandomness = 90.0f;
constexpr float kBombShakeStrength = 0.2f;
constexpr int kBombShakeVibrato = 100;
constexpr float kBombLightSeconds = 0.05f;

// The level's feature manager, or nullptr (logged) when the prop is used outside a level's world.
FeatureManager* FeaturesOf(const AbstractItem& item, const char* what) {
    FeatureManager* features = FeatureManager::Of(item.Controller());
    if (!features) Debugger::LogError(std::string(what) + " used without a level controller: no effect");
    return features;
}

// Emptying the slot lets the next prop of the kind show a new effect. An effect that has already
// gone is no error.
void RemoveEffect(engine::Ref<engine::SceneObject>& slot) {
    if (engine::SceneObject* effect = slot.Get()) effect->Destroy();
    slot.Reset();
}

}  // namespace

// Shared by the prop that shows an effect and the timer handler that removes it later, which have
// only the world in common.
PropEffects& PropEffects::Of(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Object<PropEffects>();
}

void ShakeMainCamera(engine::World& world) {
    engine::Camera* cam = engine::Camera::Main(world);
    // A player who asked for less motion keeps a still screen.
    if (!cam || GameServices::MotionReduced(world)) return;
    // The camera may go while the shake runs, so the completion callback looks it up again through
    // the Ref.
    engine::Ref<engine::SceneObject> camObj(&cam->Owner());
    // Overlapping shakes each end where they started, which need not be the rest position.
    engine::Tweens::ShakePosition(camObj.Get(), kCameraShakeSeconds, kCameraShakeStrength,
                                  kCameraShakeVibrato, kShakeRandomness, /*snapping=*/false, /*fadeOut=*/true)
        .OnComplete([camObj] {
            if (engine::SceneObject* o = camObj.Get()) o->SetPosition({0.0f, 0.0f});
        });
}

// ---------------------------------------------------------------- slow motion

void SlowProp::FeatureMethod() {
    const auto* s = GetSetting<SlowPropSetting>();
    FeatureManager* features = FeaturesOf(*this, "slow-motion prop");
    // Checked before any sound or picture starts: TimerHandler is what ends them, and with no
    // feature started there would be no timer to call it.
    if (!s || !features) return;
    if (AudioMgr* audio = AudioIn(GetWorld())) audio->PlayTimeSlow(true);
    ShowScreenEffect(PropEffects::Of(GetWorld()).slow);
    features->StartUpTimeSpeed(s->slowSpeed, s->duration, TimerObj::Callback(&SlowProp::TimerHandler));
    GameServices::Of(GetWorld()).Vibration().Vibrate(kUseVibrationMs);
}

// Static because the prop is gone by the time the feature ends; all it needs comes from the
// timer's world.
void SlowProp::TimerHandler(TimerObj& timer) {
    // Reports that come while the feature still runs must leave the sound and the effect alone.
    if (!timer.IsComplete()) return;
    RemoveEffect(PropEffects::Of(timer.GetWorld()).slow);
    if (AudioMgr* audio = AudioIn(timer.GetWorld())) audio->PlayTimeSlow(false);
}

// ---------------------------------------------------------------- double bonus

void MultiBonusProp::FeatureMethod() {
    const auto* s = GetSetting<MultiBonusPropSetting>();
    FeatureManager* features = FeaturesOf(*this, "double-bonus prop");
    if (!s || !features) return;
    if (AudioMgr* audio = AudioIn(GetWorld())) {
        audio->PlayBonusClip();
        audio->PlayBonusLoop(true);
    }
    ShowScreenEffect(PropEffects::Of(GetWorld()).multiBonus);
    // Raised with true here and with false in TimerHandler, so a listener sees the start and the
    // end of the bonus as a pair.
    if (LevelContext* level = Controller()) level->OnDoubleBonus.Raise(true);
    features->StartUpMultiScore(s->multiple, s->duration, TimerObj::Callback(&MultiBonusProp::TimerHandler));
    GameServices::Of(GetWorld()).Vibration().Vibrate(kUseVibrationMs);
}

void MultiBonusProp::TimerHandler(TimerObj& timer) {
    if (!timer.IsComplete()) return;
    RemoveEffect(PropEffects::Of(timer.GetWorld()).multiBonus);
    // The level is looked up through the world, as there is no prop left to ask. If it has gone
    // too, the loop sound is still stopped below.
    if (LevelContext* level = LevelContext::Of(timer.GetWorld())) level->OnDoubleBonus.Raise(false);
    if (AudioMgr* audio = AudioIn(timer.GetWorld())) audio->PlayBonusLoop(false);
}

// ---------------------------------------------------------------- rescue wave

void RescueProp::FeatureMethod() {
    const auto* s = GetSetting<RescuePropSetting>();
    FeatureManager* features = FeaturesOf(*this, "rescue prop");
    LevelContext* c = Controller();
    GameScene* scene = c ? c->GetGameScene() : nullptr;
    // The wave is built from the scene's level data, so without a scene the prop does nothing, not
    // even shake the camera.
    if (!s || !features || !scene) return;
    ShakeMainCamera(GetWorld());

    const LevelData& L = scene->level;
    std::vector<ItemData> wave;
    wave.reserve(L.Items.size());
    // Builds a second item list with the same types but the rescue weights in place of the normal
    // ones: an entry with Weight 5 and RescueWeight 2 enters the wave with Weight 2. The level's
    // own list stays unchanged.
    for (const ItemData& entry : L.Items) {
        ItemData d;
        d.type = entry.type;
        d.Weight = entry.RescueWeight;
        d.interval = 0.0f;
        wave.push_back(d);
    }
    ShowScreenEffect(PropEffects::Of(GetWorld()).rescue);

    // A flat curve that yields 1 at any time, so the curve adds no variation over the course of
    // the wave.
    engine::MinMaxCurve one;
    one.mode = engine::MinMaxCurveMode::Constant;
    one.constantMin = one.constantMax = 1.0f;
    features->StartUpRescue(wave, c->GetGameSetting().spawnSetting, L.RescueInterval, L.RescueProbability,
                            one, s->duration, TimerObj::Callback(&RescueProp::TimerHandler));
    GameServices::Of(GetWorld()).Vibration().Vibrate(kHeavyVibrationMs);
}

void RescueProp::TimerHandler(TimerObj& timer) {
    if (timer.IsComplete()) RemoveEffect(PropEffects::Of(timer.GetWorld()).rescue);
}

// ---------------------------------------------------------------- bomb

void BombProp::Use() {
    if (destroyed) return;
    FeatureMethod();
}

// Works in two ways, depending on triggered_: a lit bomb must stay in the world until its fuse has
// run out, so it is only flagged.
void BombProp::DestroyItem() {
    if (triggered_) {
        destroyed = true;
        return;
    }
    // A bomb left in place would fall (or fly over the next screens) for the rest of the run.
    AbstractItem::DestroyItem();
}

void BombProp::FeatureMethod() {
    if (triggered_) return;
    // Must be set before DestroyItem, which would otherwise take the normal path and remove the
    // bomb before it could shake and explode.
    triggered_ = true;
    DestroyItem();
    // The light reaches full size in 0.05 s, half of the 0.1 s fuse, so it is fully lit before the
    // blast. A bomb without this child goes off all the same.
    if (engine::SceneObject* light = Owner().Find(kBombLightName);
        light && light->GetComponent<engine::SpriteRenderer>())
        engine::Tweens::Scale(light, 1.0f, kBombLightSeconds).SetUpdate(engine::TimeKind::Real);
    // The shake holds the bomb where it was used; the body would only fight it.
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) rb->SetSimulated(false);
    // If the bomb's object is removed during the fuse, the Ref comes back empty and no explosion
    // follows.
    engine::Ref<BombProp> self(this);
    engine::Tweens::ShakePosition(&Owner(), kShakeSeconds,
                                  engine::Vec2{kBombShakeStrength, kBombShakeStrength}, kBombShakeVibrato,
                                  kShakeRandomness, /*snapping=*/false, /*fadeOut=*/true)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([self] {
            if (BombProp* bomb = self.Get()) bomb->Explode();
        });
}

void BombProp::Explode() {
    LevelContext* c = Controller();
    GameScene* scene = c ? c->GetGameScene() : nullptr;
    // A level that ended during the fuse takes its bomb along without a blast.
    if (scene && scene->hadSettle()) {
        Owner().Destroy();
        return;
    }
    ShakeMainCamera(GetWorld());
    GameServices::Of(GetWorld()).Vibration().Vibrate(kHeavyVibrationMs);
    const auto* s = GetSetting<BombPropSetting>();
    // Without wave settings the bomb still shakes the camera, vibrates, shows its hit effect and
    // sounds; only the wave that reaches the enemies is left out.
    if (s && s->bombWave) {
        AbstractItem* wave = GameItemFactory::CreateItem(GetWorld(), s->bombWave);
        wave->Owner().SetPosition(Owner().Position());
    } else {
        Debugger::LogError("bomb " + Owner().Name() +
                          " has no bomb wave settings: it goes off without a wave");
    }
    // Removes the object directly, because DestroyItem only flags a lit bomb. The two calls below
    // still run on this bomb, so Destroy has to leave it usable until the function returns.
    Owner().Destroy();
    AttackedParticle();
    PlayAudio();
}

// ---------------------------------------------------------------- bomb wave

void BombWave::InitItem() {
    const auto* s = GetSetting<BombWaveSetting>();
    // The tween set up below is what ends a wave, so one without settings has to remove itself
    // here or it would stay.
    if (!s) {
        Debugger::LogError("bomb wave " + Owner().Name() + " has no bomb wave settings");
        DestroyItem();
        return;
    }
    // At its start size from the first physics step on.
    Owner().SetLocalScale({s->sizeFrom, s->sizeFrom});
    engine::Ref<BombWave> self(this);
    // Growth and fade share one duration, so the wave is fully transparent at the moment it is
    // removed.
    engine::Tweens::Scale(&Owner(), s->sizeTo, s->duration)
        .From(s->sizeFrom)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([self] {
            if (BombWave* wave = self.Get()) wave->DestroyItem();
        });
    for (engine::SpriteRenderer* sr : Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        engine::Tweens::TweenFade(
            sr, [sr] { return sr->GetColor().a; },
            [sr](float a) {
                engine::Color c = sr->GetColor();
                c.a = a;
                sr->SetColor(c);
            },
            0.0f, s->duration)
            .SetEase(engine::Ease::InExpo)
            .SetUpdate(engine::TimeKind::Real);
    }
}

// ---------------------------------------------------------------- screen effect

void PropScreenEffect::Start() {
    // The pictures are found by child name. The steps below check each reference, so an effect may
    // lack some of them.
    spriteRender_1 = ScriptUtils::GetChildComponetScript<engine::SpriteRenderer>(&Owner(), "effect1");
    spriteRender_2 = ScriptUtils::GetChildComponetScript<engine::SpriteRenderer>(&Owner(), "effect2");
    spriteRender_3 = ScriptUtils::GetChildComponetScript<engine::SpriteRenderer>(&Owner(), "effect3");
    Adapt();

    // Alpha is set to 0 before the tween starts, so the picture does not flash at full strength
    // first. With a target of 0.5 it then climbs from 0 to 0.5 in 0.2 s.
    auto fadeIn = [](engine::SpriteRenderer* sr, float to) {
        if (!sr) return;
        engine::Color c = sr->GetColor();
        c.a = 0.0f;
        sr->SetColor(c);
        engine::Tweens::TweenFade(
            sr, [sr] { return sr->GetColor().a; },
            [sr](float a) {
                engine::Color col = sr->GetColor();
                col.a = a;
                sr->SetColor(col);
            },
            to, kFadeSeconds)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TimeKind::Real);
    };
    fadeIn(spriteRender_1.Get(), sprite1Fade);
    fadeIn(spriteRender_2.Get(), sprite2Fade);
    fadeIn(spriteRender_3.Get(), sprite3Fade);
    if (engine::SpriteRenderer* sr = spriteRender_1.Get()) {
        // Set outside the tween, so the picture has the same base size when the pulse is left out.
        sr->Owner().SetLocalScale({0.5f, 0.5f});
        // The picture's quick pulse flickers: a player who asked for less motion sees it still.
        if (GameServices::MotionReduced(GetWorld())) {
            LateUpdate();
            return;
        }
        // Grows from 0.5 to 0.55 in zoomDuration and takes as long to shrink back, so a value of 1
        // gives a full cycle of 2 s. It repeats without end and stops when the effect is removed.
        engine::Tweens::Scale(&sr->Owner(), 0.55f, zoomDuration)
            .From(0.5f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TimeKind::Real);
    }
    // Called by hand so that the effect already sits on the camera when Start returns.
    LateUpdate();
}

// Width and height are fitted separately, so a picture may be stretched out of proportion. For a
// view of 10 by 20 and a picture of 5 by 4 the scales are 2 × 1.04 = 2.08 and 5 × 1.04 = 5.2; the
// extra 4% reaches past the edges of the view.
void PropScreenEffect::Adapt() {
    engine::Camera* cam = engine::Camera::Main(GetWorld());
    if (!cam) return;
    const engine::Vec2 view = cam->ViewSize();
    for (engine::SpriteRenderer* sr : {spriteRender_2.Get(), spriteRender_3.Get()}) {
        if (!sr) continue;
        const engine::Vec2 size = sr->Size();
        // Guards the divisions below against zero; written as a negated comparison, it also skips
        // a size that is not a number.
        if (!(size.x > 0.0f) || !(size.y > 0.0f)) continue;  // nothing drawn to stretch
        sr->Owner().SetLocalScale({view.x / size.x * kCoverMargin, view.y / size.y * kCoverMargin});
    }
}

// Only the position is copied, and without a main camera the effect stays where it was.
void PropScreenEffect::LateUpdate() {
    // After the tweens of the frame, so the effect stays on the shaken camera.
    if (engine::Camera* cam = engine::Camera::Main(GetWorld())) Owner().SetPosition(cam->Owner().Position());
}

}  // namespace pellorin
