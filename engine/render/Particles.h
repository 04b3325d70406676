#pragma once
// A small particle effect drawn in the world: bursts (hit sparks), continuous emission (fire) and a
// circular emission shape (an effect laid along a path). Particles live in world space once emitted,
// fly with a random speed in a cone, fall with their own gravity and fade out over their lifetime.
// A non-looping system whose particles have all died can destroy its object, so effect templates end
// themselves.
//
// Template type "ParticleSystem", every field optional:
//   "playOnAwake": true        start emitting before the first frame
//   "loop": false              keep emitting (rateOverTime) until stopped
//   "duration": 1              s of emission per cycle (rateOverTime only)
//   "burstCount": 12           particles emitted at once when playing starts (each cycle when looping)
//   "rateOverTime": 0          particles per second while emitting
//   "maxParticles": 200
//   "lifetime": [0.3, 0.6]     s, random in the range (a single number for a fixed value)
//   "speed": [2, 4]            world units per second
//   "direction": 90, "spread": 360   emission cone, degrees (0 = +x, counter-clockwise)
//   "rotateWithObject": true   the cone turns with the object (false: the direction is in the world)
//   "shapeRadius": 0           particles start at a random point of this disc
//   "gravity": [0, -9.8]       world units per s², applied to every particle
//   "startSize": [0.1, 0.2]    world units
//   "endSize": 1               size factor reached at the end of a particle's life
//   "startColor": "#FFFFFFFF"
//   "endAlpha": 0              alpha factor reached at the end of a particle's life (fade-out)
//   "sprite": ""               image drawn per particle; none: a flat disc
//   "sortingLayer", "order"    as for sprites
//   "unscaledTime": false      run on real time (unaffected by pause and slow motion)
//   "destroyOnEnd": true       destroy the object once a non-looping run is over
// Sizes, speeds, the shape radius and gravity scale with the object's world scale.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Drawable.h"

namespace engine {

class ComponentRegistry;
class JsonReader;
struct TemplateContext;

// A closed range a random value is drawn from.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

class ParticleSystem : public Drawable {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        Color color;
    };

    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;
    int burstCount = 12;
    float rateOverTime = 0.0f;
    int maxParticles = 200;
    FloatRange lifetime{0.3f, 0.6f};
    FloatRange speed{2.0f, 4.0f};
    float direction = 90.0f;
    float spread = 360.0f;
    bool rotateWithObject = true;
    float shapeRadius = 0.0f;
    Vec2 gravity{0.0f, 0.0f};
    FloatRange startSize{0.1f, 0.2f};
    float endSize = 1.0f;
    Color startColor = Color::White();
    float endAlpha = 0.0f;
    std::string sprite;
    bool unscaledTime = false;
    bool destroyOnEnd = true;

    ParticleSystem();

    // Starts a run (the burst comes at once); resumes a paused one.
    void Play();
    // Ends emission; with clear the live particles vanish too, else they fly out their lives.
    void Stop(bool clear = false);
    // Stops, clears and plays again from the start.
    void Restart();
    void Pause();
    // Emits n particles now (within maxParticles).
    void Emit(int n);
    // Advances the simulation (Update calls it with the frame time of its time base).
    void Simulate(float dt);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seeds this system's own random source (effects never draw from the game's).
    void Seed(uint64_t seed) { random_.Seed(seed); }

    void Start() override;
    void Update() override;
    void Draw(RenderContext& context, const Camera& camera) override;

    static void ReadFields(ParticleSystem& p, const JsonReader& r, const TemplateContext& ctx);

  private:
    float WorldScale() const;
    void EndIfDone();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool started_ = false;
    float time_ = 0.0f;       // in the current cycle
    float emitCarry_ = 0.0f;  // fractional particles owed by rateOverTime
    bool ended_ = false;
};

// Registers "ParticleSystem" with its template field reader.
void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace engine
