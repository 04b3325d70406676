#pragma once
// Helpers used all over the game: the time stamps of the farm and offline records (same results as
// TimeStampHelper), random numbers and the weighted choice of the spawn points, child look-up by name,
// small vector helpers and the temporary price discount.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/data/TimeStampHelper.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace pellorin {

class ScriptUtils {
  public:
    // ---- time (the same results as TimeStampHelper) ----
    static std::string SecondToTimeStr(int64_t seconds) { return TimeStampHelper::SecondToTimeStr(seconds); }
    static std::string GetTimeStamp() { return TimeStampHelper::GetTimeStamp(); }
    static int64_t GetTimeStamp_Long() { return TimeStampHelper::GetTimeStamp_Long(); }
    static int64_t GetTimeStamp_Second() { return TimeStampHelper::GetTimeStamp_Second(); }
    static std::string GetTimeStamp_SecondStr() { return TimeStampHelper::GetTimeStamp_SecondStr(); }
    static int64_t CalcTimeStampOffeset(const std::string& text1, const std::string& text2) {
        return TimeStampHelper::CalcTimeStampOffeset(text1, text2);
    }
    static int64_t CalcTimeStampOffeset(int64_t value1, const std::string& text2) {
        return TimeStampHelper::CalcTimeStampOffeset(value1, text2);
    }
    static double MillisecondsToMinute(int64_t milliseconds) {
        return TimeStampHelper::MillisecondsToMinute(milliseconds);
    }
    // The epoch plus the text read as a 64-bit integer of milliseconds; TimeStampFormatError otherwise.
    static DateTime TimeStampToDateTime(const std::string& text);

    // ---- random numbers (from the world's source, GameServices::Random, or a test's) ----
    // min ≤ x ≤ max
    static float GetRandomFloat(float min, float max, engine::Random& random);
    // min ≤ n < max
    static int GetRandomInt(int min, int max, engine::Random& random);
    // Each index draws 0..99 times its weight; the strictly highest product wins and ties keep the
    // earlier index. All-zero products give the first index of positive weight (0 when there is none),
    // so an index of weight 0 is never chosen while another one may be.
    static int GetWeightRandom(std::span<const int> weights, engine::Random& random);

    // ---- scene look-ups ----
    // The first object named childName below parent (a direct child or "a/b" path first, then each
    // child's subtree in order); nullptr when there is none.
    static engine::SceneObject* FindTheChildNode(const engine::SceneObject* parent,
                                                 const std::string& childName);
    template <class T>
    static T* GetChildComponetScript(const engine::SceneObject* parent, const std::string& childName) {
        engine::SceneObject* child = FindTheChildNode(parent, childName);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // The T components of parent's direct children in child order; children without one are skipped.
    template <class T>
    static std::vector<T*> GetChildNodeComponets(const engine::SceneObject* parent) {
        std::vector<T*> out;
        if (!parent) return out;
        for (engine::SceneObject* child : parent->Children())
            if (T* c = child->GetComponent<T>()) out.push_back(c);
        return out;
    }

    // ---- geometry ----
    // World width and height seen by an orthographic camera.
    static engine::Vec2 Get2DViewSize(const engine::Camera& camera);
    // Size of the renderer's world-space bounds.
    static engine::Vec2 GetSprite2dSize(const engine::SpriteRenderer& sprite);
    static engine::Vec2 Vec3ToVec2(engine::Vec3 v) { return {v.x, v.y}; }
    static engine::Vec3 Vec2ToVec3(engine::Vec2 v, float z) { return {v.x, v.y, z}; }
    static engine::Vec2 VecXVec(engine::Vec2 a, engine::Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static engine::Vec3 VecXVec(engine::Vec3 a, engine::Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // "(x:1.5,y:2)" and "(x:1.5,y:2,z:0)"
    static std::string ToFString(engine::Vec2 v);
    static std::string ToFString(engine::Vec3 v);

    // price × 1.1^(num − 1), multiplied step by step; num below 1 leaves the price.
    static float TempDiscount(float price, int num);
};

}  // namespace pellorin
