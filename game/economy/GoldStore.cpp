/*
 * Turns a product id and a unit number into a purchase: the id is looked up in the settings, the
 * unit is priced, the balance is compared, and the gold is debited through Credit. The typed Buy
 * methods add their own checks, such as ownership or a level limit, and then hand over to
 * BuyProduct. Lookups throw on a bad id, and the Buy methods turn that into a receipt. Apart from
 * UpgradeCarTo, they only take the gold, and granting the item is left to the caller.
 */
#include "game/economy/GoldStore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {

// Bounds check shared by the lookups. The reference points into the settings object, so it is
// valid only while that object lives.
template <class T>
const T& At(const std::vector<T>& list, int32_t id, const char* message) {
    if (id < 0 || size_t(id) >= list.size()) throw StoreOutOfRangeError(message);
    return list[size_t(id)];
}

}  // namespace

const char* StoreReceiptName(StoreReceipt receipt) {
    switch (receipt) {
        case StoreReceipt::idError:
            return "idError";
        case StoreReceipt::repeat:
            return "repeat";
        case StoreReceipt::successed:
            return "successed";
        case StoreReceipt::notEnoughGold:
            return "notEnoughGold";
        case StoreReceipt::limit:
            return "limit";
    }
    // Reached only by a value outside the enumerators, for example one cast from a number.
    return "unknown";
}

GoldStore::GoldStore(std::shared_ptr<const GoldStoreSetting> s)
    : setting(s ? std::move(s) : std::make_shared<const GoldStoreSetting>()) {}

const CarLevel& GoldStore::GetCarProduct(int32_t id) const {
    return At(setting->carLevel, id, "car id is out of carlevel setting range");
}

const CarSkin& GoldStore::GetCarSkinProduct(int32_t id) const {
    return At(setting->carSkins, id, "carSkin id is out of carSkins setting range");
}

const AnimalSeed& GoldStore::GetSeedsProduct(int32_t id) const {
    return At(setting->animalSeed, id, "seed id is out of animalSeed setting range");
}

const FarmAnimal& GoldStore::GetFarmAnimal(int32_t id) const {
    return At(setting->farmAnimal, id, "farmAnimal id is out of farmAnimal setting range");
}

const SkillProduct& GoldStore::GetSkillProduct(int32_t id) const {
    return At(setting->skills, id, "skill id is out of skills setting range");
}

float GoldStore::RealPrice(const GameProduct& product, int32_t whichNum) const {
    // A factor of 1.5 on a price of 200 gives 300.
    return product.GetDiscount_WhichNum(whichNum) * float(product.price);
}

const char* GoldSourceName(GoldSource source) {
    switch (source) {
        case GoldSource::Level: return "level";
        case GoldSource::Farm: return "farm";
        case GoldSource::Offline: return "offline";
        case GoldSource::CheckIn: return "checkin";
        case GoldSource::Radio: return "radio";
        case GoldSource::Advert: return "advert";
        case GoldSource::Other: break;
    }
    return "other";
}

void GoldStore::Credit(UserData& user, float amount, GoldSource source, float advertPart) {
    user.AddGold(amount);
    // Raised once per call, after the balance changed and for debits too, so listeners read the
    // new gold.
    OnGoldChanged.Raise();
    // A debit (a purchase) is no source of gold.
    if (amount <= 0.0f) return;
    // The early return guarantees a positive amount, which clamp needs as its upper bound. A level
    // payout of 150 collected at multiple 2 arrives as amount 300 with advertPart 150, and is
    // reported as 150 for the level and 150 for the advert. A part that comes to zero is not
    // reported.
    advertPart = std::clamp(advertPart, 0.0f, amount);
    if (amount - advertPart > 0.0f) OnCredited.Raise(source, amount - advertPart);
    if (advertPart > 0.0f) OnCredited.Raise(GoldSource::Advert, advertPart);
}

