/*
 * Turns weapon settings files into typed records, choosing the reader by the type name in the game
 * settings' weapon entry. ReadWeaponEntry looks the name up in the WeaponSettingTypes registry,
 * loads the file through the context and stamps the type on the record. The registry is one shared
 * object that starts with the three built-in types, and a further type has to be added before an
 * entry naming it is read. The readers share ReadAbstractSkillSetting for the common fields and
 * return values, which Shared wraps into pointers to the common base.
 */
#include "game/settings/SkillSettings.h"

namespace pellorin {

namespace {
// An optional one-line text: a line break or a text longer than the screen's box is refused here.
std::string ReadBoundedText(const engine::JsonReader& r, const std::string& key, size_t maxBytes) {
    std::string text = r.String(key, "");
    // The limit counts bytes, not characters: a 48-byte title passes and a 49-byte one is refused,
    // and a letter such as "é" uses two bytes of UTF-8.
    if (text.size() > maxBytes)
        r.Fail(key, "is " + std::to_string(text.size()) + " bytes long; at most " + std::to_string(maxBytes) +
                        " fit the weapon screen");
    if (text.find('\n') != std::string::npos) r.Fail(key, "must be one line");
    return text;
}

// Fills the common part in place through a base reference, so each reader can pass its own derived
// record. The type is not read here, because it stands in the weapon entry and not in this file.
void ReadAbstractSkillSetting(const engine::JsonReader& r, AbstractSkillSetting& out) {
    ReadAbstractSetting(r, out);
    out.ProductId = ReadIntAtLeast(r, "ProductId", 0);
    out.title = ReadBoundedText(r, "title", kMaxWeaponTitleBytes);
    out.description = ReadBoundedText(r, "description", kMaxWeaponDescriptionBytes);
}

// A period of a repeating routine: zero would make it spin within one frame.
float ReadPeriod(const engine::JsonReader& r, const std::string& key) {
    return ReadPositiveAtMost(r, key, kMaxSeconds);
}

// A template, because PatSkillSetting and BasketSkillSetting declare the same three durations
// separately and have no common base that holds them.
template <class T>
T ReadTweenSkill(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    T s;
    ReadAbstractSkillSetting(r, s);
    // These are lengths of single tweens and a timer, not periods of a repeating routine, so their
    // range starts at 0 instead of going through ReadPeriod.
    s.moveTweenDuration = ReadFloatIn(r, "moveTweenDuration", 0.0f, kMaxSeconds);
    s.rotateTweenDuration = ReadFloatIn(r, "rotateTweenDuration", 0.0f, kMaxSeconds);
    s.destroyTimerDuration = ReadFloatIn(r, "destroyTimerDuration", 0.0f, kMaxSeconds);
    s.skillPrefab = ReadTemplateRef(r, "skillPrefab", ctx.Assets());
    return s;
}

// Adapts a reader that returns a value to the registry's signature. The reader is captured by copy
// because the returned function outlives this call, and make_shared<T> keeps the full derived
// record behind the base pointer.
template <class T, class ReadFn>
WeaponSettingReader Shared(ReadFn read) {
    return [read](const engine::JsonReader& r, SettingsLoadContext& ctx) -> std::shared_ptr<AbstractSkillSetting> {
        return std::make_shared<T>(read(r, ctx));
    };
}
}  // namespace

SwipeSkillSetting ReadSwipeSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    SwipeSkillSetting s;
    ReadAbstractSkillSetting(r, s);
    s.PerfectDuration = ReadPeriod(r, "PerfectDuration");
    s.colliderDuration = ReadPeriod(r, "colliderDuration");
    s.edgeRadius = ReadFloatIn(r, "edgeRadius", 0.0f, kMaxWorldLength);
    s.artDuration = ReadPeriod(r, "artDuration");
    s.artCurve = engine::AnimationCurve::Read(r, "artCurve");
    engine::JsonReader mat = r.Object("artMat");
    s.artMat.startColor = mat.ReadColor("startColor");
    s.artMat.endColor = mat.ReadColor("endColor");
    s.pointDistance = ReadFloatIn(r, "pointDistance", 0.0f, kMaxWorldLength);
    // At least two points, since a path needs two to have a length.
    s.pointCount = ReadIntAtLeast(r, "pointCount", 2);
    s.pointInitCount = ReadIntAtLeast(r, "pointInitCount", 0);
    s.tweenDistance = ReadFloatIn(r, "tweenDistance", 0.0f, kMaxWorldLength);
    s.skillParticle = ReadTemplateRef(r, "skillParticle", ctx.Assets());
    s.burnPathDuration = ReadPeriod(r, "burnPathDuration");
    s.burnPahParticle = ReadTemplateRef(r, "burnPahParticle", ctx.Assets());
    return s;
}

