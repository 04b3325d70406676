/*
 * Carries an enemy from the choice of its stage to its being scored or lost. InitItem resolves the
 * stage record, and data.stage then gates the rest: while it is null, pushes, catches and triggers
 * return at once. Push, Slap and Tip turn a weapon's vector into an impulse through CalcRealForce
 * and pass it to BeAttacked, which also sets canSuccessTrigger. The success fence leads to Deliver
 * once that flag is set, while Catch gets there without it. The failure fence and the bomb wave
 * charge hit points through the controller instead, then destroy the item.
 */
#include "game/items/EnemyItem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/ServiceRegistry.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/items/AbilityFactory.h"
#include "game/settings/GameSetting.h"
#include "game/services/TimerObj.h"
#include "game/items/FenceColliders.h"
#include "game/level/GameScene.h"
#include "game/level/LevelContext.h"
#include "game/data/Debugger.h"
#include "game/services/Vibration.h"

namespace pellorin {

namespace {
constexpr long kHitVibrationMs = 15;
constexpr long kLossVibrationMs = 80;

// The larger side of the picture's world rectangle at scale 1.
float LargerSide(const engine::SpriteRenderer& sr) {
    engine::Vec2 size = sr.Size();
    return std::max(std::fabs(size.x), std::fabs(size.y));
}
}  // namespace

namespace {
// A world's replacement of the farm's stage lookup.
struct EnemyStageOverride {
    EnemyItem::StageSource source;
};
}  // namespace

void EnemyItem::SetStageSource(engine::World& world, StageSource source) {
    engine::ServiceRegistry::Of(world).Object<EnemyStageOverride>().source = std::move(source);
}

int32_t EnemyItem::GetAnimalStage(engine::World& world, int32_t productId) {
    // An override whose source is empty falls through to the farm, which is how passing nullptr to
    // SetStageSource restores the normal lookup.
    if (auto* o = engine::ServiceRegistry::Of(world).FindObject<EnemyStageOverride>(); o && o->source)
        return o->source(productId);
    GameFarm* farm = GameFarm::Find(world);
    // The product id is used as an index into the farm's animal list: with 4 animals, ids 0 to 3
    // are looked up and id 4 gives stage 1.
    if (!farm || productId < 0 || size_t(productId) >= farm->GetAllAnimal().size()) return 1;
    // The kind's animal on the farm of the city in play.
    return int32_t(farm->GetAnimalStage(farm->GetAllAnimal()[size_t(productId)].id));
}

const EnemyStageSetting& EnemyItem::StageOf(const EnemySetting& s, int32_t stage) {
    switch (stage) {
        case 3:
            return s.stage3;
        case 2:
            return s.stage2;
        default:
            return s.stage1;
    }
}

void EnemyItem::InitItem() {
    data = EnemyData{};
    const EnemySetting* es = GetSetting<EnemySetting>();
    if (!es) {
        Debugger::LogError("enemy " + Owner().Name() + " has no enemy settings; it stays inert");
        canCollide = false;
        return;
    }
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) rb->SetMass(es->mass);

    engine::SceneObject* pictureObj = Owner().Find(kEnemyObjName);
    spriteRender = pictureObj ? pictureObj->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!spriteRender)
        Debugger::LogError("enemy " + Owner().Name() + " has no picture: child \"" +
                          std::string(kEnemyObjName) + "\" with a SpriteRenderer is missing");

    data.productId = es->ProductId;
    // This must be set before ApplyPicture, which does nothing without a stage. The pointer leads
    // into the settings record itself, not to a copy, and GrowthStage depends on that.
    data.stage = &StageOf(*es, GetAnimalStage(GetWorld(), es->ProductId));
    ApplyPicture(data.stage->spriteNormal);
    isProtected = false;
}

void EnemyItem::ApplyPicture(const std::string& sprite) {
    engine::SpriteRenderer* sr = spriteRender.Get();
    if (!sr || !data.stage) return;
    sr->SetSprite(sprite);
    // Measured after SetSprite, because the scale has to fit the new picture and not the one it
    // replaces.
    const float m = LargerSide(*sr);
    const float size = data.stage->size;
    // A picture without area cannot be scaled to a size; keep scale 1 rather than divide by zero.
    const float s = m > 0.0f ? size / m : 1.0f;
    sr->Owner().SetLocalScale({s, s});
    // The radius is divided by the scale so that scaling the circle by s gives size / 2 in the
    // world. With size 2 and a picture 4 wide, s is 0.5 and the radius 2, which scales back to 1.
    // A scale of 0 skips the division.
    if (auto* circle = Owner().GetComponentInChildren<engine::CircleCollider2D>(true))
        circle->SetRadius(s > 0.0f ? size * 0.5f / s : size * 0.5f);
}