StoreReceipt GoldStore::BuyProduct(UserData& user, const GameProduct& product, int32_t whichNum) {
    try {
        float price = RealPrice(product, whichNum);
        // A price factor gone wrong (a curve below -1, an overflow) must neither pay the player nor
        // turn the balance into NaN.
        if (!std::isfinite(price) || price < 0.0f) {
            Debugger::LogError("price of product " + product.name + " (id " + std::to_string(product.id) +
                              ", unit " + std::to_string(whichNum) + ") is " + std::to_string(price));
            return StoreReceipt::idError;
        }
        // A price equal to the balance is accepted and leaves zero. A NaN price would slip through
        // this comparison, which is why it is rejected above.
        if (user.Gold() < price) return StoreReceipt::notEnoughGold;
        Credit(user, -price);
        return StoreReceipt::successed;
    } catch (const std::exception& e) {
        Debugger::LogException(e);
        return StoreReceipt::idError;
    }
}

StoreReceipt GoldStore::BuyCarLevel(UserData& user, int32_t id, int32_t whichNum) {
    try {
        // The lookup comes first, so an id of -1 gives idError and not repeat.
        const CarLevel& car = GetCarProduct(id);
        // Level ids count as ordered: with level 3 held, 3 and 2 give repeat, while 5 goes on to
        // be priced.
        if (user.CarLevelId() >= id) return StoreReceipt::repeat;
        return BuyProduct(user, car, whichNum);
    } catch (const std::exception&) {
        return StoreReceipt::idError;
    }
}

StoreReceipt GoldStore::UpgradeCarTo(UserData& user, int32_t id) {
    // Must be opened before the purchase, so that the debit and the new level fall within the same
    // save.
    PlayerPrefsGame::SaveScope save(user.Prefs());
    const StoreReceipt receipt = BuyCarLevel(user, id, 1);
    if (receipt == StoreReceipt::successed) user.SetCarId(id);
    return receipt;
}

StoreReceipt GoldStore::BuyCarSkin(UserData& user, int32_t id, int32_t whichNum) {
    try {
        // BuyProduct handles its own exceptions; the try is here for the lookup, which runs before
        // it. The seed and animal purchases below work the same way.
        return BuyProduct(user, GetCarSkinProduct(id), whichNum);
    } catch (const std::exception&) {
        return StoreReceipt::idError;
    }
}

StoreReceipt GoldStore::BuyAnimalSeed(UserData& user, int32_t id, int32_t whichNum) {
    try {
        return BuyProduct(user, GetSeedsProduct(id), whichNum);
    } catch (const std::exception&) {
        return StoreReceipt::idError;
    }
}

StoreReceipt GoldStore::BuyFarmAnimal(UserData& user, int32_t id, int32_t whichNum) {
    try {
        return BuyProduct(user, GetFarmAnimal(id), whichNum);
    } catch (const std::exception&) {
        return StoreReceipt::idError;
    }
}

StoreReceipt GoldStore::BuySkillSizeLv(UserData& user, int32_t id, int32_t whichNum) {
    try {
        const SkillProduct& skill = GetSkillProduct(id);
        const SkillLvData* lv = user.SkillsLevel().Find(id);
        if (!lv) return StoreReceipt::idError;
        // Checked before the price, so a maxed track answers limit even when the player is short
        // of gold. With a countMax of 5, levels 0 to 4 can be raised and 5 cannot.
        if (lv->sizeLv >= skill.sizeProduct.countMax) return StoreReceipt::limit;
        return BuyProduct(user, skill.sizeProduct, whichNum);
    } catch (const std::exception&) {
        return StoreReceipt::idError;
    }
}

StoreReceipt GoldStore::BuySkillDurationLv(UserData& user, int32_t id, int32_t whichNum) {
    try {
        const SkillProduct& skill = GetSkillProduct(id);
        const SkillLvData* lv = user.SkillsLevel().Find(id);
        if (!lv) return StoreReceipt::idError;
        if (lv->durationLv >= skill.durationProduct.countMax) return StoreReceipt::limit;
        // Size and duration are separate products, each with its own price, factor and maximum, so
        // one track's level does not affect the other.
        return BuyProduct(user, skill.durationProduct, whichNum);
    } catch (const std::exception&) {
        return StoreReceipt::idError;
    }
}

// Despite the name, this returns a held count, not a price factor: 4 seeds give 4.0, and a stored
// count of 0 gives 0, not 1. The cast yields null for a null product or another product type,
// which leads to the fallback.
float GoldStore::CalcDiscount(const UserData& user, const GameProduct* product) const {
    if (const auto* seed = dynamic_cast<const AnimalSeed*>(product))
        if (const int32_t* held = user.BoughtSeeds().Find(seed->id)) return float(*held);
    return 1.0f;
}

}  // namespace pellorin
