/*
 * Turns JSON objects into the records of enemies, props, the bomb wave and abilities, checking
 * ranges and file references as it reads. A concrete reader creates its record, lets a helper fill
 * the base-class part through a reference, then reads its own members from the same object, so
 * base and derived members sit side by side in one file. ReadGameItemsManager is the entry for the
 * item kinds: it follows paths to their files through the context's Ref, which parses a file once
 * and hands out the shared result.
 */
#include "game/settings/ItemSettings.h"

namespace pellorin {

namespace {
// Fills the base part of enemies and the bomb wave directly, and of props through ReadPropSetting.
void ReadAbstractItemSetting(const engine::JsonReader& r, SettingsLoadContext& ctx,
                             AbstractItemSetting& out) {
    ReadAbstractSetting(r, out);
    out.itemPerfab = ReadTemplateRef(r, "itemPerfab", ctx.Assets());
    // Zero is refused along with negative masses; 1000 still passes.
    out.mass = ReadPositiveAtMost(r, "mass", kMaxMass);
    out.particle = ReadEnemyParticleSetting(r.Object("particle"), ctx.Assets());
    out.soundSetting = ReadSoundSetting(r.Object("soundSetting"), ctx.Assets());
}

void ReadPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx, PropSetting& out) {
    ReadAbstractItemSetting(r, ctx, out);
    out.screenEffect = ReadTemplateRef(r, "screenEffect", ctx.Assets());
    out.duration = ReadFloatIn(r, "duration", 0.0f, kMaxSeconds);
}

void ReadAbilitySetting(const engine::JsonReader& r, const engine::AssetRoot& assets, AbilitySetting& out) {
    out.abilityParticle = ReadEnemyParticleSetting(r.Object("abilityParticle"), assets);
}
}  // namespace

ItemSpawnSetting ReadItemSpawnSetting(const engine::JsonReader& r) {
    ItemSpawnSetting s;
    s.forceXmin = ReadFloatIn(r, "forceXmin", -kMaxImpulse, kMaxImpulse);
    s.forceXmax = ReadFloatIn(r, "forceXmax", -kMaxImpulse, kMaxImpulse);
    // The order can only be checked once both ends are read. Equal ends pass and pin the impulse:
    // -5 and -5 leave only -5, while 5 and -5 fail on forceXmin.
    if (s.forceXmin > s.forceXmax) r.Fail("forceXmin", "expected at most forceXmax");
    s.forceYmin = ReadFloatIn(r, "forceYmin", -kMaxImpulse, kMaxImpulse);
    s.forceYmax = ReadFloatIn(r, "forceYmax", -kMaxImpulse, kMaxImpulse);
    if (s.forceYmin > s.forceYmax) r.Fail("forceYmin", "expected at most forceYmax");
    // This is a half-width around zero, so a negative value, which would turn the range round, is
    // refused.
    s.torqueRange = ReadFloatIn(r, "torqueRange", 0.0f, kMaxImpulse);
    // The limit holds for each component, not for the length: (100, 100, 100) passes.
    s.spawnPosition = ReadVec3Within(r, "spawnPosition", kMaxWorldLength);
    s.spawnOffset = ReadVec3Within(r, "spawnOffset", kMaxWorldLength);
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
    // Assigns only the base part; color keeps its default until the next line reads it from the
    // same object.
    static_cast<ParticleSetting&>(p) = ReadParticleSetting(r, assets);
    p.color = r.ReadColor("color");
    return p;
}

EnemyStageSetting ReadEnemyStageSetting(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    EnemyStageSetting s;
    s.spriteNormal = ReadSpriteRef(r, "spriteNormal", assets);
    s.spriteAttacked = ReadSpriteRef(r, "spriteAttacked", assets);
    // Negative points are refused, since they would turn a delivery into a loss and an escape into
    // a gain.
    s.point = ReadIntAtLeast(r, "point", 0);
    // The picture is scaled by size / its world size, so a zero size would collapse it; the trigger's
    // radius is size / 2, which Box2D must be able to hold.
    s.size = ReadPositiveAtMost(r, "size", kMaxWorldLength);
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
    s.slowSpeed = ReadPositiveAtMost(r, "slowSpeed", kMaxTimeScale);
    return s;
}

RescuePropSetting ReadRescuePropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    RescuePropSetting s;
    ReadPropSetting(r, ctx, s);
    s.interval = r.Float("interval");
    s.probability = r.Float("probability");
    s.items = ReadObjectList<ItemData>(r, "items", ReadItemData);
    return s;
}

