#pragma once
// Looks products up by id, prices the n-th unit of a product, checks the player's gold and debits it.
// Purchases never throw: the outcome is a StoreReceipt, and the caller grants the item on success.
// Every change of the player's gold goes through the store, which tells the screens of it.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/core/Event.h"
#include "game/settings/StoreSettings.h"

namespace pellorin {

class UserData;

enum class StoreReceipt : int32_t {
    idError = 0,        // the id is outside its list, or another error occurred while buying
    repeat = 1,         // the truck level is already owned
    successed = 2,      // gold debited; the caller grants the item
    notEnoughGold = 3,  // the player's gold is below the price; nothing changed
    limit = 4,          // the upgrade track or the animal count is at its maximum
};

const char* StoreReceiptName(StoreReceipt receipt);

// A product id outside its list of the store settings.
class StoreOutOfRangeError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// Where credited gold came from, for the designers' reports (the player sees only the balance).
enum class GoldSource : int32_t { Level, Farm, Offline, CheckIn, Radio, Advert, Other };
inline constexpr int kGoldSourceCount = 7;
// "level", "farm", "offline", "checkin", "radio", "advert", "other".
const char* GoldSourceName(GoldSource source);

class GoldStore {
  public:
    explicit GoldStore(std::shared_ptr<const GoldStoreSetting> setting);

    const GoldStoreSetting& Setting() const { return *setting; }

    // Lookups; an id outside 0 … count − 1 throws StoreOutOfRangeError.
    const CarLevel& GetCarProduct(int32_t id) const;
    const CarSkin& GetCarSkinProduct(int32_t id) const;
    const AnimalSeed& GetSeedsProduct(int32_t id) const;
    const FarmAnimal& GetFarmAnimal(int32_t id) const;
    const SkillProduct& GetSkillProduct(int32_t id) const;

    // The price of the whichNum-th unit: the product's factor × its price.
    float RealPrice(const GameProduct& product, int32_t whichNum) const;

    StoreReceipt BuyProduct(UserData& user, const GameProduct& product, int32_t whichNum);
    // repeat when the profile's truck level is not below id.
    StoreReceipt BuyCarLevel(UserData& user, int32_t id, int32_t whichNum);
    // Buys truck level `id` (the first unit) and gives it to the profile: the gold and the level are
    // saved together.
    StoreReceipt UpgradeCarTo(UserData& user, int32_t id);
    // An owned skin is charged again.
    StoreReceipt BuyCarSkin(UserData& user, int32_t id, int32_t whichNum);
    StoreReceipt BuyAnimalSeed(UserData& user, int32_t id, int32_t whichNum);
    // The farm checks the count limit itself.
    StoreReceipt BuyFarmAnimal(UserData& user, int32_t id, int32_t whichNum);
    // limit when the level reached the track's countMax; idError for a weapon the player does not own.
    StoreReceipt BuySkillSizeLv(UserData& user, int32_t id, int32_t whichNum);
    StoreReceipt BuySkillDurationLv(UserData& user, int32_t id, int32_t whichNum);

    // Pays `amount` gold to the player (a negative amount takes it) and raises OnGoldChanged.
    // `source` says where it came from; `advertPart` of it was paid for watching an advert (a doubled
    // settlement, a tripled offline income), reported as an advert's.
    void Credit(UserData& user, float amount, GoldSource source = GoldSource::Other, float advertPart = 0.0f);
    // Raised after the player's gold changed: a purchase debited it or a credit paid it.
    engine::Event<> OnGoldChanged;
    // Raised for every credit (never for a purchase), once per source it paid from.
    engine::Event<GoldSource, float> OnCredited;

    // The seeds held of a seed product the profile holds; 1 for anything else (and for nullptr).
    float CalcDiscount(const UserData& user, const GameProduct* product) const;

    std::shared_ptr<const GoldStoreSetting> setting;
};

}  // namespace pellorin
