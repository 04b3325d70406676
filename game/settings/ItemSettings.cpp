#include "game/settings/ItemSettings.h"

namespace pellorin {

namespace {
float ReadPositive(const engine::JsonReader& r, const std::string& key) {
    float v = r.Float(key);
    if (!(v > 0.0f)) r.Fail(key, "expected a number above 0");
    return v;
}

void ReadAbstractItemSetting(const engine::JsonReader& r, SettingsLoadContext& ctx,
                             AbstractItemSetting& out) {
    ReadAbstractSetting(r, out);
    out.itemPerfab = ReadTemplateRef(r, "itemPerfab", ctx.Assets());
    out.mass = ReadPositive(r, "mass");
    out.particle = ReadEnemyParticleSetting(r.Object("particle"), ctx.Assets());
    out.soundSetting = ReadSoundSetting(r.Object("soundSetting"), ctx.Assets());
}

void ReadPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx, PropSetting& out) {
    ReadAbstractItemSetting(r, ctx, out);
    out.screenEffect = ReadTemplateRef(r, "screenEffect", ctx.Assets());
    out.duration = ReadFloatAtLeast(r, "duration", 0.0f);
}

void ReadAbilitySetting(const engine::JsonReader& r, const engine::AssetRoot& assets, AbilitySetting& out) {
    out.abilityParticle = ReadEnemyParticleSetting(r.Object("abilityParticle"), assets);
}
}  // namespace

ItemSpawnSetting ReadItemSpawnSetting(const engine::JsonReader& r) {
    ItemSpawnSetting s;
    s.forceXmin = r.Float("forceXmin");
    s.forceXmax = r.Float("forceXmax");
    if (s.forceXmin > s.forceXmax) r.Fail("forceXmin", "expected at most forceXmax");
    s.forceYmin = r.Float("forceYmin");
    s.forceYmax = r.Float("forceYmax");
    if (s.forceYmin > s.forceYmax) r.Fail("forceYmin", "expected at most forceYmax");
    s.torqueRange = ReadFloatAtLeast(r, "torqueRange", 0.0f);
    s.spawnPosition = r.ReadVec3("spawnPosition");
    s.spawnOffset = r.ReadVec3("spawnOffset");
    return s;
}

ParticleSetting ReadParticleSetting(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    ParticleSetting p;
    p.lifeTime = r.Float("lifeTime");
    // An item kind without a hit effect shows nothing when hit.
    p.particleObj = ReadOptionalTemplateRef(r, "particleObj", assets);
    return p;
}

EnemyParticleSetting ReadEnemyParticleSetting(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    EnemyParticleSetting p;
    static_cast<ParticleSetting&>(p) = ReadParticleSetting(r, assets);
    p.color = r.ReadColor("color");
    return p;
}

EnemyStageSetting ReadEnemyStageSetting(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    EnemyStageSetting s;
    s.spriteNormal = ReadSpriteRef(r, "spriteNormal", assets);
    s.spriteAttacked = ReadSpriteRef(r, "spriteAttacked", assets);
    s.point = ReadIntAtLeast(r, "point", 0);
    // The picture is scaled by size / its world size, so a zero size would collapse it.
    s.size = ReadPositive(r, "size");
    return s;
}

EnemySetting ReadEnemySetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    EnemySetting s;
    ReadAbstractItemSetting(r, ctx, s);
    s.ProductId = ReadIntAtLeast(r, "ProductId", 0);
    s.spriteBurning = ReadSpriteRef(r, "spriteBurning", ctx.Assets());
    s.stage1 = ReadEnemyStageSetting(r.Object("stage1"), ctx.Assets());
    s.stage2 = ReadEnemyStageSetting(r.Object("stage2"), ctx.Assets());
    s.stage3 = ReadEnemyStageSetting(r.Object("stage3"), ctx.Assets());
    return s;
}

SlowPropSetting ReadSlowPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    SlowPropSetting s;
    ReadPropSetting(r, ctx, s);
    s.slowSpeed = ReadPositive(r, "slowSpeed");
    return s;
}

