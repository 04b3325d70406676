/*
 * Runs small particle effects from birth to removal. Once a run has started, Update passes each
 * frame's time step to Simulate, which emits, moves and retires particles, and Draw shows the
 * survivors as sprites or as one batch of flat discs. Speed, size and position are fixed in world
 * units at birth, so moving the owner afterwards does not carry live particles along. Emission
 * stops first, the run ends when the last particle has died, and only after that may the owner be
 * destroyed.
 */
#include "engine/render/Particles.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {
// Rim vertices per disc: with its centre a disc takes 9 vertices and 8 triangles, so 24 indices.
constexpr int kDiscSides = 8;

uint64_t NextSeed() {
    // Every system draws from its own source, seeded in creation order, so effects never disturb the
    // game's random sequence and runs stay repeatable.
    static uint64_t counter = 0;
    // Multiplying by an odd constant modulo 2^64 maps different counters to different seeds, and
    // the increment comes first so that the first seed is not 0.
    return 0x9E3779B97F4A7C15ull * ++counter;
}

// A missing key keeps the default, a single number becomes a range with equal ends, and an array
// must hold exactly two numbers.
FloatRange ReadRange(const JsonReader& r, const std::string& key, FloatRange def) {
    if (!r.Has(key)) return def;
    const Json& v = r.Node()[key];
    FloatRange out;
    if (v.is_number()) {
        out.min = out.max = v.get<float>();
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out.min = v[0].get<float>();
        out.max = v[1].get<float>();
    } else {
        r.Fail(key, "expected a number or a range [min, max]");
    }
    // Equal ends pass, as in [2, 2], while [3, 1] is rejected.
    if (!std::isfinite(out.min) || !std::isfinite(out.max) || out.min > out.max)
        r.Fail(key, "expected finite values with min <= max");
    return out;
}

float NonNegative(const JsonReader& r, const std::string& key, float def) {
    float v = r.Float(key, def);
    // The negated comparison also catches NaN, which compares false with everything; infinity
    // passes it and needs the second test.
    if (!(v >= 0.0f) || !std::isfinite(v))
        r.Fail(key, "must be a number of 0 or more, found " + std::to_string(v));
    return v;
}

int NonNegativeInt(const JsonReader& r, const std::string& key, int def) {
    int v = r.Int(key, def);
    if (v < 0) r.Fail(key, "must not be negative, found " + std::to_string(v));
    return v;
}

float Pick(Random& random, FloatRange range) {
    return random.Range(range.min, range.max);
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSeed()) {}

// On a paused system this only lifts the pause, so cycle time, carry and burst are not repeated.
// Otherwise it begins a new cycle, even while one is running, and adds the burst to the particles
// already alive.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    playing_ = true;
    emitting_ = true;
    ended_ = false;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

// Without clear, playing_ stays true until Simulate finds the last particle gone. Lifting the
// pause matters in both cases: the remaining particles could not age while paused, and the Play in
// Restart would merely resume instead of starting over.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) {
        particles_.clear();
        playing_ = false;
    }
}

