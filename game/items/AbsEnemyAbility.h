#pragma once
// What an enemy may get on top of its flight: a component on the enemy's scene object that prepares
// itself before its first frame and removes itself once it is used or cancelled. The spawn point draws
// one from the level's list and hands it out through AbilityFactory.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/settings/ItemSettings.h"

namespace pellorin {

class EnemyItem;

class AbsEnemyAbility : public engine::Component {
  public:
    // The owner; a handle, since the enemy may go before the ability hears of it.
    engine::Ref<EnemyItem> enemy;
    // The ability's settings record (none for the normal ability). Shares the life of the settings asset
    // that holds it.
    std::shared_ptr<const AbilitySetting> setting;

    // Makes the ability act (its moment is the ability's own business).
    virtual void UseAbility() = 0;
    // Before the ability's first frame.
    virtual void PrepareAbility() = 0;
    // The "when destroyed" step of every ability: after CancelAbility or together with the enemy. The
    // base does nothing.
    void OnDestroy() override {}

    void SetUp(EnemyItem* owner, std::shared_ptr<const AbilitySetting> abilitySetting);
    // Removes this ability from the enemy (at the end of the frame). Repeating it does nothing more.
    void CancelAbility();
    // True once the ability has been cancelled or is going with its enemy: it must not act any more.
    bool IsCancelled() const { return IsDestroying() || Owner().IsDestroying(); }

    // Adds a T to the enemy's scene object and sets it up. It prepares itself before its first frame.
    template <class T>
    static T* CreateAbility(EnemyItem& who, std::shared_ptr<const AbilitySetting> abilitySetting);

    // The setting as a T, or nullptr when it is of another kind (or there is none).
    template <class T>
    const T* GetSetting() const {
        return dynamic_cast<const T*>(setting.get());
    }

    // Runs PrepareAbility; an ability without an enemy (never set up) cancels itself instead.
    void Start() override;

  private:
    static engine::SceneObject& OwnerOf(EnemyItem& who);
};

// The ability that does nothing: the enemy flies as if it had none.
class NormalAbility : public AbsEnemyAbility {
  public:
    void UseAbility() override {}
    void PrepareAbility() override {}
};

template <class T>
T* AbsEnemyAbility::CreateAbility(EnemyItem& who, std::shared_ptr<const AbilitySetting> abilitySetting) {
    T* ability = OwnerOf(who).AddComponent<T>();
    ability->SetUp(&who, std::move(abilitySetting));
    return ability;
}

}  // namespace pellorin
