#pragma once
// Everything gold buys, as authored in the gold store settings: truck levels and skins, seeds, farm
// animals and the weapons with their two upgrade tracks. Each product knows the price factor of its
// n-th unit; the store multiplies it with `price`.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Curve.h"
#include "game/settings/SettingsCommon.h"

namespace pellorin {

struct IBuyDiscount {
    virtual ~IBuyDiscount() = default;
    virtual float GetDiscount_BuyCount(int32_t buyCount) const = 0;
    // Price factor of the whichNum-th unit, counting from 1.
    virtual float GetDiscount_WhichNum(int32_t whichNum) const = 0;
};

struct DiscountHelper {
    // (whichNum − 1) × multiple + 1
    static float LinearDiscount(float multiple, int32_t whichNum);
    // (multiple + 1)^(whichNum − 1)
    static float IncreaseDiscount(float multiple, int32_t whichNum);
};

struct GameProduct : IBuyDiscount {
    int32_t id = 0;  // position in its list
    std::string name;
    std::string content_1;
    std::string content_2;
    int32_t price = 0;
    std::string UIImage;  // "" while there is no picture

    float GetDiscount_BuyCount(int32_t) const override { return 1.0f; }
    float GetDiscount_WhichNum(int32_t) const override { return 1.0f; }
};

struct CarLevel : GameProduct {
    int32_t capacity = 0;  // the truck's hit points at this level
};

struct CarSkin : GameProduct {
    std::string CarPerfab;  // template of the truck body
    std::string UIlockImage;
};

struct GoldProduct : GameProduct {};

struct AnimalSeed : GameProduct {
    int32_t UnlockLevel = 0;
    // The n-th seed costs n times the price.
    float GetDiscount_WhichNum(int32_t whichNum) const override { return float(whichNum); }
};

struct FarmAnimal : GameProduct {
    std::string img_Unlock;
    int32_t UnlockLevel = 0;
    int32_t num_stage1 = 0;
    std::string img_stage1;
    int32_t num_stage2 = 0;
    std::string img_stage2;
    int32_t num_stage3 = 0;
    std::string img_stage3;
    int32_t countMax = 1;
    float priceMultiple = 0.0f;
    engine::AnimationCurve priceCurve;  // over n / countMax
    float income = 0.0f;
    float incomeMultiple = 0.0f;
    engine::AnimationCurve incomeCurve;  // over count / countMax
    float incomeCycle = 1.0f;            // s
    engine::AnimationCurve cycleCurve;

    // (1 + priceCurve(n / countMax) × priceMultiple)^(n − 1)
    float GetDiscount_WhichNum(int32_t whichNum) const override;
};

// The size track of a weapon: `price` is the track's base price.
struct SkillSizeProduct : GameProduct {
    int32_t countMax = 1;
    float priceMultiple = 0.0f;
    engine::MinMaxCurve priceCurve;  // over n / countMax
    float size = 1.0f;
    engine::MinMaxCurve sizeCurve;  // over the level number itself

    float GetDiscount_WhichNum(int32_t whichNum) const override;
    // The size curve at level n (to be multiplied by `size`).
    float CalcSizeDiscount_WhichNum(int32_t n) const { return sizeCurve.Evaluate(float(n)); }
};

// The duration track of a weapon.
struct SkillDurationProduct : GameProduct {
    int32_t countMax = 1;
    float priceMultiple = 0.0f;
    engine::MinMaxCurve priceCurve;
    float duration = 0.0f;  // s
    engine::MinMaxCurve durationCurve;

    float GetDiscount_WhichNum(int32_t whichNum) const override;
    float CalcDurationDiscount_WhichNum(int32_t n) const { return durationCurve.Evaluate(float(n)); }
};

struct SkillProduct : GameProduct {
    int32_t UnlockLevel = 0;
    std::string UILockImage;
    std::string UIDisableImage;
    SkillSizeProduct sizeProduct;
    SkillDurationProduct durationProduct;
};

struct GoldStoreSetting {
    GoldProduct defaultGoldProduct;  // its UIImage is the gold icon
    std::vector<CarSkin> carSkins;
    std::vector<CarLevel> carLevel;  // index = truck level
    std::vector<AnimalSeed> animalSeed;
    std::vector<FarmAnimal> farmAnimal;
    std::vector<SkillProduct> skills;  // index = weapon id; 0 is the swipe
};

// Every list gets ids from positions; absent lists read as empty.
GoldStoreSetting ReadGoldStoreSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
