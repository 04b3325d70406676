#pragma once
// The one object that knows which weapon is in use. It creates and drives the weapon object from the
// gesture movements (a swipe per drag by default), runs the activation time of a special weapon (pat
// or basket) and offers the menus the upgrade, price and equip operations of the weapons. Which class
// a weapon product makes is the type its settings entry names (WeaponTypes).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/StoreSettings.h"
#include "game/data/SkillLvData.h"
#include "game/economy/GoldStore.h"
#include "game/level/LevelContext.h"
#include "game/services/TimerObj.h"
#include "game/weapons/AbstractSkill.h"

namespace engine {
class World;
}

namespace pellorin {

struct GameSetting;
class UserData;

class SkillManager : public LevelWeapons {
  public:
    using UserSource = std::function<UserData&()>;

    // What the manager works with: the world weapons and timers live in, the store, the profile (read
    // through `user` at every use, so a reloaded profile is followed) and the game settings with the
    // weapon entries. Product 0 (the swipe) is in use from the start; the store's range error
    // propagates when the skills list is empty.
    SkillManager(engine::World& world, GoldStore& store, UserSource user, const GameSetting& setting);
    ~SkillManager() override;
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    // The world's weapon manager (the one the game's root created); nullptr before it exists.
    static SkillManager* Of(engine::World& world);

    // The live weapon gestures drive (none between drags).
    engine::Ref<AbstractSkill> curSkill;
    // The weapon product in use: product 0 except while a special weapon is active.
    const SkillProduct* curSkillProduct = nullptr;
    // The special weapon's activation timer.
    engine::Ref<TimerObj> activeTimer;

    // Arms a special weapon: its activation timer (real time, not yet counting: it starts with the
    // next movement) and its object at the origin. `handler` runs after the manager's own callback.
    TimerObj* ActiveSkill(int32_t skillId, const TimerObj::Callback& handler);
    // One gesture movement: `position` is the previous world point of the drag, parms[0] the current.
    void UseSkill(engine::Vec3 position, const SkillParams& parms);
    // End of a drag: a swipe is let go (it drains by itself); a pat or basket stays.
    void ResetSkill();
    // Creates the weapon of a product; nullptr when no weapon entry names the id, or no class is
    // registered for the entry's type.
    AbstractSkill* SkillFactory(int32_t SkillProductId, engine::Vec3 position, const SkillParams& parms);
    void DestroySkill();
    void PauseSkill();
    void RestoreSkill();
    // Ends a special weapon at the timer's next step (at settlement).
    void StopSkill() override;

    void ChangeSkill(int32_t skillId);
    void UnlockSkill(int32_t skillId);
    StoreReceipt BuySkillSizeLv(int32_t skillId);
    StoreReceipt BuySkillDurationLv(int32_t skillId);
    // The price of the next level of a track: factor × price, in float, truncated toward zero.
    int64_t GetSkillSizePrice(int32_t skillId);
    int64_t GetSkillDurationPrice(int32_t skillId);
    const std::vector<SkillProduct>& GetAllSkils() const;
    const SkillProduct& GetSkill(int32_t skillId) const;
    // The equipped special weapon; nullptr while the profile's weapon id is 0 or less.
    const SkillProduct* GetCurSkill();

    // The activation time of a special weapon at the profile's duration level.
    float ActiveDuration(int32_t skillId);
    // The pat's or basket's scale at the profile's size level.
    float SkillScale(int32_t skillId);
    // The upgrade levels of a weapon; a weapon the player does not own reads as its starting levels.
    SkillLvData Levels(int32_t skillId);

  private:
    void OnActiveTimer(TimerObj& timer);
    bool HasLiveSkill() const;

    engine::World& world_;
    GoldStore& store_;
    UserSource user_;
    const GameSetting& setting_;
};

}  // namespace pellorin
