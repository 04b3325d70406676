/*
 * Builds the GameSetting from one JSON object. Small readers each fill one nested struct, and
 * ReadGameSetting runs them in turn, handing the load context on to the weapons and to the parts
 * read through Ref. Rules that tie two members together are checked once both are read. The weapon
 * list filled here is what the two lookups at the end search by ProductId.
 */
#include "game/settings/GameSetting.h"

namespace pellorin {

// Each speed passes the struct's own initial value as its fallback, so the defaults are kept in
// one place.
BGSetting ReadBGSetting(const engine::JsonReader& r) {
    BGSetting s;
    s.LayerSpeed1 = r.Float("LayerSpeed1", s.LayerSpeed1);
    s.LayerSpeed2 = r.Float("LayerSpeed2", s.LayerSpeed2);
    s.LayerSpeed3 = r.Float("LayerSpeed3", s.LayerSpeed3);
    return s;
}

SwipeSetting ReadSwipeSetting(const engine::JsonReader& r) {
    SwipeSetting s;
    s.baseValue = ReadFloatIn(r, "baseValue", 0.0f, kMaxImpulse);
    s.powerMin = ReadFloatIn(r, "powerMin", 0.0f, kMaxImpulse);
    s.powerMax = ReadFloatIn(r, "powerMax", 0.0f, kMaxImpulse);
    // Equal powers pass: 5 and 5 is accepted, 5 and 3 is not.
    if (s.powerMax < s.powerMin) r.Fail("powerMax", "expected at least powerMin");
    return s;
}

UserDefaultSetting ReadUserDefaultSetting(const engine::JsonReader& r) {
    UserDefaultSetting s;
    s.carLvId = ReadIntAtLeast(r, "carLvId", 0);
    s.carSkinId = ReadIntAtLeast(r, "carSkinId", 0);
    s.gold = ReadIntAtLeast(r, "gold", 0);
    s.SlowPropLevel = r.Int("SlowPropLevel");
    s.CrazyPropLevel = r.Int("CrazyPropLevel");
    return s;
}

GameEventSetting ReadGameEventSetting(const engine::JsonReader& r) {
    GameEventSetting s;
    s.minTime = ReadIntAtLeast(r, "minTime", 0);
    s.maxTime = ReadIntAtLeast(r, "maxTime", 0);
    if (s.maxTime < s.minTime) r.Fail("maxTime", "expected at least minTime");
    s.lostTime = ReadIntAtLeast(r, "lostTime", 1);
    return s;
}

namespace {
// An address the browser can open: http or https, without spaces or control characters; "" or no
// member is no page.
std::string ReadPageUrl(const engine::JsonReader& r, const std::string& key) {
    const std::string url = r.String(key, "");
    if (url.empty()) return url;
    constexpr size_t kMaxUrl = 2000;
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    bool plain = url.size() <= kMaxUrl;
    // The loop variable must be unsigned: as a signed char, the bytes of non-ASCII UTF-8 text
    // would be negative and fail the test against 0x20.
    for (unsigned char c : url) plain = plain && c > 0x20 && c != 0x7f;
    if (!web || !plain || url.find("://") + 3 >= url.size())
        r.Fail(key, "expected \"\" or a web address (http:// or https://, no spaces, at most 2000 characters)");
    return url;
}
}  // namespace

GameSetting ReadGameSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    GameSetting s;
    s.DangerousPauseTime = ReadFloatIn(r, "DangerousPauseTime", 0.0f, kMaxSeconds);
    s.SpawnOverTime = ReadFloatIn(r, "SpawnOverTime", 0.0f, kMaxSeconds);
    s.CarPosDelta = ReadVec2Within(r, "CarPosDelta", kMaxWorldLength);
    // The time scale of a level; the physics step follows it.
    s.GameSpeed = ReadPositiveAtMost(r, "GameSpeed", kMaxTimeScale);
    s.bgSetting = ReadBGSetting(r.Object("bgSetting"));
    s.spawnSetting = ReadItemSpawnSetting(r.Object("spawnSetting"));
    s.swipeSetting = ReadSwipeSetting(r.Object("swipeSetting"));
    s.userDefault = ReadUserDefaultSetting(r.Object("userDefault"));
    {
        engine::JsonReader c = r.Object("comboSetting");
        s.comboSetting.holdTime = ReadFloatIn(c, "holdTime", 0.0f, kMaxSeconds);
        s.comboSetting.comboMax = c.Int("comboMax");
    }
    {
        engine::JsonReader z = r.Object("zeroFailSetting");
        s.zeroFailSetting.calcTime = z.Float("calcTime");
        s.zeroFailSetting.multiple = z.Float("mulitple");
    }
    s.checkInSetting = ctx.Ref<CheckInSetting>(r, "checkInSetting", ReadCheckInSetting);
    s.eventPrizeSetting = ctx.Ref<EventPrizeSetting>(r, "eventPrizeSetting", ReadEventPrizeSetting);
    s.eventSetting = ReadGameEventSetting(r.Object("eventSetting"));
    {
        engine::JsonReader f = r.Object("failPunishSetting");
        s.failPunishSetting.punishMuli = f.Float("punishMuli");
        s.failPunishSetting.punishCount = ReadFloatAtLeast(f, "punishCount", 0.0f);
    }
    for (const engine::JsonReader& entry : r.ObjectArray("weapons")) s.weapons.push_back(ReadWeaponEntry(entry, ctx));
    s.gamePageUrl = ReadPageUrl(r, "gamePageUrl");
    s.abilitys = ctx.Ref<AbilitySettingManager>(r, "abilitys", ReadAbilitySettingManager);
    s.gameitems = ctx.Ref<GameItemsManager>(r, "gameitems", ReadGameItemsManager);
    return s;
}

// Searches in list order and returns the first match, so a later entry with the same ProductId is
// not reached. Null entries are skipped, and null comes back when nothing matches. The caller
// shares ownership and may keep the weapon longer than this setting.
std::shared_ptr<const AbstractSkillSetting> GameSetting::SharedWeaponOf(int32_t productId) const {
    for (const auto& w : weapons)
        if (w && w->ProductId == productId) return w;
    return nullptr;
}

// The temporary shared pointer is gone on return, but the entry in weapons still owns the object.
// The raw pointer therefore holds only while that entry does; use SharedWeaponOf to keep the
// weapon longer.
const AbstractSkillSetting* GameSetting::WeaponOf(int32_t productId) const {
    return SharedWeaponOf(productId).get();
}

}  // namespace pellorin
