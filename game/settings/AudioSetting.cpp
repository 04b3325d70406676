/*
 * Fills the two sound settings from JSON, one field per key, passing the asset root along so that
 * the shared readers can resolve each clip. Both functions build a fresh value and keep nothing
 * between calls.
 */
#include "game/settings/AudioSetting.h"

namespace pellorin {

SoundSetting ReadSoundSetting(const engine::JsonReader& r, const engine::AssetRoot& assets) {
    SoundSetting s;
    s.lifeTime = r.Float("lifeTime");
    s.clip = ReadOptionalClipRef(r, "clip", assets);
    return s;
}

AudioClipSetting ReadAudioClipSetting(const engine::JsonReader& r, SettingsLoadContext& ctx) {
    // The load context serves only to supply the asset root here.
    const engine::AssetRoot& a = ctx.Assets();
    AudioClipSetting s;
    s.name = r.String("name", "");
    // Keys are matched by exact spelling, capitals and underscore included, so a key string may
    // change only together with the data files.
    s.audioGameBG = ReadOptionalClipRef(r, "audioGameBG", a);
    s.audioBG = ReadOptionalClipRef(r, "audioBG", a);
    s.CrazyClip = ReadOptionalClipRef(r, "CrazyClip", a);
    s.SlowClip = ReadOptionalClipRef(r, "SlowClip", a);
    s.PurchaseClip = ReadOptionalClipRef(r, "PurchaseClip", a);
    s.FailClip = ReadOptionalClipRef(r, "FailClip", a);
    s.SuccessClip = ReadOptionalClipRef(r, "SuccessClip", a);
    s.Egg_CrackClip = ReadOptionalClipRef(r, "Egg_CrackClip", a);
    s.ClickClip = ReadOptionalClipRef(r, "ClickClip", a);
    s.CloseClip = ReadOptionalClipRef(r, "CloseClip", a);
    s.UnlockClip = ReadOptionalClipRef(r, "UnlockClip", a);
    s.BurningClip = ReadOptionalClipRef(r, "BurningClip", a);
    s.StartGameClip = ReadOptionalClipRef(r, "StartGameClip", a);
    s.BonusClip = ReadOptionalClipRef(r, "BonusClip", a);
    s.BonusLoopClip = ReadOptionalClipRef(r, "BonusLoopClip", a);
    s.EquipClip = ReadOptionalClipRef(r, "EquipClip", a);
    // These two keys hold lists of variants, hence the other reader.
    s.PanClips = ReadClipList(r, "PanClips", a);
    s.BasketClips = ReadClipList(r, "BasketClips", a);
    return s;
}

}  // namespace pellorin
