#pragma once
// The swipe: the default weapon that every drag draws. Its recent points form a thin trigger path
// that pushes the enemies it touches along the line; the drawn line is a trail whose oldest points
// drop at fixed real-time rates, so a still finger lets it shrink away, and the object destroys
// itself once both paths are empty. Three or more enemies struck within a short window set them all
// burning (a perfect strike).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/weapons/AbstractSkill.h"

namespace engine {
class LineRenderer;
}

namespace pellorin {

class EnemyItem;

class SwipeSkill : public AbstractSkill {
  public:
    // The look of the line besides what the setting gives (sorting layer, glow, rounding).
    static constexpr const char* kSortingLayer = "Top";
    static constexpr int kCapVertices = 2;
    static constexpr int kCornerVertices = 2;
    static constexpr float kGlowWidth = 2.6f;
    static constexpr float kGlowAlpha = 0.35f;
    // The perfect strike's camera shake and vibration.
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kShakeStrength = 0.18f;
    static constexpr int kShakeVibrato = 40;
    static constexpr float kShakeRandomness = 90.0f;
    static constexpr long kPerfectVibrateMs = 80;

    engine::Ref<engine::LineRenderer> lineRenderer;
    float edgeRadius = 0.0f;
    std::vector<engine::Vec2> edgePath;               // the collider path (world), oldest first
    std::vector<engine::Vec3> artEdgePath;            // the drawn path (world), oldest first
    std::vector<engine::Vec3> BurningPath;            // where the perfect's fire is laid, oldest first
    std::vector<engine::Ref<EnemyItem>> SwipeEnemys;  // enemies struck recently, oldest first

    // Where a perfect strike is shown (the HUD's PerfectShow while the HUD panel is shown); nothing
    // is shown while none is installed.
    static void SetPerfectDisplay(std::function<void(int count)> show);

    void InitSkill(engine::Vec3 position, const SkillParams& parms,
                   std::shared_ptr<const AbstractSkillSetting> skillSetting) override;
    // Extends the paths towards parms[0] (x and y), then redraws the collider and the line.
    void UpdateSkill(const SkillParams& parms) override;
    void DrawMeshCollider() override;
    void DrawArt() override;
    void OnGameTrigger(AbsGameCollider& me, AbsGameCollider& other, TriggerStatus status) override;
    // Pushes what it touches (on the contact's begin and while it persists) along the line.
    void OnItemContact(AbstractItem& item, AbsGameCollider& collider, TriggerStatus status) override;
    bool LetGoAtDragEnd() const override { return true; }
    bool ScalesWithSizeLevel() const override { return false; }
    // The push an enemy at `position` gets: the line's direction at the path point nearest to it,
    // spanning two path steps; zero while the collider path has fewer than 2 points.
    engine::Vec2 GetDirectionLength(engine::Vec2 position) const override;
    static engine::Vec2 DirectionAlong(const std::vector<engine::Vec2>& path, engine::Vec2 position);

    const SwipeSkillSetting& Setting() const { return *swipeSetting_; }

    // One step of each draining routine (they run by themselves on real time; tests call them).
    void ColliderRoutineStep();
    void DrawingRoutineStep();
    void EnemyRoutineStep();
    void BurnRoutineStep();

  private:
    void Record(engine::Vec2 p);
    void TrimPaths();
    void DestroyWhenDrained();
    void PerfectStrike();
    void LayBurningPath(const std::vector<engine::Vec3>& path);
    engine::SceneObject* SpawnEffect(const std::string& templatePath, engine::Vec3 at);

    const SwipeSkillSetting* swipeSetting_ = nullptr;
};

}  // namespace pellorin
