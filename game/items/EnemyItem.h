#pragma once
// The animals that fly across the play field. Weapons and force planes push them (through the item
// operations their WeaponContact calls); a pushed enemy
// reaching the truck (or caught by the basket) scores its stage's points, one falling out through a
// failure fence or caught in the bomb wave costs them in hit points. The farm's count of the animal it
// stands for picks one of three growth stages: picture, size and points.
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/level/AbstractItem.h"

namespace pellorin {

struct SwipeSetting;

class EnemyItem : public AbstractItem {
  public:
    bool IsEnemy() const override { return true; }
    // The stage picked at the initialisation; before it, the one the farm's count gives.
    int32_t GrowthStage() const override;
    // Gives the enemy the ability of that kind (AbilityFactory).
    bool AttachAbility(AbilityType type) override;
    struct EnemyData {
        int32_t productId = 0;
        const EnemyStageSetting* stage = nullptr;  // points into the item's setting
    };
    using AttackedHandler = engine::Delegate<void()>;
    // The farm's growth stage (1…3) of an animal id.
    using StageSource = std::function<int32_t(int32_t productId)>;

    static constexpr const char* kEnemyObjName = "EnemyObj";
    static constexpr const char* kBurningObjName = "BurningObj";
    static constexpr float kPatProtectSeconds = 0.1f;
    static constexpr float kForcePlaneProtectSeconds = 0.15f;

    EnemyData data;
    // The last weapon or force plane that pushed it: one swipe never pushes the same enemy twice.
    engine::Ref<AbsGameCollider> lastOther;
    // False until the first push: the truck only counts pushed enemies.
    bool canSuccessTrigger = false;
    // Short protection after a pat or a force-plane push (pats, force planes and the basket ignored).
    bool isProtected = false;
    engine::Ref<engine::SceneObject> enemyObj;  // not used
    // Raised after every push.
    engine::Event<> OnAttacked;
    // Burning (a perfect strike): keeps the burning picture.
    bool isBurning = false;

    ColliderType GetColliderType() const override { return ColliderType::Enemy; }
    void InitItem() override;
    // The fences and the bomb wave; weapons come through the operations below.
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;
    // Each takes the weapon's push vector through CalcRealForce and then BeAttacked. A push is ignored
    // from the last pusher; a slap or a tip is ignored while protected and then protects for
    // kPatProtectSeconds or kForcePlaneProtectSeconds. A zero vector moves nothing and forgets the
    // pusher, so it can push later.
    void Push(AbsGameCollider& by, engine::Vec2 push) override;
    void Slap(AbsGameCollider& by, engine::Vec2 push) override;
    void Tip(AbsGameCollider& by, engine::Vec2 push) override;
    // Delivered (scores as if it reached the truck) unless protected.
    void Catch(AbsGameCollider& by) override;
    // A push: the body stops, then takes `force` as an impulse; the hit picture, effect, sound and
    // vibration follow, then OnAttacked.
    virtual void BeAttacked(engine::Vec2 force);
    // A weapon's push vector as an impulse, with the running game's swipe force setting.
    engine::Vec2 CalcRealForce(engine::Vec2 v) const;
    // (v normalised) × clamp(baseValue × |v|, powerMin, powerMax); zero for a zero vector.
    static engine::Vec2 CalcRealForce(engine::Vec2 v, const SwipeSetting& w);
    void AddOnAttacked(const AttackedHandler& handler) { OnAttacked.Add(handler); }
    void RemoveOnAttacked(const AttackedHandler& handler) { OnAttacked.Remove(handler); }
    // Switches to the burning look (picture, size, the "BurningObj" fire). Score and flight unchanged.
    void Burning();

    // The selected stage (nullptr before the initialisation).
    const EnemyStageSetting* Stage() const { return data.stage; }
    // The stage record of the setting for a stage number (1, 2 or 3; others count as 1).
    static const EnemyStageSetting& StageOf(const EnemySetting& setting, int32_t stage);
    // The growth stage of an animal kind as the world's farm reports it; stage 1 for every animal in a
    // world without a farm, and for an id the farm does not list.
    static int32_t GetAnimalStage(engine::World& world, int32_t productId);
    // Replaces the world's stage lookup (tools and tests); nullptr: the world's farm again.
    static void SetStageSource(engine::World& world, StageSource source);

  protected:
    // A slap or a tip: ignored while protected, then a push with `seconds` of protection.
    void ProtectedPush(AbsGameCollider& by, engine::Vec2 push, float seconds);
    // Hands the stage's points to the controller (unless a punish item) and removes the enemy.
    void Deliver();
    // Protection for `seconds` of real time, then it clears itself.
    void Protect(float seconds);
    // Picture `sprite` on the picture object, scaled so its larger side is the stage's size; the
    // circular trigger follows (world radius size / 2).
    void ApplyPicture(const std::string& sprite);

};

}  // namespace pellorin
