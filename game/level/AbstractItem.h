#pragma once
// The common part of every spawned item (enemies, props, the bomb wave): its settings, its picture,
// the spawn-area and destruction flags, and the item filter on contacts: an item ignores weapons,
// fences and force planes until it has left the protect fence around the spawn point, while the bomb
// wave reaches it at once. Items never react to each other through contacts. A weapon's contact goes
// to the weapon (WeaponContact), which calls the operations below; each kind decides what they mean.
#include <memory>

#include "engine/core/Object.h"
#include "game/settings/ItemSettings.h"
#include "game/level/AbsGameCollider.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class World;
}  // namespace engine

namespace pellorin {

class LevelContext;

class AbstractItem : public AbsGameCollider {
  public:
    // The item's picture (enemies take it from their child "EnemyObj").
    engine::Ref<engine::SpriteRenderer> spriteRender;
    // The kind's settings, set by ConstructOne.
    std::shared_ptr<const AbstractItemSetting> setting;
    // False until the item has left the protect fence; most contacts are ignored before.
    bool leftSpawnPoint = false;
    // Set once the item is being removed.
    bool destroyed = false;
    // Props: escaping or meeting the bomb wave costs no hit points.
    bool isRewardItem = false;
    // Spawned while the rescue feature runs: delivering it scores nothing.
    bool isPunishItem = false;

    // The item filter (see the file comment), then OnGameTrigger.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

    // Before the first frame: leftSpawnPoint := false, then InitItem().
    void Start() override;

    // The kind's own initialisation (before the first frame). The base does nothing.
    virtual void InitItem() {}
    // Marks the item destroyed and destroys its object; a second call does nothing.
    virtual void DestroyItem();
    // The hit effect: the setting's particle template at the item's position, in the setting's
    // colour; nullptr when the setting names none. The effect ends itself.
    virtual engine::ParticleSystem* AttackedParticle();
    // The hit sound, once at volume 0.6, when the setting names a clip.
    virtual void PlayAudio();

    // The setting as a T, or nullptr when it is of another kind.
    template <class T>
    const T* GetSetting() const {
        return dynamic_cast<const T*>(setting.get());
    }
    // A new item of the same kind (same setting), not yet initialised.
    AbstractItem* CopyOne() const;
    // Instantiates setting->itemPerfab (at the top of the scene, the template's own placement) and
    // hands its root's item the setting. The item initialises itself before its first frame, so the
    // caller can place it first. Throws std::invalid_argument without a setting and engine::AssetError
    // when the template's root carries no item component (the instance is destroyed again).
    static AbstractItem* ConstructOne(engine::World& world,
                                      std::shared_ptr<const AbstractItemSetting> setting);

    // True once the item's initialisation has run.
    bool IsInitialised() const { return initialised_; }

    // The running level the item reports to; nullptr when there is none.
    LevelContext* Controller() const;

    // What weapons do to an item, each kind answering in its own way; the base ignores them all.
    // `push` is the weapon's push vector (not yet an impulse); `by` the weapon's collider.
    // A push that holds no grudge: the same pusher pushes once while its contact lasts (the swipe).
    virtual void Push(AbsGameCollider& /*by*/, engine::Vec2 /*push*/) {}
    // A blow followed by a short protection against further blows (the pat).
    virtual void Slap(AbsGameCollider& /*by*/, engine::Vec2 /*push*/) {}
    // A nudge along a plane, with a protection a little longer than a slap's (force planes).
    virtual void Tip(AbsGameCollider& /*by*/, engine::Vec2 /*push*/) {}
    // Caught: the item counts as delivered (the basket).
    virtual void Catch(AbsGameCollider& /*by*/) {}

    // The level keeps enemies and props in separate lists.
    virtual bool IsEnemy() const { return false; }
    virtual bool IsProp() const { return false; }
    // The growth stage (1 to 3) of an animal; 0 for the items that do not grow.
    virtual int32_t GrowthStage() const { return 0; }
    // The spawn point gives some enemies an ability; other items take none and return false.
    virtual bool AttachAbility(AbilityType) { return false; }

  protected:
    // Runs the initialisation now if it has not run yet: an item created during a physics step can meet
    // a collider before its first frame.
    void EnsureInitialised();

  private:
    bool initialised_ = false;
};

}  // namespace pellorin