BombWaveSetting ReadBombWaveSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    BombWaveSetting s;
    ReadAbstractItemSetting(r, ctx, s);
    // The wave is an item but not a prop, so ReadPropSetting does not read its duration.
    s.duration = ReadFloatIn(r, "duration", 0.0f, kMaxSeconds);
    // The two sizes are not compared, so a wave may grow, shrink or keep its scale; 0 is allowed
    // at either end.
    s.sizeFrom = ReadFloatIn(r, "sizeFrom", 0.0f, kMaxWorldLength);
    s.sizeTo = ReadFloatIn(r, "sizeTo", 0.0f, kMaxWorldLength);
    return s;
}

BombPropSetting ReadBombPropSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    BombPropSetting s;
    ReadPropSetting(r, ctx, s);
    // The wave lives in a file of its own, and bomb props read through one context that name the
    // same file share one wave object.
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

// List order is part of the data: element 0 becomes Enemy1's settings, element 5 Enemy6's, so
// inserting or moving a path shifts the kinds after it.
GameItemsManager ReadGameItemsManager(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    GameItemsManager m;
    const engine::Json& list = r.Array("enemys");
    if (list.empty()) r.Fail("enemys", "expected at least one enemy setting");
    for (size_t i = 0; i < list.size(); ++i) {
        // Each element is a path; read it through a one-member view so the reference checks apply.
        engine::Json holder = engine::Json::object();
        // The index serves as member name below the path of the list, so a bad third path is
        // reported at member 2 of enemys.
        holder[std::to_string(i)] = list[i];
        engine::JsonReader view(holder, r.File(), r.PathOf("enemys"));
        // A path listed twice gives two entries holding the same object, so later indexes do not
        // shift.
        m.enemies.push_back(ctx.Ref<EnemySetting>(view, std::to_string(i), ReadEnemySetting));
    }
    m.slowProp = ctx.Ref<SlowPropSetting>(r, "slowProp", ReadSlowPropSetting);
    // The key in the file is spelled resuceProp, unlike the member; renaming it here means
    // changing the settings files with it.
    m.rescueProp = ctx.Ref<RescuePropSetting>(r, "resuceProp", ReadRescuePropSetting);
    m.bombProp = ctx.Ref<BombPropSetting>(r, "bombProp", ReadBombPropSetting);
    m.doubleBonus = ctx.Ref<MultiBonusPropSetting>(r, "doubleBonus", ReadMultiBonusPropSetting);
    return m;
}

AbilitySettingManager ReadAbilitySettingManager(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    AbilitySettingManager m;
    {
        // Failures go through this nested reader, so they name the member inside parachute rather
        // than one of the outer object.
        engine::JsonReader p = r.Object("parachute");
        ReadAbilitySetting(p, ctx.Assets(), m.parachute);
        m.parachute.velocityMin_X = ReadFloatIn(p, "velocityMin_X", -kMaxImpulse, kMaxImpulse);
        m.parachute.velocityMax_X = ReadFloatIn(p, "velocityMax_X", -kMaxImpulse, kMaxImpulse);
        // A range of -3 to 3 passes, 3 to -3 fails, and equal ends pass.
        if (m.parachute.velocityMin_X > m.parachute.velocityMax_X)
            p.Fail("velocityMin_X", "expected at most velocityMax_X");
        m.parachute.velocityMin_Y = ReadFloatIn(p, "velocityMin_Y", -kMaxImpulse, kMaxImpulse);
        m.parachute.velocityMax_Y = ReadFloatIn(p, "velocityMax_Y", -kMaxImpulse, kMaxImpulse);
        if (m.parachute.velocityMin_Y > m.parachute.velocityMax_Y)
            p.Fail("velocityMin_Y", "expected at most velocityMax_Y");
        m.parachute.drag = ReadFloatIn(p, "drag", -kMaxImpulse, kMaxImpulse);
        m.parachute.parachuteObj = ReadTemplateRef(p, "parachuteObj", ctx.Assets());
    }
    {
        engine::JsonReader s = r.Object("separate");
        ReadAbilitySetting(s, ctx.Assets(), m.separate);
        m.separate.velocity = ReadVec2Within(s, "velocity", kMaxImpulse);
        m.separate.protectDuration = ReadFloatIn(s, "protectDuration", 0.0f, kMaxSeconds);
        m.separate.particle = ReadTemplateRef(s, "particle", ctx.Assets());
    }
    return m;
}

}  // namespace pellorin
