/*
 * Reads the gold store's product lists and computes the factors by which a product's price changes
 * with the number of the purchase. ReadGoldStoreSetting reads the default product and then each
 * list through ReadProducts, which calls the reader for the element type and numbers the entries
 * by position. The readers put the shared product fields in first and refuse values that later
 * arithmetic cannot take, such as a countMax of 0. The factor methods rely on those limits and do
 * not test them again.
 */
#include "game/settings/StoreSettings.h"

#include <cmath>

namespace pellorin {

// Grows by the same step per purchase: with multiple 0.1 the first gives 1, the second 1.1 and the
// third 1.2. whichNum counts from 1.
float DiscountHelper::LinearDiscount(float multiple, int32_t whichNum) {
    return float(whichNum - 1) * multiple + 1.0f;
}

// Compounds instead of adding: with multiple 0.1 the third purchase gives 1.1 squared, 1.21, where
// the linear form gives 1.2. The first gives 1.
float DiscountHelper::IncreaseDiscount(float multiple, int32_t whichNum) {
    return std::pow(multiple + 1.0f, float(whichNum - 1));
}

// The curve is sampled at the purchase's share of countMax, and the result sets the growth rate
// for the whole power. With countMax 10, whichNum 5, a curve value of 0.5 there and priceMultiple
// 0.2, the rate is 0.1 and the factor 1.1 to the 4th, about 1.46. The first purchase has exponent
// 0 and gives 1 whatever the curve says.
float FarmAnimal::GetDiscount_WhichNum(int32_t whichNum) const {
    float x = float(whichNum) / float(countMax);
    return std::pow(1.0f + priceCurve.Evaluate(x) * priceMultiple, float(whichNum - 1));
}

// The same formula as for farm animals, with the curve-scaled rate passed to IncreaseDiscount.
// countMax, curve and multiple belong to the size track, so its price moves independently of the
// duration track.
float SkillSizeProduct::GetDiscount_WhichNum(int32_t whichNum) const {
    return DiscountHelper::IncreaseDiscount(
        priceCurve.Evaluate(float(whichNum) / float(countMax)) * priceMultiple, whichNum);
}

float SkillDurationProduct::GetDiscount_WhichNum(int32_t whichNum) const {
    return DiscountHelper::IncreaseDiscount(
        priceCurve.Evaluate(float(whichNum) / float(countMax)) * priceMultiple, whichNum);
}

namespace {
// Fills the fields common to all products. The id read here lasts for a product read on its own,
// such as the default gold product; in the lists ReadProducts overwrites it.
void ReadGameProduct(const engine::JsonReader& r, const engine::AssetRoot& assets, GameProduct& p) {
    p.id = r.Int("id", 0);
    p.name = r.String("name");
    p.content_1 = r.String("content_1");
    p.content_2 = r.String("content_2");
    p.price = ReadIntAtLeast(r, "price", 0);
    p.UIImage = ReadPictureRef(r, "UIImage", assets);
}

CarLevel ReadCarLevel(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    CarLevel c;
    ReadGameProduct(r, assets, c);
    c.capacity = ReadIntAtLeast(r, "capacity", 1);
    return c;
}

CarSkin ReadCarSkin(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    CarSkin c;
    ReadGameProduct(r, assets, c);
    c.CarPerfab = ReadTemplateRef(r, "CarPerfab", assets);
    c.UIlockImage = ReadPictureRef(r, "UIlockImage", assets);
    return c;
}

AnimalSeed ReadAnimalSeed(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    AnimalSeed s;
    ReadGameProduct(r, assets, s);
    s.UnlockLevel = ReadIntAtLeast(r, "UnlockLevel", 0);
    return s;
}

FarmAnimal ReadFarmAnimal(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    FarmAnimal a;
    ReadGameProduct(r, assets, a);
    a.img_Unlock = ReadPictureRef(r, "img_Unlock", assets);
    a.UnlockLevel = ReadIntAtLeast(r, "UnlockLevel", 0);
    a.num_stage1 = ReadIntAtLeast(r, "num_stage1", 0);
    a.img_stage1 = ReadPictureRef(r, "img_stage1", assets);
    a.num_stage2 = ReadIntAtLeast(r, "num_stage2", 0);
    a.img_stage2 = ReadPictureRef(r, "img_stage2", assets);
    a.num_stage3 = ReadIntAtLeast(r, "num_stage3", 0);
    a.img_stage3 = ReadPictureRef(r, "img_stage3", assets);
    // Equal thresholds are allowed: with num_stage2 at 5, a num_stage3 of 5 passes and 4 is
    // refused.
    if (a.num_stage3 < a.num_stage2) r.Fail("num_stage3", "expected at least num_stage2");
    // Price and income factors divide by countMax.
    a.countMax = ReadIntAtLeast(r, "countMax", 1);
    // The JSON key is spelled differently from the field, and settings files have to use the key
    // as written here. The same goes for incomeMulitple.
    a.priceMultiple = r.Float("priceMulitple");
    a.priceCurve = engine::AnimationCurve::Read(r, "priceCurve");
    a.income = ReadFloatAtLeast(r, "income", 0.0f);
    a.incomeMultiple = r.Float("incomeMulitple");
    a.incomeCurve = engine::AnimationCurve::Read(r, "incomeCurve");
    // Income per second and the offline cycles divide by the cycle length.
    a.incomeCycle = r.Float("incomeCycle");
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // a plain "<= 0" test would let NaN through.
    if (!(a.incomeCycle > 0.0f)) r.Fail("incomeCycle", "expected a cycle length above 0 seconds");
    a.cycleCurve = engine::AnimationCurve::Read(r, "cycleCurve");
    return a;
}

// Reads what the size and duration tracks have in common. Each track is a product itself, with its
// own price and picture, and the caller adds the one value and curve that differ.
template <class T>
void ReadTrackBase(const engine::JsonReader& r, const engine::AssetRoot& assets, T& t) {
    ReadGameProduct(r, assets, t);
    // At least 1, because GetDiscount_WhichNum divides by it.
    t.countMax = ReadIntAtLeast(r, "countMax", 1);
    t.priceMultiple = r.Float("priceMulitple");
    t.priceCurve = engine::MinMaxCurve::Read(r, "priceCurve");
}

SkillProduct ReadSkillProduct(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    SkillProduct s;
    ReadGameProduct(r, assets, s);
    s.UnlockLevel = ReadIntAtLeast(r, "UnlockLevel", 0);
    s.UILockImage = ReadPictureRef(r, "UILockImage", assets);
    s.UIDisableImage = ReadPictureRef(r, "UIDisableImage", assets);
    {
        // The nested reader t replaces r inside this block, so the track's price and countMax come
        // from "sizeProduct" and not from the skill around it.
        engine::JsonReader t = r.Object("sizeProduct");
        ReadTrackBase(t, assets, s.sizeProduct);
        s.sizeProduct.size = t.Float("size");
        s.sizeProduct.sizeCurve = engine::MinMaxCurve::Read(t, "sizeCurve");
    }
    {
        engine::JsonReader t = r.Object("durationProduct");
        ReadTrackBase(t, assets, s.durationProduct);
        s.durationProduct.duration = ReadFloatAtLeast(t, "duration", 0.0f);
        s.durationProduct.durationCurve = engine::MinMaxCurve::Read(t, "durationCurve");
    }
    return s;
}

template <class T, class ReadFn>
std::vector<T> ReadProducts(const engine::JsonReader& r, const std::string& key,
                            const engine::AssetRoot& assets, ReadFn read) {
    std::vector<T> out =
        ReadOptionalObjectList<T>(r, key, [&](const engine::JsonReader& e) { return read(e, assets); });
    // Position wins over an id written in the file: the third entry gets id 2 even if the file
    // says 7. The cross-checks at load depend on this, since they test ids against list sizes and
    // index the lists with them. Reordering a list therefore changes what existing ids refer to.
    for (size_t i = 0; i < out.size(); ++i) out[i].id = int32_t(i);
    return out;
}
}  // namespace

GoldStoreSetting ReadGoldStoreSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    const engine::AssetRoot& a = ctx.Assets();
    GoldStoreSetting s;
    // Read directly and not as part of a list, so this product keeps the id from its file, or 0
    // without one.
    ReadGameProduct(r.Object("defaultGoldProduct"), a, s.defaultGoldProduct);
    s.carSkins = ReadProducts<CarSkin>(r, "carSkins", a, ReadCarSkin);
    s.carLevel = ReadProducts<CarLevel>(r, "carLevel", a, ReadCarLevel);
    s.animalSeed = ReadProducts<AnimalSeed>(r, "animalSeed", a, ReadAnimalSeed);
    s.farmAnimal = ReadProducts<FarmAnimal>(r, "farmAnimal", a, ReadFarmAnimal);
    s.skills = ReadProducts<SkillProduct>(r, "skills", a, ReadSkillProduct);
    return s;
}

}  // namespace pellorin