PatSkillSetting ReadPatSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    return ReadTweenSkill<PatSkillSetting>(r, ctx);
}

BasketSkillSetting ReadBasketSkillSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    return ReadTweenSkill<BasketSkillSetting>(r, ctx);
}

AbstractSkillSetting ReadWeaponSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    AbstractSkillSetting s;
    ReadAbstractSkillSetting(r, s);
    s.skillPrefab = ReadTemplateRef(r, "skillPrefab", ctx.Assets());
    return s;
}

WeaponSettingTypes::WeaponSettingTypes() {
    Add("Swipe", Shared<SwipeSkillSetting>(ReadSwipeSkillSetting));
    Add("Pat", Shared<PatSkillSetting>(ReadPatSkillSetting));
    Add("Basket", Shared<BasketSkillSetting>(ReadBasketSkillSetting));
}

// Built on first use, so a weapon class can register during static initialization without
// depending on the order in which source files are initialized.
WeaponSettingTypes& WeaponSettingTypes::Global() {
    static WeaponSettingTypes types;
    return types;
}

// An empty reader is swapped for the common one here, so a reader obtained from Find can be called
// without testing it for emptiness. Adding a known name replaces its reader.
void WeaponSettingTypes::Add(const std::string& type, WeaponSettingReader reader) {
    readers_[type] = reader ? std::move(reader) : Shared<AbstractSkillSetting>(ReadWeaponSetting);
}

// Returns null for an unknown type. Otherwise the pointer leads into the map, and a later Add of
// the same name changes what it points to.
const WeaponSettingReader* WeaponSettingTypes::Find(const std::string& type) const {
    auto it = readers_.find(type);
    return it == readers_.end() ? nullptr : &it->second;
}

std::vector<std::string> WeaponSettingTypes::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, reader] : readers_) names.push_back(name);
    return names;
}

std::shared_ptr<const AbstractSkillSetting> ReadWeaponEntry(const engine::JsonReader& r,
                                                            SettingsLoadContext& ctx) {
    const std::string type = r.String("type");
    const WeaponSettingReader* read = WeaponSettingTypes::Global().Find(type);
    if (!read) {
        std::string known;
        for (const std::string& name : WeaponSettingTypes::Global().Names())
            known += (known.empty() ? "" : ", ") + name;
        r.Fail("type", "no weapon of type \"" + type + "\" is known (known: " + known + ")");
    }
    // Works on a copy, so the load does not depend on the registry entry staying unchanged while
    // files are read.
    const WeaponSettingReader reader = *read;
    // The type is part of the kind string passed with the file, so one file named by a Pat and a
    // Basket entry is requested as "weapon:Pat" and "weapon:Basket", two different record shapes.
    return ctx.LoadShared<AbstractSkillSetting>(
        ctx.JsonFileRef(r, "setting"), "weapon:" + type,
        [&reader, &type](const engine::JsonReader& file, SettingsLoadContext& c) {
            std::shared_ptr<AbstractSkillSetting> s = reader(file, c);
            // Set after the reader has run, so the entry's name wins over a constructor default. A
            // type that uses the common shape has an empty type until this line. From the return
            // on, the record is const.
            s->type = type;
            return std::shared_ptr<const AbstractSkillSetting>(std::move(s));
        });
}

}  // namespace pellorin
