/*
 * Decides which weapon the finger drives and for how long. ActiveSkill selects a product, builds
 * its weapon and leaves a prepared timer; the first UseSkill starts that timer, and its end or
 * stop brings product 0 back. In between, UseSkill updates the live weapon or has the factory
 * build one. The weapon and the chosen product are separate state: the weapon may vanish while the
 * product stays selected, and the next movement then rebuilds it. Purchases and prices go through
 * the gold store and the user's levels.
 */
#include "game/weapons/SkillManager.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "game/data/UserData.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/WeaponTypes.h"

namespace pellorin {

SkillManager::SkillManager(engine::World& world, GoldStore& store, UserSource user,
                           const GameSetting& setting)
    : world_(world), store_(store), user_(std::move(user)), setting_(setting) {
    // Product 0 is the fallback whenever no activation is running. The pointer is set from here
    // on, so UseSkill reads its id without a check; it points at the store's product, so the store
    // must outlive the manager.
    curSkillProduct = &store_.GetSkillProduct(0);
}

SkillManager::~SkillManager() {
    // The timer may outlive the manager in the scene: it must not call back into it.
    if (TimerObj* t = activeTimer.Get())
        t->RemoveTimerEvent(TimerObj::Callback(this, &SkillManager::OnActiveTimer));
}

SkillLvData SkillManager::Levels(int32_t skillId) {
    if (const SkillLvData* lv = user_().SkillsLevel().Find(skillId)) return *lv;
    // A skill without an entry reads as default levels, so prices, scale and duration can be asked
    // for before it is owned.
    return SkillLvData{};
}

float SkillManager::ActiveDuration(int32_t skillId) {
    const SkillProduct& product = store_.GetSkillProduct(skillId);
    const SkillDurationProduct& d = product.durationProduct;
    // The level's factor multiplies the base duration: a factor of 1.5 on a base of 10 gives a
    // timer of 15.
    return d.CalcDurationDiscount_WhichNum(Levels(skillId).durationLv) * d.duration;
}

float SkillManager::SkillScale(int32_t skillId) {
    const SkillProduct& product = store_.GetSkillProduct(skillId);
    const SkillSizeProduct& s = product.sizeProduct;
    return s.CalcSizeDiscount_WhichNum(Levels(skillId).sizeLv) * s.size;
}

TimerObj* SkillManager::ActiveSkill(int32_t skillId, const TimerObj::Callback& handler) {
    // 1. The product first: an id outside the list fails here, before anything changes.
    const SkillProduct& product = store_.GetSkillProduct(skillId);
    const float duration = ActiveDuration(skillId);

    // A second activation while one still runs would leave the first timer to end the new weapon:
    // the first one is stopped now instead (its other listeners hear `stop`).
    if (TimerObj* old = activeTimer.Get()) {
        // Our own listener goes first; otherwise the stop would run OnActiveTimer, which switches
        // back to product 0. The weapon is cleared by hand below instead.
        old->RemoveTimerEvent(TimerObj::Callback(this, &SkillManager::OnActiveTimer));
        old->Stop(true);
        // A weapon that lets go at drag end is not destroyed, only dropped from curSkill.
        if (HasLiveSkill() && !curSkill->LetGoAtDragEnd()) curSkill->DestroySkill();
        curSkill.Reset();
    }
    // Must be set before SkillFactory runs, which reads the size scale from curSkillProduct.
    curSkillProduct = &product;

    // 3. Real time, created but not counting until the first movement.
    TimerObj* timer =
        TimerObj::CreateOne(world_, duration, TimerObj::Callback(this, &SkillManager::OnActiveTimer),
                            /*unTimeScale=*/true, /*autoDestroy=*/true, /*loop=*/false);
    if (handler) timer->RegisterTimerEvent(handler);
    activeTimer = timer;

    // 4. The weapon in its resting place; a swipe still held is simply let go.
    const engine::Vec3 origin(0.0f, 0.0f, 0.0f);
    curSkill = SkillFactory(curSkillProduct->id, origin, MakeSkillParams(origin));
    return timer;
}

void SkillManager::OnActiveTimer(TimerObj& timer) {
    // The timer reports other states here too; only a stop or a natural end finishes the
    // activation.
    if (timer.status != TimerStatus::stop && timer.status != TimerStatus::ended) return;
    curSkillProduct = &store_.GetSkillProduct(0);
    if (HasLiveSkill()) curSkill->DestroySkill();
    curSkill.Reset();
}

bool SkillManager::HasLiveSkill() const {
    AbstractSkill* s = curSkill.Get();
    // A follower weapon that is shrinking away still exists but has isDestroy set and ignores
    // updates. Counting it as dead lets the next movement build a new weapon.
    return s && !s->isDestroy && !s->IsDestroying() && !s->Owner().IsDestroying();
}

void SkillManager::UseSkill(engine::Vec3 position, const SkillParams& parms) {
    // A prepared timer starts with the first movement, so waiting costs no active time. While it
    // is paused, movements are dropped. With no timer at all, the current product's weapon is used
    // without a time limit.
    if (TimerObj* timer = activeTimer.Get()) {
        if (timer->status == TimerStatus::prepared)
            timer->Play();
        else if (timer->status == TimerStatus::pausing)
            return;
    }
    if (HasLiveSkill())
        curSkill->UpdateSkill(parms);
    else
        curSkill = SkillFactory(curSkillProduct->id, position, parms);
}

void SkillManager::ResetSkill() {
    AbstractSkill* skill = curSkill.Get();
    // Letting go only clears the reference and leaves the object alone, so the next drag builds a
    // new weapon. Other weapons stay referenced, and the next drag moves the same object.
    if (!skill || skill->LetGoAtDragEnd()) curSkill.Reset();
}

AbstractSkill* SkillManager::SkillFactory(int32_t SkillProductId, engine::Vec3 position,
                                          const SkillParams& parms) {
    std::shared_ptr<const AbstractSkillSetting> chosen = setting_.SharedWeaponOf(SkillProductId);
    // Null is an accepted result here and below: curSkill stays empty and the next movement tries
    // again.
    if (!chosen) return nullptr;
    const WeaponTypes::Factory* create = WeaponTypes::Global().Find(chosen->type);
    if (!create) return nullptr;
    AbstractSkill* skill = (*create)(world_, position, parms, chosen);
    if (!skill || !skill->ScalesWithSizeLevel()) return skill;

    // The size level enlarges a special weapon, colliders included, through its template child.
    const float scale = SkillScale(curSkillProduct->id);
    if (engine::SceneObject* child = skill->Owner().Child(0)) child->SetLocalScale({scale, scale});
    return skill;
}

void SkillManager::DestroySkill() {
    if (HasLiveSkill()) curSkill->DestroySkill();
    curSkill.Reset();
}

void SkillManager::PauseSkill() {
    // Besides halting the countdown, a pausing status makes UseSkill ignore movements.
    if (TimerObj* t = activeTimer.Get()) t->Pause();
}

void SkillManager::RestoreSkill() {
    if (TimerObj* t = activeTimer.Get()) t->Play();
}

void SkillManager::StopSkill() {
    // The weapon and the product are left alone here; OnActiveTimer is the place that clears them
    // on a stop.
    if (TimerObj* t = activeTimer.Get()) {
        t->autoDestroy = true;
        t->status = TimerStatus::stop;
    }
}

void SkillManager::ChangeSkill(int32_t skillId) {
    // Changes the user's selection only; a weapon already in play and its timer carry on.
    user_().ApplySkill(skillId);
}

void SkillManager::UnlockSkill(int32_t skillId) {
    user_().UnlockSkill(skillId);
}

StoreReceipt SkillManager::BuySkillSizeLv(int32_t skillId) {
    UserData& user = user_();
    // The store is asked for the level after the current one, and the user's level rises only on
    // success, so a refused purchase leaves it unchanged.
    const StoreReceipt receipt = store_.BuySkillSizeLv(user, skillId, Levels(skillId).sizeLv + 1);
    if (receipt == StoreReceipt::successed) user.UpgradeSkillSize(skillId);
    return receipt;
}

StoreReceipt SkillManager::BuySkillDurationLv(int32_t skillId) {
    UserData& user = user_();
    const StoreReceipt receipt = store_.BuySkillDurationLv(user, skillId, Levels(skillId).durationLv + 1);
    if (receipt == StoreReceipt::successed) user.UpgradeSkillDuration(skillId);
    return receipt;
}

int64_t SkillManager::GetSkillSizePrice(int32_t skillId) {
    const SkillSizeProduct& p = store_.GetSkillProduct(skillId).sizeProduct;
    // Priced for the next level, not the current one, and cut to whole gold: at level 2 the factor
    // of level 3 applies, and a factor of 1.25 on a price of 150 gives 187.5, returned as 187.
    const float price = p.GetDiscount_WhichNum(Levels(skillId).sizeLv + 1) * float(p.price);
    return int64_t(price);
}

int64_t SkillManager::GetSkillDurationPrice(int32_t skillId) {
    const SkillDurationProduct& p = store_.GetSkillProduct(skillId).durationProduct;
    const float price = p.GetDiscount_WhichNum(Levels(skillId).durationLv + 1) * float(p.price);
    return int64_t(price);
}

const std::vector<SkillProduct>& SkillManager::GetAllSkils() const {
    return store_.Setting().skills;
}

const SkillProduct& SkillManager::GetSkill(int32_t skillId) const {
    return store_.GetSkillProduct(skillId);
}

const SkillProduct* SkillManager::GetCurSkill() {
    const int32_t id = user_().CurSkillId();
    // This is the user's selection, which can differ from the active curSkillProduct; an id of 0
    // or below means no special weapon is selected.
    if (id <= 0) return nullptr;
    return &store_.GetSkillProduct(id);
}

SkillManager* SkillManager::Of(engine::World& world) {
    return engine::ServiceRegistry::Of(world).FindObject<SkillManager>();
}

}  // namespace pellorin
