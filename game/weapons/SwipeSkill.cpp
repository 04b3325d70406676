/*
 * Turns the points of a drag into a trail that pushes enemies and burns them when enough are
 * struck close together. InitSkill makes the line and the trigger collider, seeds the paths and
 * starts four repeating timers. From then on UpdateSkill adds points at the back of the lists
 * while the timers take them from the front. A contact reads the collider path for its push, and a
 * newly struck enemy joins SwipeEnemys, whose length decides on PerfectStrike. The object ends
 * through DestroyWhenDrained.
 */
#include "game/weapons/SwipeSkill.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Particles.h"
#include "engine/tween/TweenSystem.h"
#include "game/economy/GameServices.h"
#include "game/items/EnemyItem.h"
#include "game/level/AbstractItem.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/services/Vibration.h"

namespace pellorin {

namespace {
std::function<void(int)>& PerfectDisplay() {
    static std::function<void(int)> show;
    return show;
}

template <class T>
void DropOldest(std::vector<T>& v) {
    if (!v.empty()) v.erase(v.begin());
}
}  // namespace

// All swipes share this one callable. An empty one switches the display off, since PerfectStrike
// tests it before the call.
void SwipeSkill::SetPerfectDisplay(std::function<void(int count)> show) {
    PerfectDisplay() = std::move(show);
}

void SwipeSkill::InitSkill(engine::Vec3 position, const SkillParams& parms,
                           std::shared_ptr<const AbstractSkillSetting> skillSetting) {
    // A null setting fails the cast just as another weapon's does, so both throw before any
    // component is added. UpdateSkill does nothing until this pointer is set.
    swipeSetting_ = dynamic_cast<const SwipeSkillSetting*>(skillSetting.get());
    if (!swipeSetting_) throw std::invalid_argument("a swipe needs the swipe weapon's settings");
    const SwipeSkillSetting& s = *swipeSetting_;
    const engine::Vec3 creation(position.x, position.y, 0.0f);

    // 1. The timings and the collider's thickness.
    colliderDuration = s.colliderDuration;
    artDuration = s.artDuration;
    edgeRadius = s.edgeRadius;

    // 2. The drawn line, in world points.
    if (!lineRenderer) {
        auto* line = Owner().AddComponent<engine::LineRenderer>();
        line->SetUseWorldSpace(true);
        line->SetCapVertices(kCapVertices);
        line->SetCornerVertices(kCornerVertices);
        line->SetWidthCurve(s.artCurve);
        line->SetColors(s.artMat.startColor, s.artMat.endColor);
        line->SetGlow(kGlowWidth, kGlowAlpha);
        line->SetSortingLayer(kSortingLayer);
        lineRenderer = line;
        artEdgePath = {creation};
        BurningPath = {creation};
    }
    // 3. The trigger path. The object sits at the creation point, so the negated creation point as
    // offset makes the path's world points land on themselves.
    if (!mCollider) {
        auto* edge = Owner().AddComponent<engine::EdgeCollider2D>();
        edge->SetTrigger(true);
        edge->SetEdgeRadius(edgeRadius);
        edge->SetOffset(-creation.XY());
        mCollider = edge;
        edgePath = {creation.XY()};
    }

    // 4. Setting, placement, the first movement.
    AbstractSkill::InitSkill(creation, parms, std::move(skillSetting));

    // 5. The draining routines, on real time: pause and slow motion do not hold the trail.
    engine::World& world = GetWorld();
    // Each list has its own timer, so the collider, the drawn line, the struck enemies and the
    // fire path shrink at separate rates.
    world.InvokeRepeating(
        this, s.colliderDuration, s.colliderDuration, [this] { ColliderRoutineStep(); },
        engine::TimeKind::Real);
    world.InvokeRepeating(
        this, s.artDuration, s.artDuration, [this] { DrawingRoutineStep(); }, engine::TimeKind::Real);
    world.InvokeRepeating(
        this, s.PerfectDuration, s.PerfectDuration, [this] { EnemyRoutineStep(); }, engine::TimeKind::Real);
    world.InvokeRepeating(
        this, s.burnPathDuration, s.burnPathDuration, [this] { BurnRoutineStep(); }, engine::TimeKind::Real);
}

// Adds the point to all three paths at once. TrimPaths must follow each call, because it takes at
// most one point off a path.
void SwipeSkill::Record(engine::Vec2 p) {
    edgePath.push_back(p);
    artEdgePath.emplace_back(p.x, p.y, -1.0f);
    BurningPath.emplace_back(p.x, p.y, -1.0f);
    SpawnEffect(swipeSetting_->skillParticle, engine::Vec3(p.x, p.y, -1.0f));
}

void SwipeSkill::TrimPaths() {
    const size_t most = size_t(std::max(0, swipeSetting_->pointCount));
    if (edgePath.size() > most) DropOldest(edgePath);
    if (artEdgePath.size() > most) {
        DropOldest(artEdgePath);
        // The length of BurningPath is not tested: it gains its points together with the drawn
        // path, so it gives one up with it.
        DropOldest(BurningPath);
    }
}

void SwipeSkill::UpdateSkill(const SkillParams& parms) {
    if (isDestroy || !swipeSetting_) return;
    const SwipeSkillSetting& s = *swipeSetting_;
    const engine::Vec2 target = SkillParmPoint(parms).XY();

    // 1. A fast move leaves gaps wider than the fill-in spacing: fill them at that spacing.
    if (!edgePath.empty() && s.tweenDistance > 0.0f) {
        const engine::Vec2 d = target - edgePath.back();
        const float dist = d.Length();
        if (dist > s.tweenDistance) {
            const engine::Vec2 step = d.Normalized() * s.tweenDistance;
            // With a spacing of 0.5 and a target 1.8 away, n is 3: points land at 0.5, 1.0 and
            // 1.5. The last 0.3 is left to step 2, which may find the target too close to record.
            const int n = int(dist / s.tweenDistance);
            for (int i = 1; i <= n; ++i) {
                Record(edgePath.back() + step);
                TrimPaths();
            }
        }
    }
    // 2. The target itself, unless it is too close to the last point of a path already started.
    if (edgePath.empty() || edgePath.size() < size_t(std::max(0, s.pointInitCount)) ||
        engine::Vec2::Distance(edgePath.back(), target) > s.pointDistance)
        Record(target);
    // 3. Keep every path within pointCount.
    TrimPaths();
    // 4.
    DrawMeshCollider();
    DrawArt();
}

void SwipeSkill::DrawMeshCollider() {
    if (auto* edge = mCollider.Get()) edge->SetPoints(edgePath);
}

void SwipeSkill::DrawArt() {
    if (auto* line = lineRenderer.Get()) line->SetPositions(artEdgePath);
}

engine::Vec2 SwipeSkill::GetDirectionLength(engine::Vec2 position) const {
    return DirectionAlong(edgePath, position);
}

// Takes the difference between the neighbours of the nearest point; at either end of the path the
// two steps are taken inwards. The result is not normalised, so it grows with the point spacing.
engine::Vec2 SwipeSkill::DirectionAlong(const std::vector<engine::Vec2>& p, engine::Vec2 position) {
    const size_t n = p.size();
    if (n < 2) return {};
    float d = engine::Vec2::Distance(position, p[0]);
    // This is the answer for the first point. With three points it serves every position, so the
    // search starts at four.
    engine::Vec2 v = n == 2 ? p[1] - p[0] : p[2] - p[0];
    if (n >= 4) {
        for (size_t j = 1; j < n; ++j) {
            const float dj = engine::Vec2::Distance(position, p[j]);
            if (dj < d) {  // ties keep the earlier point
                d = dj;
                // For the path (0,0), (1,0), (2,0), (2,1) and position (2,0.9) the last point is
                // nearest, so v is (2,1) - (1,0) = (1,1).
                v = j == n - 1 ? p[j] - p[j - 2] : p[j + 1] - p[j - 1];
            }
        }
    }
    return v;
}

void SwipeSkill::OnItemContact(AbstractItem& item, AbsGameCollider& /*collider*/, TriggerStatus status) {
    if (status == TriggerStatus::exit) return;
    item.Push(*this, GetDirectionLength(item.Owner().Position()));
}

void SwipeSkill::OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) {
    AbstractSkill::OnGameTrigger(me, other, status);
    if (isDestroy || status != TriggerStatus::enter || other.GetColliderType() != ColliderType::Enemy) return;
    auto* enemy = dynamic_cast<EnemyItem*>(&other);
    if (!enemy || !enemy->leftSpawnPoint) return;
    // A destroyed enemy's address may be in use again, so a match also needs a live reference. A
    // listed enemy is not added twice, but it counts anew once EnemyRoutineStep has dropped it.
    for (const auto& struck : SwipeEnemys)
        if (struck.RawUnchecked() == enemy && struck.Get()) return;
    SwipeEnemys.emplace_back(enemy);
    // The third entry sets off the strike and the list is not cleared, so a fourth enemy arriving
    // before a drop strikes again with a count of 4.
    if (SwipeEnemys.size() <= 2) return;
    PerfectStrike();
}

