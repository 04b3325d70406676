#pragma once
// One animal kind's row of the farm: its picture for its growth stage, name, income per cycle, count,
// price, the progress of its income cycle and a buy button. The farm screen lists them, and the farm
// lessons point into one.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Translation.h"
#include "game/settings/StoreSettings.h"

namespace engine {
class Button;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class DialogBox;
class TimerObj;

// One animal kind's row.
class UIFarmAnimal : public engine::Component {
  public:
    static constexpr float kFlashFrom = -200.0f;
    static constexpr float kFlashTo = 800.0f;
    static constexpr float kFlashSeconds = 2.5f;
    static constexpr float kBuyCheckSeconds = 0.1f;
    static constexpr float kAnimalWordsSeconds = 3.0f;
    static constexpr const char* kUnlockFormat = N_("关卡 {0} 解锁");

    int32_t animalId = 0;
    float prize = 0.0f;  // price of one more animal; 0 while locked
    bool isUnlock = false;
    FarmAnimal farmAnimal;

    engine::Ref<engine::UiImage> ImgAnimal;
    engine::Ref<engine::UiText> TxtName;
    engine::Ref<engine::UiText> TxtIncome;
    engine::Ref<engine::UiText> TxtNum;
    engine::Ref<engine::UiText> TxtPrice;
    engine::Ref<engine::UiText> TxtUnlock;
    engine::Ref<engine::Slider> SliderIncome;
    engine::Ref<engine::SceneObject> Sign;
    engine::Ref<engine::SceneObject> PriceGroup;
    engine::Ref<engine::SceneObject> ImgFlash;
    engine::Ref<engine::Button> BtnBuy;
    engine::Ref<DialogBox> DialogBoxAnimal;
    engine::Ref<engine::SceneObject> ChickenPurchase;
    engine::Ref<engine::SceneObject> ChickenEvolve;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh(const FarmAnimal& farmAnim);
    // The product with that id from the farm.
    void Refresh(int32_t animId);
    void RefreshUI(int32_t id, const std::string& picture, const std::string& name, const std::string& income,
                   const std::string& count, const std::string& price, float incomeProgress, float countProgress,
                   bool unlocked, bool showSign, const std::string& unlockText, bool countLimit);
    void TimerHandler(TimerObj& timer);
    void RefreshBtnBuy();
    void PlayStageParticle();
    void BtnBuyOnClick();
    void BtnAnimalOnClick();

  private:
    void Shake();
    // The shake, and a bubble saying why: the level that unlocks the animal, or the gold still missing.
    void Refuse();
    uint64_t buyCheck_ = 0;
    engine::Tween flash_;
};

}  // namespace pellorin