ResucePropSetting ReadResucePropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    ResucePropSetting s;
    ReadPropSetting(r, ctx, s);
    s.interval = r.Float("interval");
    s.probability = r.Float("probability");
    s.items = ReadObjectList<ItemData>(r, "items", ReadItemData);
    return s;
}

BombWaveSetting ReadBombWaveSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    BombWaveSetting s;
    ReadAbstractItemSetting(r, ctx, s);
    s.duration = ReadFloatAtLeast(r, "duration", 0.0f);
    s.sizeFrom = ReadFloatAtLeast(r, "sizeFrom", 0.0f);
    s.sizeTo = ReadFloatAtLeast(r, "sizeTo", 0.0f);
    return s;
}

BombPropSetting ReadBombPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    BombPropSetting s;
    ReadPropSetting(r, ctx, s);
    s.bombWave = ctx.Ref<BombWaveSetting>(r, "bombWave", ReadBombWaveSetting);
    return s;
}

MultiBonusPropSetting ReadMultiBonusPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    MultiBonusPropSetting s;
    ReadPropSetting(r, ctx, s);
    s.multiple = r.Float("multiple");
    return s;
}

CarnivalPropSetting ReadCarnivalPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    CarnivalPropSetting s;
    ReadPropSetting(r, ctx, s);
    s.interval = r.Float("interval");
    s.probability = r.Float("probability");
    s.items = ReadObjectList<ItemData>(r, "items", ReadItemData);
    s.spawnSetting = ReadItemSpawnSetting(r.Object("spawnSetting"));
    return s;
}

GameItemsManager ReadGameItemsManager(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    GameItemsManager m;
    const engine::Json& list = r.Array("enemys");
    if (list.empty()) r.Fail("enemys", "expected at least one enemy setting");
    for (size_t i = 0; i < list.size(); ++i) {
        // Each element is a path; read it through a one-member view so the reference checks apply.
        engine::Json holder = engine::Json::object();
        holder[std::to_string(i)] = list[i];
        engine::JsonReader view(holder, r.File(), r.PathOf("enemys"));
        m.enemys.push_back(ctx.Ref<EnemySetting>(view, std::to_string(i), ReadEnemySetting));
    }
    m.slowProp = ctx.Ref<SlowPropSetting>(r, "slowProp", ReadSlowPropSetting);
    m.resuceProp = ctx.Ref<ResucePropSetting>(r, "resuceProp", ReadResucePropSetting);
    m.bombProp = ctx.Ref<BombPropSetting>(r, "bombProp", ReadBombPropSetting);
    m.doubleBonus = ctx.Ref<MultiBonusPropSetting>(r, "doubleBonus", ReadMultiBonusPropSetting);
    return m;
}

AbilitySettingManager ReadAbilitySettingManager(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    AbilitySettingManager m;
    {
        engine::JsonReader p = r.Object("parachute");
        ReadAbilitySetting(p, ctx.Assets(), m.parachute);
        m.parachute.velocityMin_X = p.Float("velocityMin_X");
        m.parachute.velocityMax_X = p.Float("velocityMax_X");
        if (m.parachute.velocityMin_X > m.parachute.velocityMax_X)
            p.Fail("velocityMin_X", "expected at most velocityMax_X");
        m.parachute.velocityMin_Y = p.Float("velocityMin_Y");
        m.parachute.velocityMax_Y = p.Float("velocityMax_Y");
        if (m.parachute.velocityMin_Y > m.parachute.velocityMax_Y)
            p.Fail("velocityMin_Y", "expected at most velocityMax_Y");
        m.parachute.drag = p.Float("drag");
        m.parachute.parachuteObj = ReadTemplateRef(p, "parachuteObj", ctx.Assets());
    }
    {
        engine::JsonReader s = r.Object("separate");
        ReadAbilitySetting(s, ctx.Assets(), m.separate);
        m.separate.velocity = s.ReadVec2("velocity");
        m.separate.protectDuration = ReadFloatAtLeast(s, "protectDuration", 0.0f);
        m.separate.particle = ReadTemplateRef(s, "particle", ctx.Assets());
    }
    return m;
}

}  // namespace pellorin
