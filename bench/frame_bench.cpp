// One whole frame of a busy level, headless: N (50, 200, 800, 1000) of the game's enemies (its real enemy templates and
// settings, the six kinds in turn) thrown across a field walled by trigger fences, each with a small
// component that updates every frame and a looping tween, under a HUD canvas that the UI lays out
// every frame; through World::Frame on the manual clock (input phase, starts, fixed steps with the
// physics and trigger dispatch, updates, delayed calls and tweens, layout, late updates, destruction;
// nothing is drawn). The baseline is the same 200 bodies and fences in a bare b2World, stepped on the
// same clock (a 0.02 s step whenever the frame's time has one due) with a listener that only counts.
// The counter allocs_per_frame says how many heap allocations a measured frame of the game made.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
// The game: its enemies, and the registration of the components their templates name.
#include "game/items/EnemyItem.h"
#include "game/items/ItemComponents.h"

// Every heap allocation of the benchmark binary is counted (the frames' own are what matters). The
// operators below take their memory from malloc, so free is the right way to give it back.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kStep = engine::World::kBaseFixedStep;
constexpr float kFenceRadius = 0.1f;
constexpr float kFallenY = -11.0f;
constexpr float kRethrowY = 9.0f;
// Frames run before measuring, so that the field has settled into its steady churn.
constexpr int kSettleFrames = 300;

struct Throw {
    float x, y, vx, vy, spin;
};
std::vector<Throw> Throws(int enemies) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> px(-4.5f, 4.5f), py(-8.0f, 8.0f), v(-3.0f, 3.0f), up(2.0f, 8.0f),
        spin(-3.0f, 3.0f);
    std::vector<Throw> out;
    for (int i = 0; i < enemies; ++i) out.push_back({px(rng), py(rng), v(rng), up(rng), spin(rng)});
    return out;
}

// The play field's fences: left, right and bottom edges of a 10 × 20 field.
const std::vector<std::pair<b2Vec2, b2Vec2>> kFences = {
    {{-5, -10}, {-5, 10}}, {{5, -10}, {5, 10}}, {{-5, -10}, {5, -10}}};

// The game's enemy settings, read from its assets as the game reads them.
std::vector<std::shared_ptr<const pellorin::EnemySetting>> EnemySettings() {
    const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    pellorin::SettingsLoadContext ctx(assets);
    auto items =
        ctx.LoadFile<pellorin::GameItemsManager>("settings/items/game_items.json", pellorin::ReadGameItemsManager);
    return items->enemies;
}

// Rides along on every enemy: throws it again from the top once it fell out of the field (so the
// field stays busy for any run length) and shows a pulse that a looping tween drives.
class FieldKeeper : public engine::Component {
  public:
    Throw again{};
    float pulse = 1.0f;