engine::Vec2 EnemyItem::CalcRealForce(engine::Vec2 v, const SwipeSetting& w) {
    const float length = v.Length();
    // Written as a negated comparison so that a NaN length also ends here instead of reaching the
    // division below.
    if (!(length > 0.0f)) return {0.0f, 0.0f};
    // For v = (3, 4), baseValue 2, powerMin 5 and powerMax 8, the length is 5 and the strength 10,
    // cut to 8; the result is (4.8, 6.4). The direction stays, only the strength is limited.
    float strength = w.baseValue * length;
    // Lower bound first, as a clamp with a reversed range would otherwise be undefined.
    if (strength < w.powerMin)
        strength = w.powerMin;
    else if (strength > w.powerMax)
        strength = w.powerMax;
    return v / length * strength;
}

engine::Vec2 EnemyItem::CalcRealForce(engine::Vec2 v) const {
    GameServices* game = GameServices::Find(GetWorld());
    if (!game) {
        Debugger::LogError("enemy push without the game's settings: the game has not been created");
        return {0.0f, 0.0f};
    }
    return CalcRealForce(v, game->GetGameSetting().swipeSetting);
}

void EnemyItem::BeAttacked(engine::Vec2 force) {
    canSuccessTrigger = true;
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) {
        // The old motion is cleared before the impulse, so the new flight depends on this push
        // alone and not on how fast the enemy was moving.
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
        rb->AddImpulse(force);
        rb->SetRotation(0.0f);
    } else {
        Owner().SetRotation(0.0f);
    }
    if (engine::SpriteRenderer* sr = spriteRender.Get()) {
        sr->SetFlipX(force.x < 0.0f);
        if (!isBurning && data.stage) sr->SetSprite(data.stage->spriteAttacked);
    }
    AttackedParticle();
    PlayAudio();
    GameServices::Of(GetWorld()).Vibration().Vibrate(kHitVibrationMs);
    OnAttacked.Raise();
}

void EnemyItem::Protect(float seconds) {
    isProtected = true;
    // The callback holds a handle instead of `this`, since the enemy may be gone before the timer
    // reports.
    engine::Ref<EnemyItem> self(this);
    // Any end of the timer clears the protection, so an enemy is never left protected for good.
    TimerObj::PlayOne(GetWorld(), seconds, TimerObj::Callback([self](TimerObj& timer) {
                          if (timer.status == TimerStatus::playing || timer.status == TimerStatus::pausing ||
                              timer.status == TimerStatus::prepared)
                              return;
                          if (EnemyItem* e = self.Get()) e->isProtected = false;
                      }),
                      true, true, false);
}

int32_t EnemyItem::GrowthStage() const {
    const EnemySetting* s = GetSetting<EnemySetting>();
    if (!s) return 0;
    // Before its initialisation (a spawn is reported first): the stage the farm will give it.
    if (!data.stage) return std::clamp(GetAnimalStage(GetWorld(), s->ProductId), 1, 3);
    // The stage number is not stored; it is recovered by comparing addresses, which works because
    // data.stage points into this same setting.
    if (data.stage == &s->stage3) return 3;
    if (data.stage == &s->stage2) return 2;
    return 1;
}

void EnemyItem::Deliver() {
    LevelContext* c = Controller();
    // A punish item skips the points only; the delivery report and the removal below still apply
    // to it.
    if (!isPunishItem && data.stage) {
        if (c)
            c->BonusPoints(data.stage->point);
        else
            Debugger::LogError("enemy delivered without a level controller");
    }
    // A rescue wave's animal scores nothing, but it did reach the truck.
    if (c && data.stage && !destroyed) c->ItemDelivered(*this);
    DestroyItem();
}

