// One physics step of 200 dynamic trigger bodies (items thrown across a field with trigger fences at
// its edges), through the engine's PhysicsWorld (sync, step, pose write-back, trigger dispatch to a
// component) against the same bodies and fences in a bare b2World with a listener that only counts.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>

#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.3f;
constexpr float kFenceRadius = 0.1f;

// Where body i starts and how it is thrown; identical for both runs.
struct Throw {
    float x, y, vx, vy, spin;
};
std::vector<Throw> Throws() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(-4.5f, 4.5f), py(-8.0f, 8.0f), v(-3.0f, 3.0f), up(2.0f, 8.0f),
        spin(-3.0f, 3.0f);
    std::vector<Throw> out;
    for (int i = 0; i < kBodies; ++i) out.push_back({px(rng), py(rng), v(rng), up(rng), spin(rng)});
    return out;
}

// The play field's fences: left, right and bottom edges of a 10 × 20 field.
const std::vector<std::pair<b2Vec2, b2Vec2>> kFences = {
    {{-5, -10}, {-5, 10}}, {{5, -10}, {5, 10}}, {{-5, -10}, {5, -10}}};

// Bodies that fell out are thrown again from the top, so the field stays busy for any run length.
template <class GetPos, class Rethrow>
void Recycle(int n, GetPos pos, Rethrow rethrow) {
    for (int i = 0; i < n; ++i)
        if (pos(i).y < -11.0f) rethrow(i);
}

struct Counter : engine::Component {
    int64_t reports = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++reports; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++reports; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++reports; }
};

void PhysicsStep200(benchmark::State& state) {
    engine::World world;
    auto* physics = world.AddSubsystem<engine::PhysicsWorld>();
    for (auto& [a, b] : kFences) {
        auto* o = world.CreateObject("Fence");
        auto* e = o->AddComponent<engine::EdgeCollider2D>();
        e->SetPoints({{a.x, a.y}, {b.x, b.y}});
        e->SetEdgeRadius(kFenceRadius);
        e->SetTrigger(true);
        o->AddComponent<Counter>();
    }
    std::vector<engine::Rigidbody2D*> bodies;
    std::vector<Counter*> counters;
    const auto throws = Throws();
    for (const Throw& t : throws) {
        auto* o = world.CreateObject("Item");
        o->SetLocalPosition({t.x, t.y});
        auto* rb = o->AddComponent<engine::Rigidbody2D>();
        rb->SetVelocity({t.vx, t.vy});
        rb->SetAngularVelocity(t.spin * engine::kRad2Deg);
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(kRadius);
        c->SetTrigger(true);
        counters.push_back(o->AddComponent<Counter>());
        bodies.push_back(rb);
    }
    for (auto _ : state) {
        physics->OnFixedStep(kStep);
        Recycle(
            kBodies, [&](int i) { return bodies[size_t(i)]->Position(); },
            [&](int i) {
                const Throw& t = throws[size_t(i)];
                bodies[size_t(i)]->SetPosition({t.x, 9.0f});
                bodies[size_t(i)]->SetVelocity({t.vx, t.vy});
            });
    }
    int64_t reports = 0;
    for (auto* c : counters) reports += c->reports;
    state.counters["reports_per_step"] =
        benchmark::Counter(double(reports) / double(std::max<int64_t>(1, int64_t(state.iterations()))));
}

class CountingListener final : public b2ContactListener {
  public:
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
    int64_t events = 0;
};

void PhysicsStep200Baseline(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, -9.81f));
    world.SetAllowSleeping(false);
    CountingListener listener;
    world.SetContactListener(&listener);
    for (auto& [a, b] : kFences) {
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        // The same capsule the engine builds: a thin box with a rounded skin.
        b2Vec2 d = b - a;
        b2PolygonShape s;
        s.SetAsBox(0.5f * d.Length(), 0.5f * b2_linearSlop, 0.5f * (a + b), std::atan2(d.y, d.x));
        s.m_radius = kFenceRadius - 0.5f * b2_linearSlop;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.isSensor = true;
        body->CreateFixture(&fd);
    }
    std::vector<b2Body*> bodies;
    const auto throws = Throws();
    for (const Throw& t : throws) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(t.x, t.y);
        def.linearVelocity.Set(t.vx, t.vy);
        def.angularVelocity = t.spin;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape s;
        s.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1.0f;
        fd.isSensor = true;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    for (auto _ : state) {
        world.Step(kStep, 8, 3);
        Recycle(
            kBodies, [&](int i) { return bodies[size_t(i)]->GetPosition(); },
            [&](int i) {
                const Throw& t = throws[size_t(i)];
                bodies[size_t(i)]->SetTransform({t.x, 9.0f}, bodies[size_t(i)]->GetAngle());
                bodies[size_t(i)]->SetLinearVelocity({t.vx, t.vy});
            });
    }
    benchmark::DoNotOptimize(listener.events);
}

}  // namespace

BENCHMARK(PhysicsStep200)->Name("physics_step_200");
BENCHMARK(PhysicsStep200Baseline)->Name("physics_step_200/baseline");
