#pragma once
// Named animation clips: keyframed properties (local position, scale, rotation, a sprite's colour and
// alpha) of an object and of objects below it, found by path. An Animation component holds the clips
// of its object and plays one at a time by name ("CarLightFlash").
//
//   {"type": "Animation", "clip": "Flash", "playAutomatically": false, "clips": [
//     {"name": "Flash", "length": 0.6, "loop": false, "tracks": [
//       {"path": "Light", "property": "color.a", "interpolation": "linear", "keys": [[0, 0], [0.3, 1], [0.6,
//       0]]},
//       {"path": "",      "property": "scale",   "keys": [[0, 1], [0.3, 1.2], [0.6, 1]]}]}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

class JsonReader;
struct TemplateContext;

enum class AnimatedProperty {
    PositionX,
    PositionY,
    Scale,  // both axes
    ScaleX,
    ScaleY,
    Rotation,  // degrees about z
    ColorR,    // of the object's SpriteRenderer
    ColorG,
    ColorB,
    ColorA,
};

// The names used in clip files: "position.x", "position.y", "scale", "scale.x", "scale.y",
// "rotation", "color.r", "color.g", "color.b", "color.a".
const std::vector<std::string>& AnimatedPropertyNames();

struct AnimationTrack {
    std::string path;  // below the animated object ("" is the object itself)
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

class AnimationClip {
  public:
    std::string name;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // The clip's length: the one given, or else the time of its last key.
    float Length() const;
    void SetLength(float seconds) { length_ = seconds; }

    // Sets every track's property on its object below `root` to the curve's value at `time`. Tracks
    // whose object is missing are skipped.
    void Sample(SceneObject& root, float time) const;

    // Reads one clip object (see the header comment); AssetError on bad data.
    static AnimationClip Read(const JsonReader& r);

  private:
    float length_ = 0.0f;  // 0: from the keys
};

class Animation : public Component {
  public:
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    // Played when the component is first enabled, if playAutomatically.
    std::string defaultClip;
    bool playAutomatically = false;
    // When a clip that does not loop has played to its end, destroy this object (for effects that
    // must end themselves).
    bool destroyWhenDone = false;
    // Real time instead of game time (plays on while the game is paused).
    bool unscaledTime = false;

    const AnimationClip* GetClip(const std::string& name) const;
    void AddClip(AnimationClip clip) { clips.push_back(std::make_shared<AnimationClip>(std::move(clip))); }

    // Starts the clip from its beginning (also when it is already playing) and shows its first
    // frame at once; any other clip stops. False (with a warning) for an unknown name.
    bool Play(const std::string& name);
    // Stops whatever plays (the properties keep their current values).
    void Stop();
    // Stops the clip if it is the one playing.
    void Stop(const std::string& name);
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const;
    // Seconds into the clip that plays (0 when none).
    float Time() const { return time_; }

    void OnEnable() override;
    void Update() override;

    // Template fields: clips, clip, playAutomatically, destroyWhenDone, unscaledTime.
    static void ReadFields(Animation& a, const JsonReader& r, const TemplateContext& ctx);

  private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0.0f;
    bool autoPlayed_ = false;
};

class ComponentRegistry;
// Registers "Animation" for templates.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