void ParticleSystem::Restart() {
    Stop(true);
    Play();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

float ParticleSystem::WorldScale() const {
    Vec2 s = Owner().LossyScale();
    // The larger axis without its sign, so a mirrored object does not reverse its speeds: a scale
    // of (-2, 1) gives 2.
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

void ParticleSystem::Emit(int n) {
    if (n <= 0) return;
    const float scale = WorldScale();
    const Vec2 origin = Owner().Position();
    const float baseAngle = (rotateWithObject ? Owner().Rotation() : 0.0f) + direction;
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The spread is centred on the base angle: direction 90 with spread 30 gives angles from
        // 75 to 105 degrees.
        const float angle = (baseAngle + random_.Range(-spread * 0.5f, spread * 0.5f)) * kDeg2Rad;
        const float v = Pick(random_, speed) * scale;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.position = origin;
        if (shapeRadius > 0.0f) {
            // Uniform over the disc: the square root keeps the centre from crowding.
            const float r = shapeRadius * scale * std::sqrt(random_.Value());
            const float a = random_.Range(0.0f, 2.0f * kPi);
            p.position += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        // The floor keeps Draw from dividing an age by a lifetime of zero when the field was set
        // in code.
        p.lifetime = std::max(Pick(random_, lifetime), 1e-4f);
        p.size = Pick(random_, startSize) * scale;
        p.color = startColor;
        particles_.push_back(p);
    }
}

// Emission comes before movement, so particles born in this step already age and move by the full
// dt. A zero, negative or NaN step changes nothing.
void ParticleSystem::Simulate(float dt) {
    if (paused_ || !(dt > 0.0f)) return;
    if (playing_ && emitting_) {
        time_ += dt;
        // A run that does not loop emits only for the part of the step inside its duration: with
        // duration 1, time_ going from 0.9 to 1.15 and dt 0.25, the overshoot is 0.15 and emitTime
        // 0.10.
        const float emitTime = loop ? dt : std::max(0.0f, dt - std::max(0.0f, time_ - duration));
        if (rateOverTime > 0.0f) {
            // Carrying the fraction keeps low rates exact: 10 per second at steps of 0.016 s owes
            // 0.16 each time, so the seventh step reaches 1.12, emits one particle and keeps 0.12.
            emitCarry_ += rateOverTime * emitTime;
            const int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (loop && duration > 0.0f) {
                // The overshoot moves into the next cycle. A step spanning several cycles still
                // gives one burst: with duration 1, a time_ of 2.3 becomes 0.3.
                time_ = std::fmod(time_, duration);
                Emit(burstCount);
            } else if (!loop) {
                emitting_ = false;
            }
        }
    }
    const Vec2 g = gravity * WorldScale();
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so gravity already affects the movement of the same
        // step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    EndIfDone();
}

void ParticleSystem::EndIfDone() {
    // ended_ limits the ending to once per run; Play resets it.
    if (playing_ || !particles_.empty() || ended_) return;
    ended_ = true;
    if (destroyOnEnd && !loop) Owner().Destroy();
}

void ParticleSystem::Start() {
    started_ = true;
    // If Play was called before Start, a second call here would repeat the burst.
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() {
    if (!started_) return;
    const TimeState& t = GetWorld().Time();
    Simulate(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Draw(RenderContext& context, const Camera& camera) {
    if (particles_.empty()) return;
    const Vec2 screen = context.ScreenSize();
    const float ppu = camera.PixelsPerUnit(screen);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    if (sprite.empty()) {
        vertices.reserve(particles_.size() * (kDiscSides + 1));
        indices.reserve(particles_.size() * kDiscSides * 3);
    }
    for (const Particle& p : particles_) {
        // Fraction of life used up; size and alpha move linearly from factor 1 to their end
        // factors. A size of 0.2 with endSize 3 is 0.4 at half life.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = p.size * (1.0f + (endSize - 1.0f) * t);
        Color c = p.color;
        c.a *= 1.0f + (endAlpha - 1.0f) * t;
        if (!(size > 0.0f) || ColorByte(c.a) == 0) continue;
        const Vec2 centre = camera.WorldToScreen(p.position, screen);
        const float half = size * 0.5f * ppu;
        if (!sprite.empty()) {
            ScreenQuad q{Vec2{centre.x - half, centre.y - half}, Vec2{centre.x + half, centre.y - half},
                         Vec2{centre.x + half, centre.y + half}, Vec2{centre.x - half, centre.y + half}};
            context.DrawSprite(sprite, q, c);
            continue;
        }
        const SDL_Color col{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
        // Index of this disc's centre in the shared vertex list; the rim follows directly after
        // it.
        const int base = int(vertices.size());
        vertices.push_back(SDL_Vertex{SDL_FPoint{centre.x, centre.y}, col, SDL_FPoint{0, 0}});
        for (int k = 0; k < kDiscSides; ++k) {
            const float a = 2.0f * kPi * float(k) / float(kDiscSides);
            vertices.push_back(
                SDL_Vertex{SDL_FPoint{centre.x + std::cos(a) * half, centre.y + std::sin(a) * half}, col,
                           SDL_FPoint{0, 0}});
            indices.push_back(base);
            indices.push_back(base + 1 + k);
            // The modulo closes the fan: for k = 7 the triangle joins the last rim vertex to the
            // first.
            indices.push_back(base + 1 + (k + 1) % kDiscSides);
        }
    }
    // All discs go out in one draw call, whereas sprites were each drawn inside the loop.
    if (!indices.empty())
        context.DrawGeometry(nullptr, vertices.data(), int(vertices.size()), indices.data(),
                             int(indices.size()));
}

// Most fields use the component's current value as their default, but a missing sorting layer or
// order resets to "Default" and 0.
void ParticleSystem::ReadFields(ParticleSystem& p, const JsonReader& r, const TemplateContext& ctx) {
    p.playOnAwake = r.Bool("playOnAwake", p.playOnAwake);
    p.loop = r.Bool("loop", p.loop);
    p.duration = NonNegative(r, "duration", p.duration);
    p.burstCount = NonNegativeInt(r, "burstCount", p.burstCount);
    p.rateOverTime = NonNegative(r, "rateOverTime", p.rateOverTime);
    p.maxParticles = NonNegativeInt(r, "maxParticles", p.maxParticles);
    p.lifetime = ReadRange(r, "lifetime", p.lifetime);
    // Testing min is enough, because ReadRange requires min <= max.
    if (!(p.lifetime.min > 0.0f)) r.Fail("lifetime", "a particle must live longer than 0 s");
    p.speed = ReadRange(r, "speed", p.speed);
    p.direction = r.Float("direction", p.direction);
    p.spread = NonNegative(r, "spread", p.spread);
    p.rotateWithObject = r.Bool("rotateWithObject", p.rotateWithObject);
    p.shapeRadius = NonNegative(r, "shapeRadius", p.shapeRadius);
    p.gravity = r.ReadVec2("gravity", p.gravity);
    p.startSize = ReadRange(r, "startSize", p.startSize);
    if (p.startSize.min < 0.0f) r.Fail("startSize", "a size must not be negative");
    p.endSize = NonNegative(r, "endSize", p.endSize);
    p.startColor = r.ReadColor("startColor", p.startColor);
    p.endAlpha = NonNegative(r, "endAlpha", p.endAlpha);
    p.sprite = r.FileRef("sprite", ctx.assets, "");
    p.SetSortingLayer(r.String("sortingLayer", "Default"));
    p.SetOrder(r.Int("order", 0));
    p.unscaledTime = r.Bool("unscaledTime", p.unscaledTime);
    p.destroyOnEnd = r.Bool("destroyOnEnd", p.destroyOnEnd);
}

void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem", &ParticleSystem::ReadFields);
}

}  // namespace engine