void EnemyItem::Push(AbsGameCollider& by, engine::Vec2 push) {
    if (!data.stage) return;  // no settings: inert
    // Only the latest pusher is remembered: contacts by A, A, B, A push three times, with the
    // second one ignored.
    if (lastOther == &by) return;
    lastOther = &by;
    // Without this exit BeAttacked would still stop the body and make the enemy deliverable,
    // though the weapon gave it no push.
    if (push == engine::Vec2{0.0f, 0.0f}) {
        lastOther.Reset();
        return;
    }
    BeAttacked(CalcRealForce(push));
}

void EnemyItem::ProtectedPush(AbsGameCollider& by, engine::Vec2 push, float seconds) {
    // Unlike Push, this does not test lastOther, so the same collider can act again once the
    // protection has run out. It still records the pusher, which makes a following Push from that
    // collider ignored.
    if (!data.stage || isProtected) return;
    lastOther = &by;
    if (push == engine::Vec2{0.0f, 0.0f}) {
        lastOther.Reset();
        return;
    }
    // Protection starts only after the zero-vector exit, so a contact without force does not
    // shield the enemy from the next one.
    Protect(seconds);
    BeAttacked(CalcRealForce(push));
}

void EnemyItem::Slap(AbsGameCollider& by, engine::Vec2 push) {
    ProtectedPush(by, push, kPatProtectSeconds);
}

void EnemyItem::Tip(AbsGameCollider& by, engine::Vec2 push) {
    ProtectedPush(by, push, kForcePlaneProtectSeconds);
}

void EnemyItem::Catch(AbsGameCollider& /*by*/) {
    // canSuccessTrigger is not asked for here, so an enemy can be caught without ever having been
    // pushed.
    if (!data.stage || isProtected) return;
    Deliver();
}

void EnemyItem::OnGameTrigger(AbsGameCollider& /*me*/, AbsGameCollider& other, TriggerStatus /*status*/) {
    if (!data.stage) return;  // no settings: inert
    switch (other.GetColliderType()) {
        case ColliderType::failureFence:
            if (!isRewardItem) {
                if (LevelContext* c = Controller()) {
                    GameScene* scene = c->GetGameScene();
                    // The hit points must be read before TakeDamage, as the event reports the
                    // difference: 5 before and 3 after gives 2, whatever the stage's points say.
                    // Without a scene the reported cost is 0.
                    const int32_t before = scene ? scene->hpCurrent() : 0;
                    c->TakeDamage(data.stage->point, false);
                    // What it really cost (the first level's floor may take less), for the HUD's marker.
                    c->OnEscape.Raise(Owner().Position(), scene ? before - scene->hpCurrent() : 0);
                } else {
                    Debugger::LogError("enemy escaped without a level controller");
                }
            }
            DestroyItem();
            GameServices::Of(GetWorld()).Vibration().Vibrate(kLossVibrationMs);
            return;
        case ColliderType::successFence:
            // An enemy that drifts into the fence unpushed is left alone and flies on; it is
            // neither scored nor destroyed.
            if (!canSuccessTrigger) return;
            if (auto* fence = dynamic_cast<SuccessFenceCollider*>(&other)) fence->PlaySuccessEffect();
            Deliver();
            return;
        case ColliderType::BombWave:
            if (!isRewardItem) {
                // Touching the bomb was the player's slip: its losses are ordinary ones, streak and all.
                if (LevelContext* c = Controller())
                    c->TakeDamage(data.stage->point, false);
                else
                    Debugger::LogError("enemy caught by the bomb wave without a level controller");
            }
            AttackedParticle();
            DestroyItem();
            GameServices::Of(GetWorld()).Vibration().Vibrate(kLossVibrationMs);
            return;
        default:
            return;
    }
}

void EnemyItem::Burning() {
    if (destroyed) return;
    const EnemySetting* es = GetSetting<EnemySetting>();
    if (!es || !data.stage) return;
    isBurning = true;
    // The burning picture goes through the same scaling, so the enemy keeps its stage's size and
    // trigger radius even if the two pictures differ in size. BeAttacked checks isBurning and
    // leaves this picture in place.
    ApplyPicture(es->spriteBurning);
    if (engine::SceneObject* fire = Owner().Find(kBurningObjName)) {
        fire->SetActive(true);
        // The fire grows with the stage: size 2 gives a scale of 0.8.
        const float k = data.stage->size * 0.4f;
        fire->SetLocalScale({k, k});
    }
}

bool EnemyItem::AttachAbility(AbilityType type) {
    AbilityFactory::CreateAbility(*this, type);
    return true;
}

}  // namespace pellorin
