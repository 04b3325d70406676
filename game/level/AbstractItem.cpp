/*
 * Filters the physics contacts of an item, and creates, initialises and removes items.
 * ConstructOne instantiates the template and hands over the setting, then Start or an early
 * contact runs InitItem once. Weapon contacts go to the weapon's OnItemContact, those with fences
 * and the bomb wave to the item's own OnGameTrigger, with leftSpawnPoint deciding what gets
 * through. DestroyItem sets destroyed, after which enter contacts do nothing.
 */
#include "game/level/AbstractItem.h"

#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Particles.h"
#include "engine/render/SpriteRenderer.h"
#include "game/economy/GameServices.h"
#include "game/level/LevelContext.h"
#include "game/level/WeaponContact.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {
constexpr float kHitVolume = 0.6f;

// Fences count only once the item has left the spawn area (weapons too, see below).
bool NeedsLeftSpawnPoint(ColliderType t) {
    switch (t) {
        case ColliderType::failureFence:
        case ColliderType::successFence:
            return true;
        default:
            return false;
    }
}
}  // namespace

void AbstractItem::Start() {
    EnsureInitialised();
}

void AbstractItem::EnsureInitialised() {
    if (initialised_) return;
    // Set before InitItem runs, so a call that comes back here from within InitItem returns at
    // once instead of initialising twice.
    initialised_ = true;
    leftSpawnPoint = false;
    InitItem();
}

void AbstractItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (destroyed) return;
    AbsGameCollider* that = Of(other);
    if (!that || !CanCollide() || !that->CanCollide()) return;
    if (WeaponContact* weapon = that->AsWeapon()) {
        // The enter dropped here is not replayed, but a weapon still touching the item once it has
        // left the spawn area reaches it through OnTriggerStay2D.
        if (!leftSpawnPoint) return;
        EnsureInitialised();
        weapon->OnItemContact(*this, *that, TriggerStatus::enter);
        return;
    }
    const ColliderType t = that->GetColliderType();
    // Any type not named below stays false and is dropped. A success fence met with leftSpawnPoint
    // false gives false, the bomb wave gives true in either case, and a gameItem gives false even
    // outside the spawn area.
    bool counts = false;
    if (NeedsLeftSpawnPoint(t))
        counts = leftSpawnPoint;
    else if (t == ColliderType::BombWave)
        counts = true;
    if (!counts) return;
    EnsureInitialised();
    OnGameTrigger(*this, *that, TriggerStatus::enter);
}

void AbstractItem::OnTriggerStay2D(engine::Collider2D& other) {
    AbsGameCollider* that = Of(other);
    if (!that || !CanCollide() || !that->CanCollide()) return;
    // Only weapons hear persisting contacts; each decides whether they mean anything.
    WeaponContact* weapon = that->AsWeapon();
    if (weapon && leftSpawnPoint) {
        EnsureInitialised();
        weapon->OnItemContact(*this, *that, TriggerStatus::stay);
    }
}

void AbstractItem::OnTriggerExit2D(engine::Collider2D& other) {
    // Leaving the spawn area is noted even while the item is inert (no canCollide check).
    AbsGameCollider* that = Of(other);
    if (!that) return;
    if (that->GetColliderType() == ColliderType::protectFence) leftSpawnPoint = true;
    WeaponContact* weapon = that->AsWeapon();
    if (weapon && leftSpawnPoint && CanCollide() && that->CanCollide())
        weapon->OnItemContact(*this, *that, TriggerStatus::exit);
}

void AbstractItem::DestroyItem() {
    if (destroyed) return;
    // Set before the object is destroyed, so a repeated call or a late enter contact finds the
    // item already marked.
    destroyed = true;
    Owner().Destroy();
}

engine::ParticleSystem* AbstractItem::AttackedParticle() {
    if (!setting || setting->particle.particleObj.empty()) return nullptr;
    engine::SceneObject* effect =
        engine::TemplateLibrary::Of(GetWorld()).Instantiate(setting->particle.particleObj);
    effect->SetPosition(Owner().Position());
    effect->SetRotation(0.0f);
    // Inactive children are searched too. When the template has no particle system the result is
    // nullptr, although the effect object is already placed in the scene.
    engine::ParticleSystem* ps = effect->GetComponentInChildren<engine::ParticleSystem>(true);
    if (ps) ps->startColor = setting->particle.color;
    return ps;
}

void AbstractItem::PlayAudio() {
    if (!setting || setting->soundSetting.clip.empty()) return;
    AudioMgr* audio = nullptr;
    if (GameServices* game = GameServices::Find(GetWorld())) audio = game->GetAudioMgr();
    // A world without the game's audio manager (a test scene) may still carry one somewhere.
    if (!audio) audio = GetWorld().FindComponent<AudioMgr>();
    if (audio) audio->PlayOneShot(setting->soundSetting.clip, kHitVolume);
}

// The copy shares the setting object, while flags such as leftSpawnPoint start afresh instead of
// being taken over from this item.
AbstractItem* AbstractItem::CopyOne() const {
    return ConstructOne(GetWorld(), setting);
}

AbstractItem* AbstractItem::ConstructOne(engine::World& world,
                                         std::shared_ptr<const AbstractItemSetting> setting) {
    if (!setting) throw std::invalid_argument("an item cannot be made without its settings");
    engine::SceneObject* obj = engine::TemplateLibrary::Of(world).Instantiate(setting->itemPerfab);
    AbstractItem* item = obj->GetComponent<AbstractItem>();
    if (!item) {
        obj->Destroy();
        throw engine::AssetError(
            setting->itemPerfab, "components",
            "the root object carries no item component (for the item settings \"" + setting->name + "\")");
    }
    // Moved only now because the error above still reads the template and the name from it; after
    // this line the parameter is empty.
    item->setting = std::move(setting);
    return item;
}

LevelContext* AbstractItem::Controller() const {
    return LevelContext::Of(GetWorld());
}

}  // namespace pellorin