void SwipeSkill::PerfectStrike() {
    // Copies: Burning and the display may run game code that changes the lists.
    const std::vector<engine::Ref<EnemyItem>> struck = SwipeEnemys;
    for (const auto& e : struck)
        if (EnemyItem* enemy = e.Get()) enemy->Burning();
    if (const auto& show = PerfectDisplay()) show(int(struck.size()));

    engine::World& world = GetWorld();
    engine::Camera* camera = engine::Camera::Main(world);
    auto* tweens = world.GetSubsystem<engine::TweenSystem>();
    // A player who asked for less motion keeps a still screen.
    if (camera && tweens && !GameServices::MotionReduced(world)) {
        engine::Ref<engine::SceneObject> camObj(&camera->Owner());
        tweens
            ->ShakePosition(&camera->Owner(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness,
                            false, true)
            .OnComplete([camObj] {
                // The camera object may be gone when the shake completes, hence the reference. It
                // is put at a fixed place, not where the shake began.
                if (engine::SceneObject* o = camObj.Get()) {
                    o->SetPosition({0.0f, 0.0f});
                    o->SetLocalZ(-10.0f);
                }
            });
    }
    GameServices::Of(GetWorld()).Vibration().Vibrate(kPerfectVibrateMs);
    LayBurningPath(BurningPath);
}

// Lays one fire per pair of neighbouring points; fewer than two points give none, though the sound
// is still played. From (0,0) to (3,4) the fire sits at (1.5,2), with radius 2.5 to reach both
// ends, turned by about 53 degrees.
void SwipeSkill::LayBurningPath(const std::vector<engine::Vec3>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const engine::Vec2 a = path[i].XY(), b = path[i + 1].XY();
        const engine::Vec2 mid = (a + b) * 0.5f;
        engine::SceneObject* fire = SpawnEffect(
            swipeSetting_->burnPahParticle, engine::Vec3(mid.x, mid.y, (path[i].z + path[i + 1].z) * 0.5f));
        if (!fire) continue;
        for (auto* ps : fire->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->shapeRadius = engine::Vec2::Distance(a, b) * 0.5f;
        const engine::Vec2 d = b - a;
        if (d.SqrLength() > 0.0f) fire->SetRotation(std::atan2(d.y, d.x) * engine::kRad2Deg);
    }
    if (auto* audio = GetWorld().FindComponent<AudioMgr>()) audio->PlayBurning();
}

// Gives nullptr for an empty path, a missing library or a failed template, so test the result
// before using it.
engine::SceneObject* SwipeSkill::SpawnEffect(const std::string& templatePath, engine::Vec3 at) {
    if (templatePath.empty()) return nullptr;
    auto* library = GetWorld().GetSubsystem<engine::TemplateLibrary>();
    if (!library) return nullptr;
    try {
        engine::SceneObject* obj = library->Instantiate(templatePath);
        obj->SetPosition(at.XY());
        obj->SetLocalZ(at.z);
        return obj;
    } catch (const std::exception& e) {
        // A broken effect must not cost the stroke: say so once per template and go on without it.
        static std::set<std::string> reported;
        if (reported.insert(templatePath).second)
            Debugger::LogError("swipe effect \"" + templatePath + "\" cannot be made: " + e.what());
        return nullptr;
    }
}

// Both the collider step and the drawing step call this, because either path may be the last to
// run out.
void SwipeSkill::DestroyWhenDrained() {
    if (edgePath.empty() && artEdgePath.empty()) DestroySkill();
}

void SwipeSkill::ColliderRoutineStep() {
    if (isDestroy) return;
    DropOldest(edgePath);
    DrawMeshCollider();
    DestroyWhenDrained();
}

void SwipeSkill::DrawingRoutineStep() {
    if (isDestroy) return;
    DropOldest(artEdgePath);
    DrawArt();
    DestroyWhenDrained();
}

// One entry leaves per step, whatever its age: a lone enemy struck just before a step goes almost
// at once, while one behind two older entries stays until the third step.
void SwipeSkill::EnemyRoutineStep() {
    if (isDestroy) return;
    DropOldest(SwipeEnemys);
}

// Nothing is redrawn here, because this path is only read when a strike lays its fire.
void SwipeSkill::BurnRoutineStep() {
    if (isDestroy) return;
    DropOldest(BurningPath);
}

}  // namespace pellorin