    void Start() override {
        body_ = GetComponent<engine::Rigidbody2D>();
        if (auto* picture = Owner().Find(pellorin::EnemyItem::kEnemyObjName))
            sprite_ = picture->GetComponent<engine::SpriteRenderer>();
        engine::TweenSystem::Of(GetWorld())
            .TweenFloat(
                this, [this] { return pulse; }, [this](float v) { pulse = v; }, 0.6f, 0.4f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    void Update() override {
        if (!body_ || body_->Position().y >= kFallenY) return;
        body_->SetPosition({again.x, kRethrowY});
        body_->SetVelocity({again.vx, again.vy});
        ++rethrows;
    }
    void LateUpdate() override {
        if (!sprite_) return;
        engine::Color c = sprite_->GetColor();
        c.a = pulse;
        sprite_->SetColor(c);
    }
    int64_t rethrows = 0;

  private:
    engine::Rigidbody2D* body_ = nullptr;
    engine::SpriteRenderer* sprite_ = nullptr;
};

// A HUD like the level's: a top bar with score and timer (fitted to their texts), a hit-point bar, a
// pause button and three ability buttons with counts.
class Hud {
  public:
    explicit Hud(engine::World& world) : world_(world) {
        canvas_ = world.CreateObject("HudCanvas");
        canvas_->AddComponent<engine::Canvas>();
        canvas_->AddComponent<engine::RectTransform>();
        auto* bar = Rect("TopBar", canvas_, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 220});
        bar->AddComponent<engine::UiImage>();
        score_ = Label("Score", bar, {0, 0.5f}, {40, 0}, "0");
        timer_ = Label("Timer", bar, {1, 0.5f}, {-40, 0}, "60");
        auto* hp = Rect("HpBar", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {500, 40});
        hp->AddComponent<engine::UiImage>();
        auto* fill = Rect("Fill", hp, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill->AddComponent<engine::UiImage>();
        auto* slider = hp->AddComponent<engine::Slider>();
        slider->SetFillRect(fill->GetComponent<engine::RectTransform>());
        slider->SetValue(1.0f);
        auto* pause = Rect("BtnPause", bar, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 120});
        pause->AddComponent<engine::UiImage>();
        pause->AddComponent<engine::Button>();
        for (int i = 0; i < 3; ++i) {
            auto* slot = Rect("Ability" + std::to_string(i), canvas_, {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                              {float(i - 1) * 260.0f, 60.0f}, {220, 220});
            slot->AddComponent<engine::UiImage>();
            slot->AddComponent<engine::Button>();
            Rect("Icon", slot, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40})->AddComponent<engine::UiImage>();
            Label("Count", slot, {1, 0}, {-10, 10}, "3");
        }
    }

    // What the level's HUD does each frame: the timer shows whole seconds left, the score follows.
    void Show(int64_t frame) {
        timer_->SetText(std::to_string(60 - (frame / 60) % 60));
        score_->SetText(std::to_string(frame / 90 * 5));
    }

  private:
    engine::SceneObject* Rect(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchorMin,
                              engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                              engine::Vec2 size) {
        auto* o = world_.CreateObject(name, parent);
        auto* t = o->AddComponent<engine::RectTransform>();
        t->SetAnchors(anchorMin, anchorMax);
        t->SetPivot(pivot);
        t->SetSizeDelta(size);
        t->SetAnchoredPosition(position);
        return o;
    }
    engine::UiText* Label(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                          engine::Vec2 position, const std::string& text) {
        auto* o = Rect(name, parent, anchor, anchor, anchor, position, {100, 80});
        auto* t = o->AddComponent<engine::UiText>();
        t->SetFontSize(64);
        t->SetWrap(false);
        t->SetText(text);
        auto* fit = o->AddComponent<engine::ContentSizeFitter>();
        fit->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        fit->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        return t;
    }

    engine::World& world_;
    engine::SceneObject* canvas_ = nullptr;
    engine::UiText* score_ = nullptr;
    engine::UiText* timer_ = nullptr;
};

void WholeFrame(benchmark::State& state, int enemies) {
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    pellorin::RegisterItemComponents(registry);

    engine::World world;
    world.AddSubsystem<engine::TemplateLibrary>(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
    world.AddSubsystem<engine::Input>();
    world.AddSubsystem<engine::PhysicsWorld>();
    world.AddSubsystem<engine::TweenSystem>();
    auto* ui = world.AddSubsystem<engine::UiSystem>();
    ui->SetViewportSize({1080, 1920});
    ui->Attach();
    Hud hud(world);

    for (auto& [a, b] : kFences) {
        auto* o = world.CreateObject("Fence");
        auto* e = o->AddComponent<engine::EdgeCollider2D>();
        e->SetPoints({{a.x, a.y}, {b.x, b.y}});
        e->SetEdgeRadius(kFenceRadius);
        e->SetTrigger(true);
    }
    const auto settings = EnemySettings();
    const auto throws = Throws(enemies);
    std::vector<FieldKeeper*> keepers;
    std::vector<engine::Ref<pellorin::AbstractItem>> items;
    for (int i = 0; i < enemies; ++i) {
        const Throw& t = throws[size_t(i)];
        pellorin::AbstractItem* item =
            pellorin::AbstractItem::ConstructOne(world, settings[size_t(i) % settings.size()]);
        item->Owner().SetPosition({t.x, t.y});
        auto* rb = item->GetComponent<engine::Rigidbody2D>();
        rb->SetVelocity({t.vx, t.vy});
        rb->SetAngularVelocity(t.spin * engine::kRad2Deg);
        auto* keeper = item->Owner().AddComponent<FieldKeeper>();
        keeper->again = t;
        keepers.push_back(keeper);
        items.emplace_back(item);
    }
    // The enemies start (pictures, sizes), the tweens read their start values, the field settles.
    for (int i = 0; i < kSettleFrames; ++i) {
        hud.Show(world.Time().frameCount);
        world.Frame(engine::World::kManualFrame);
    }
    for (auto* k : keepers) k->rethrows = 0;

    const int64_t allocationsBefore = allocations.load();
    for (auto _ : state) {
        hud.Show(world.Time().frameCount);
        world.Frame(engine::World::kManualFrame);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(allocations.load() - allocationsBefore) / double(std::max<int64_t>(1, int64_t(state.iterations()))));
    int64_t rethrows = 0;
    for (auto* k : keepers) rethrows += k->rethrows;
    state.counters["rethrows_per_frame"] =
        benchmark::Counter(double(rethrows) / double(std::max<int64_t>(1, int64_t(state.iterations()))));
    state.counters["live_enemies"] = double(std::count_if(
        items.begin(), items.end(), [](const auto& r) { return r && r->IsInitialised(); }));
    state.counters["caught_exceptions"] = double(world.CaughtExceptions());
}

class CountingListener final : public b2ContactListener {
  public:
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
    int64_t events = 0;
};

void WholeFrameBaseline(benchmark::State& state, int enemies) {
    b2World world(b2Vec2(0.0f, -9.81f));
    world.SetAllowSleeping(false);
    CountingListener listener;
    world.SetContactListener(&listener);
    for (auto& [a, b] : kFences) {
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        b2Vec2 d = b - a;
        b2PolygonShape s;
        s.SetAsBox(0.5f * d.Length(), 0.5f * b2_linearSlop, 0.5f * (a + b), std::atan2(d.y, d.x));
        s.m_radius = kFenceRadius - 0.5f * b2_linearSlop;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.isSensor = true;
        body->CreateFixture(&fd);
    }
    // The enemies' bodies: a trigger disc as wide as the kind's picture (its stage-1 size).
    const auto settings = EnemySettings();
    const auto throws = Throws(enemies);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < enemies; ++i) {
        const Throw& t = throws[size_t(i)];
        const pellorin::EnemySetting& es = *settings[size_t(i) % settings.size()];
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(t.x, t.y);
        def.linearVelocity.Set(t.vx, t.vy);
        def.angularVelocity = t.spin;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape s;
        s.m_radius = es.stage1.size * 0.5f;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1.0f;
        fd.isSensor = true;
        body->CreateFixture(&fd);
        b2MassData mass;
        body->GetMassData(&mass);
        mass.mass = es.mass;
        body->SetMassData(&mass);
        bodies.push_back(body);
    }
    // The world's clock: frames of 1/60 s, a physics step for every whole 0.02 s.
    double accumulator = 0.0;
    auto frame = [&] {
        accumulator += engine::World::kManualFrame;
        while (accumulator + 1e-7 >= kStep) {
            accumulator -= kStep;
            world.Step(kStep, 8, 3);
        }
        for (int i = 0; i < enemies; ++i) {
            b2Body* body = bodies[size_t(i)];
            if (body->GetPosition().y >= kFallenY) continue;
            const Throw& t = throws[size_t(i)];
            body->SetTransform({t.x, kRethrowY}, body->GetAngle());
            body->SetLinearVelocity({t.vx, t.vy});
        }
    };
    for (int i = 0; i < kSettleFrames; ++i) frame();
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(listener.events);
}

}  // namespace

const bool kRegistered = [] {
    for (int n : {50, 200, 800, 1000}) {
        const std::string name = "whole_frame_" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State& s) { WholeFrame(s, n); });
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), [n](benchmark::State& s) { WholeFrameBaseline(s, n); });
    }
    return true;
}();
