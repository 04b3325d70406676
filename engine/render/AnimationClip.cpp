/*
 * Reads keyframed clips from template data and plays them on a scene object. Read checks a clip
 * and builds its tracks; Play picks one by name, rewinds the clock and shows the first frame. From
 * then on Update advances the clock each frame and hands it to Sample, which evaluates each
 * track's curve and writes the result through Apply. The playing clip and its time are the state
 * that Play, Stop and Update share, and a null clip means nothing plays.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// The order must match AnimatedProperty: Read casts the index found in this list straight to the
// enum, so a name added or moved here needs the same change there.
const std::vector<std::string>& AnimatedPropertyNames() {
    static const std::vector<std::string> names{"position.x", "position.y", "scale",   "scale.x", "scale.y",
                                                "rotation",   "color.r",    "color.g", "color.b", "color.a"};
    return names;
}

// A length of 0 means "take it from the keys": tracks whose last keys are at 0.3 and 0.6 give 0.6,
// and a clip with no keys gives 0.
float AnimationClip::Length() const {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const AnimationTrack& t : tracks)
        if (!t.curve.Empty()) end = std::max(end, t.curve.Keys().back().time);
    return end;
}

namespace {
void Apply(SceneObject& obj, AnimatedProperty prop, float v) {
    switch (prop) {
        case AnimatedProperty::PositionX:
            obj.SetLocalPosition({v, obj.LocalPosition().y});
            return;
        case AnimatedProperty::PositionY:
            obj.SetLocalPosition({obj.LocalPosition().x, v});
            return;
        case AnimatedProperty::Scale:
            obj.SetLocalScale({v, v});
            return;
        case AnimatedProperty::ScaleX:
            obj.SetLocalScale({v, obj.LocalScale().y});
            return;
        case AnimatedProperty::ScaleY:
            obj.SetLocalScale({obj.LocalScale().x, v});
            return;
        case AnimatedProperty::Rotation:
            obj.SetLocalRotation(v);
            return;
        default:
            break;
    }
    // Only the colour channels get this far. The colour is read, changed in one channel and
    // written back, so tracks for the other channels keep their effect; an object without a sprite
    // is left alone.
    auto* sprite = obj.GetComponent<SpriteRenderer>();
    if (!sprite) return;
    Color c = sprite->GetColor();
    float channel = Clamp01(v);
    if (prop == AnimatedProperty::ColorR) c.r = channel;
    if (prop == AnimatedProperty::ColorG) c.g = channel;
    if (prop == AnimatedProperty::ColorB) c.b = channel;
    if (prop == AnimatedProperty::ColorA) c.a = channel;
    sprite->SetColor(c);
}

// Tangents that make the Hermite curve run straight from key to key.
AnimationCurve Linearised(const AnimationCurve& curve) {
    std::vector<Keyframe> keys = curve.Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + 1 < keys.size()) {
            float dt = keys[i + 1].time - keys[i].time;
            // Each segment's slope becomes the out tangent of its first key and the in tangent of
            // its second. Keys [0, 0], [0.3, 1], [0.6, 0] give slopes of about 3.33 and -3.33, so
            // the middle key keeps a sharp peak. Two keys at the same time get slope 0 instead of
            // a division by zero.
            float slope = dt > 0.0f ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    if (!keys.empty()) {
        keys.front().inTangent = 0.0f;
        keys.back().outTangent = 0.0f;
    }
    return AnimationCurve(std::move(keys));
}
}  // namespace

// Tracks are applied in list order, so where two write the same value the later one wins: "scale"
// followed by "scale.x" leaves y from the first and x from the second.
void AnimationClip::Sample(SceneObject& root, float time) const {
    for (const AnimationTrack& t : tracks) {
        if (t.curve.Empty()) continue;
        SceneObject* target = t.path.empty() ? &root : root.Find(t.path);
        if (!target) continue;
        Apply(*target, t.property, t.curve.Evaluate(time));
    }
}

AnimationClip AnimationClip::Read(const JsonReader& r) {
    AnimationClip clip;
    clip.name = r.String("name");
    if (clip.name.empty()) r.Fail("name", "expected the clip's name");
    clip.loop = r.Bool("loop", false);
    float length = r.Float("length", 0.0f);
    // Written as a negated comparison so that NaN, which fails every ordering test, is rejected as
    // well.
    if (!(length >= 0.0f) || !std::isfinite(length))
        r.Fail("length", "expected a length in seconds, 0 or more");
    clip.length_ = length;
    for (const JsonReader& tr : r.ObjectArray("tracks")) {
        AnimationTrack track;
        track.path = tr.String("path", "");
        track.property = AnimatedProperty(ReadEnum(tr, "property", AnimatedPropertyNames()));
        track.curve = AnimationCurve::Read(tr, "keys");
        if (track.curve.Empty()) tr.Fail("keys", "expected at least one key");
        std::string interp = tr.String("interpolation", "smooth");
        if (interp == "linear")
            track.curve = Linearised(track.curve);
        else if (interp != "smooth")
            tr.Fail("interpolation", "expected \"smooth\" or \"linear\"");
        clip.tracks.push_back(std::move(track));
    }
    // This has to wait until the tracks are read, since the length may come from their keys.
    if (clip.loop && !(clip.Length() > 0.0f)) r.Fail("loop", "a looping clip needs a length above 0");
    return clip;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

// An unknown name returns before any state changes, so a clip already playing goes on. The pointer
// kept in playing_ does not own the clip; the entry in clips must stay for as long as it plays.
bool Animation::Play(const std::string& name) {
    const AnimationClip* clip = GetClip(name);
    if (!clip) {
        log::Warning("Animation on \"" + Owner().Name() + "\" has no clip \"" + name + "\"");
        return false;
    }
    playing_ = clip;
    time_ = 0.0f;
    clip->Sample(Owner(), 0.0f);
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0.0f;
}

void Animation::Stop(const std::string& name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && playing_->name == name;
}

void Animation::OnEnable() {
    if (playAutomatically && !autoPlayed_ && !defaultClip.empty()) {
        // Set once and not cleared on disable, so enabling the component again does not restart
        // the default clip.
        autoPlayed_ = true;
        Play(defaultClip);
    }
}

void Animation::Update() {
    if (!playing_) return;
    const TimeState& ts = GetWorld().Time();
    time_ += unscaledTime ? ts.unscaledDeltaTime : ts.deltaTime;
    const float length = playing_->Length();
    if (playing_->loop) {
        // The remainder carries over into the next round, which keeps the loop's pace steady: with
        // length 0.6, a time of 0.65 becomes 0.05. A frame longer than several rounds is handled
        // by the same step.
        if (length > 0.0f) time_ = std::fmod(time_, length);
        playing_->Sample(Owner(), time_);
        return;
    }
    // A clip of length 0 fails this test on its first update, so it shows its only frame and ends
    // there.
    if (time_ < length) {
        playing_->Sample(Owner(), time_);
        return;
    }
    // The last frame exactly, then done.
    playing_->Sample(Owner(), length);
    Stop();
    if (destroyWhenDone) Owner().Destroy();
}

void Animation::ReadFields(Animation& a, const JsonReader& r, const TemplateContext&) {
    for (const JsonReader& c : r.OptionalObjectArray("clips")) {
        AnimationClip clip = AnimationClip::Read(c);
        // GetClip returns the first match, so a second clip with the same name could not be
        // reached.
        if (a.GetClip(clip.name))
            c.Fail("name", "another clip of this animation has the name \"" + clip.name + "\"");
        a.AddClip(std::move(clip));
    }
    // Without a "clip" field the first clip in the list becomes the default.
    a.defaultClip = r.String("clip", a.clips.empty() ? "" : a.clips.front()->name);
    if (!a.defaultClip.empty() && !a.GetClip(a.defaultClip))
        r.Fail("clip", "no clip named \"" + a.defaultClip + "\"");
    a.playAutomatically = r.Bool("playAutomatically", false);
    a.destroyWhenDone = r.Bool("destroyWhenDone", false);
    a.unscaledTime = r.Bool("unscaledTime", false);
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animation>("Animation", &Animation::ReadFields);
}

}  // namespace engine
