/*
 * Plays by feeding pointer events to the input system, one step per Update. While no stroke is
 * under way, Update collects the noticed enemies, considers the special weapon, waits out the
 * pause and the rate limit, then has PlanStroke choose a target and Misaim spoil the line. The
 * stroke is cut into points in path_, which later updates visit one at a time until Lift releases
 * the pointer and starts the pause. The skill profile supplies the delays and errors, drawn from
 * one seeded random source.
 */
#include "game/weapons/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/economy/GameServices.h"
#include "game/settings/GameSetting.h"
#include "game/items/EnemyItem.h"
#include "game/items/FenceColliders.h"
#include "game/level/LevelContext.h"

namespace pellorin {

namespace {
bool Inside(engine::Rect r, engine::Vec2 p, float margin) {
    return p.x >= r.x - margin && p.x <= r.x + r.w + margin && p.y >= r.y - margin &&
           p.y <= r.y + r.h + margin;
}
}  // namespace

std::optional<AutoPlaySkill> ParseAutoPlaySkill(const std::string& name) {
    // Compares with the names from AutoPlaySkillName, so the spellings live in one place. The
    // match is exact, including case.
    for (AutoPlaySkill s : {AutoPlaySkill::Novice, AutoPlaySkill::Casual, AutoPlaySkill::Expert})
        if (name == AutoPlaySkillName(s)) return s;
    return std::nullopt;
}

const char* AutoPlaySkillName(AutoPlaySkill skill) {
    switch (skill) {
        case AutoPlaySkill::Novice:
            return "novice";
        case AutoPlaySkill::Casual:
            return "casual";
        case AutoPlaySkill::Expert:
            break;
    }
    return "expert";
}

AutoPlaySkillProfile AutoPlaySkillProfile::For(AutoPlaySkill skill) {
    AutoPlaySkillProfile p;
    switch (skill) {
        case AutoPlaySkill::Novice:
            // Someone on their first day: slow to see a new animal, lines that often pass beside it,
            // a stroke or so a second, and the special weapon only in a crowd, if at all.
            p.reactionMin = 0.35f;
            p.reactionMax = 0.8f;
            p.aimError = 0.4f;
            p.angleError = 0.21f;
            p.strokesPerSecond = 1.8f;
            p.weaponWhenBusy = 4;
            p.weaponForget = 0.5f;
            break;
        case AutoPlaySkill::Casual:
            // Someone who knows the game: quick, mostly on target, never frantic.
            p.reactionMin = 0.3f;
            p.reactionMax = 0.7f;
            p.aimError = 0.35f;
            p.angleError = 0.18f;
            p.strokesPerSecond = 2.0f;
            p.weaponWhenBusy = 3;
            p.weaponForget = 0.15f;
            break;
        // Keeps the defaults, whose zeros switch off each delay, error and limit.
        case AutoPlaySkill::Expert:
            break;
    }
    return p;
}

std::optional<AutoPlayer::Stroke> AutoPlayer::PlanStroke(const std::vector<EnemyView>& enemies,
                                                         engine::Vec2 truck, engine::Rect view,
                                                         const Tuning& t) {
    // Picks the lowest urgency value in one pass; on a tie the earlier enemy in the list stays.
    const EnemyView* best = nullptr;
    float bestUrgency = 0.0f;
    for (const EnemyView& e : enemies) {
        if (!Inside(view, e.position, t.viewMargin)) continue;
        // A pushed enemy is left alone while it flies towards the truck from above.
        const bool onItsWay =
            engine::Vec2::Dot(e.velocity, truck - e.position) > 0.0f && e.position.y > truck.y - 0.5f;
        if (e.pushed && onItsWay) continue;
        // Low and falling goes first.
        const float urgency = e.position.y + 0.3f * e.velocity.y;
        if (!best || urgency < bestUrgency) {
            best = &e;
            bestUrgency = urgency;
        }
    }
    if (!best) return std::nullopt;

    const float lead = t.leadSeconds;
    // Where the enemy will be after the lead time, gravity included. With the default 0.05 s and
    // 9.8, gravity lowers the point by about 0.012.
    const engine::Vec2 p =
        best->position + best->velocity * lead + engine::Vec2(0.0f, -0.5f * t.gravity * lead * lead);
    // Aim above the truck by what gravity takes off the throw on its way there.
    const float speed = t.impulse / std::max(0.05f, best->mass);
    // Straight-line distance over throw speed; the floors here and on the mass prevent a division
    // by zero. With impulse 10.8, mass 1 and distance 5.4 the flight takes 0.5 s, so the aim is
    // raised by 1.225.
    const float flight = engine::Vec2::Distance(truck, p) / std::max(0.1f, speed);
    const engine::Vec2 aim = truck + engine::Vec2(0.0f, 0.5f * t.gravity * flight * flight);
    engine::Vec2 dir = (aim - p).Normalized();
    // An enemy exactly at the aim point gives no direction, so the stroke goes left.
    if (dir.SqrLength() == 0.0f) dir = {-1.0f, 0.0f};
    return Stroke{p - dir * t.runUp, p + dir * t.followThrough, p};
}

AutoPlayer::Stroke AutoPlayer::Misaim(const Stroke& planned, engine::Vec2 offset, float angle,
                                      const Tuning& t) {
    engine::Vec2 dir = (planned.to - planned.from).Normalized();
    if (dir.SqrLength() == 0.0f) dir = {-1.0f, 0.0f};
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns the direction counterclockwise for a positive angle. The line is then rebuilt around
    // the shifted aim point, so run-up and follow-through keep their lengths.
    dir = {dir.x * c - dir.y * s, dir.x * s + dir.y * c};
    const engine::Vec2 p = planned.aim + offset;
    return Stroke{p - dir * t.runUp, p + dir * t.followThrough, p};
}

void AutoPlayer::SetSkill(AutoPlaySkill skill, uint64_t seed) {
    skill_ = skill;
    SetProfile(AutoPlaySkillProfile::For(skill), seed);
}

void AutoPlayer::SetProfile(const AutoPlaySkillProfile& profile, uint64_t seed) {
    profile_ = profile;
    // Reseeding and forgetting the notice times makes the new profile start afresh. The far-past
    // stroke time lets the first stroke through the rate limit.
    random_.Seed(seed);
    noticeAt_.clear();
    lastStrokeAt_ = -1e9;
}

float AutoPlayer::Gaussian(float spread) {
    // A zero spread returns without drawing, so it leaves the random sequence untouched; a normal
    // distribution also needs a positive deviation.
    if (spread <= 0.0f) return 0.0f;
    return std::normal_distribution<float>(0.0f, spread)(random_.Generator());
}

uint64_t AutoPlayer::IdOf(const std::shared_ptr<engine::LifeToken>& life) {
    // Neither side ordering before the other means both share the same ownership, which identifies
    // the animal without keeping it alive. Ids start at 1, leaving 0 for "not known".
    for (const auto& [known, id] : ids_)
        if (!known.owner_before(life) && !life.owner_before(known)) return id;
    ids_.emplace_back(life, nextId_);
    return nextId_++;
}

std::vector<AutoPlayer::EnemyView> AutoPlayer::Noticed(std::vector<EnemyView> enemies, double now) {
    if (profile_.reactionMax <= 0.0f) return enemies;
    // Animals that left the field are forgotten.
    std::map<uint64_t, double> still;
    // Each animal gets its notice time once, when first seen here, and keeps it while it stays in
    // the list. One that drops out and returns draws a new delay. Those with id 0 cannot be
    // followed and pass at once.
    std::vector<EnemyView> out;
    for (const EnemyView& e : enemies) {
        if (e.id == 0) {
            out.push_back(e);
            continue;
        }
        auto it = noticeAt_.find(e.id);
        double at = it != noticeAt_.end()
                        ? it->second
                        : now + double(random_.Range(profile_.reactionMin, profile_.reactionMax));
        still[e.id] = at;
        if (now >= at) out.push_back(e);
    }
    noticeAt_ = std::move(still);
    return out;
}

// Unlike InLevel, this is also false while the time scale is zero. Update relies on the
// difference: a pause lifts the pointer but does not hand back the weapon's one use.
bool AutoPlayer::LevelRunning() const {
    const engine::World& world = GetWorld();
    if (world.TimeScale() <= 0.0f) return false;
    if (GameServices::Find(const_cast<engine::World&>(world)))
        if (LevelContext* controller = LevelContext::Of(const_cast<engine::World&>(world)))
            return controller->InPlayGame;
    return true;
}

std::vector<AutoPlayer::EnemyView> AutoPlayer::FindEnemies() {
    // A focus item replaces the whole list, so nothing else can be chosen while it is given.
    if (focusSource)
        if (std::optional<EnemyView> focus = focusSource()) return {*focus};
    if (enemySource) return enemySource();
    // Drops the ids of animals that no longer exist, so the list does not grow through a long run.
    std::erase_if(ids_, [](const auto& entry) { return entry.first.expired(); });
    std::vector<EnemyView> out;
    for (EnemyItem* e : GetWorld().FindComponents<EnemyItem>()) {
        if (!e->leftSpawnPoint || e->destroyed || e->IsDestroying()) continue;
        EnemyView v;
        v.position = e->Owner().Position();
        // Without a rigid body the view keeps zero velocity and mass 1.
        if (auto* rb = e->Owner().GetComponentInParent<engine::Rigidbody2D>()) {
            v.velocity = rb->Velocity();
            v.mass = rb->Mass();
        }
        v.pushed = e->canSuccessTrigger;
        v.id = IdOf(e->Life());
        out.push_back(v);
    }
    return out;
}

std::optional<engine::Vec2> AutoPlayer::FindTruck() const {
    if (truckSource) return truckSource();
    if (auto* fence = GetWorld().FindComponent<SuccessFenceCollider>()) return fence->Owner().Position();
    return std::nullopt;
}

bool AutoPlayer::InLevel() const {
    engine::World& world = const_cast<engine::World&>(GetWorld());
    if (GameServices::Find(world))
        if (LevelContext* controller = LevelContext::Of(world)) return controller->InPlayGame;
    return true;
}

engine::Button* AutoPlayer::FindWeaponButton() const {
    if (weaponButtonSource) return weaponButtonSource();
    for (engine::Button* b : GetWorld().FindComponents<engine::Button>()) {
        engine::SceneObject& o = b->Owner();
        if (o.Name() == "BtnWeapon" && o.Parent() && o.Parent()->Name() == "WeaponGroup") return b;
    }
    return nullptr;
}

void AutoPlayer::UseSpecialWeapon(size_t noticed) {
    // As a person would: once a level, when the HUD shows the weapon's button ready (and, below the
    // expert, once the field is busy enough to think of it, unless it slips the mind this level).
    if (weaponUsed_) return;
    if (!weaponDecided_) {
        weaponDecided_ = true;
        // Drawn once per level, because a new draw in each update would soon make forgetting
        // almost certain to happen. A zero chance draws nothing.
        weaponForgotten_ = profile_.weaponForget > 0.0f && random_.Value() < profile_.weaponForget;
    }
    if (weaponForgotten_) return;
    if (profile_.weaponWhenBusy > 0 && noticed < size_t(profile_.weaponWhenBusy)) return;
    engine::Button* button = FindWeaponButton();
    if (!button || !button->IsInteractable()) return;
    // Only a press that succeeds uses up the level's turn; otherwise a later update tries again.
    if (button->Press()) {
        weaponUsed_ = true;
        ++weaponPresses_;
    }
}

void AutoPlayer::Lift() {
    // Does nothing without a press, so callers need not check. Otherwise it releases at the last
    // sent position, drops the remaining points and starts the pause.
    if (!down_) return;
    if (auto* input = GetWorld().GetSubsystem<engine::Input>()) input->PointerUp(kPointer, last_);
    down_ = false;
    path_.clear();
    wait_ = pauseSeconds;
}

void AutoPlayer::OnDisable() {
    // Keeps the pointer from staying pressed once updates stop.
    Lift();
}

void AutoPlayer::Update() {
    if (!LevelRunning()) {
        if (!InLevel()) weaponUsed_ = weaponDecided_ = false;  // the next level may use it again
        Lift();
        return;
    }
    engine::World& world = GetWorld();
    auto* input = world.GetSubsystem<engine::Input>();
    engine::Camera* camera = engine::Camera::Main(world);
    if (!input || !camera) return;

    if (down_) {
        // One point per update. The release comes in the same update as the last move.
        if (!path_.empty()) {
            last_ = camera->WorldToScreen(path_.front());
            path_.erase(path_.begin());
            input->PointerMove(kPointer, last_);
        }
        if (path_.empty()) Lift();
        return;
    }
    const double now = world.Time().unscaledTime;
    // Runs before the pause and rate checks, so reaction times also start for animals that appear
    // during the pause.
    std::vector<EnemyView> enemies = Noticed(FindEnemies(), now);
    UseSpecialWeapon(enemies.size());
    if (wait_ > 0.0f) {
        // Unscaled time, so slow motion does not stretch the pause.
        wait_ -= world.Time().unscaledDeltaTime;
        return;
    }
    // The hand's top rate.
    if (profile_.strokesPerSecond > 0.0f && now - lastStrokeAt_ < 1.0 / double(profile_.strokesPerSecond))
        return;

    // The swipe's strongest push: two fill-in steps of the line, through the swipe force setting.
    if (GameServices* game = GameServices::Find(world)) {
        const GameSetting& s = game->GetGameSetting();
        const auto* swipe = dynamic_cast<const SwipeSkillSetting*>(s.WeaponOf(0));
        if (swipe && swipe->tweenDistance > 0.0f) {
            const float span = 2.0f * swipe->tweenDistance;
            // The upper bound is raised to at least powerMin, because std::clamp needs its bounds
            // in order. A tweenDistance of 0.45 gives a span of 0.9, used both for the push and as
            // the pointer's step.
            tuning.impulse = std::clamp(s.swipeSetting.baseValue * span, s.swipeSetting.powerMin,
                                        std::max(s.swipeSetting.powerMin, s.swipeSetting.powerMax));
            tuning.step = span;
        }
    }

    std::optional<engine::Vec2> truck = FindTruck();
    if (!truck) return;
    const engine::Rect view = camera->WorldViewRect(camera->ScreenSize());
    std::optional<Stroke> stroke = PlanStroke(enemies, *truck, view, tuning);
    if (!stroke) return;
    if (profile_.aimError > 0.0f || profile_.angleError > 0.0f) {
        // Braces evaluate left to right, so x is drawn before y and the same seed repeats the same
        // errors.
        const engine::Vec2 offset{Gaussian(profile_.aimError), Gaussian(profile_.aimError)};
        stroke = Misaim(*stroke, offset, Gaussian(profile_.angleError), tuning);
    }
    // Set only once a stroke is certain; an update without a target does not use up the rate.
    lastStrokeAt_ = now;

    const engine::Vec2 d = stroke->to - stroke->from;
    const float len = d.Length();
    const float step = std::max(0.05f, tuning.step);
    // Rounded up, with the last point clamped to the stroke's end. A length of 2.2 and a step of
    // 0.9 give three points, at 0.9, 1.8 and 2.2. At least one point exists, which the front()
    // below depends on.
    const int n = std::max(1, int(std::ceil(len / step)));
    path_.clear();
    for (int i = 1; i <= n; ++i)
        path_.push_back(stroke->from + d.Normalized() * std::min(len, step * float(i)));

    last_ = camera->WorldToScreen(stroke->from);
    input->PointerDown(kPointer, last_);
    down_ = true;
    ++strokes_;
    // The first movement goes with the press, so the line starts in this frame's input.
    last_ = camera->WorldToScreen(path_.front());
    path_.erase(path_.begin());
    input->PointerMove(kPointer, last_);
    // A one-point stroke is pressed, moved and released within this update.
    if (path_.empty()) Lift();
}

}  // namespace pellorin
