#pragma once
// Idle motions for scene objects and templates: a looping move, a pulsing zoom, a colour cycle, a spin,
// a jitter, and the endless scrolling of the play field's background layers. They are configured on
// the templates; code only sets `replay` to restart a pulse or listens for the end of a move.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class ComponentRegistry;
class JsonReader;
class SpriteRenderer;
}  // namespace engine

namespace pellorin {

struct BGSetting;

// What every tween-driven motion shares: length, looping, easing and clock. The tween starts before
// the first frame and again from its beginning in every frame in which `replay` is set.
class TweenMotion : public engine::Component {
  public:
    float duration = 0.5f;
    bool isCycle = false;
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::EaseFunction curve;  // empty: `ease`
    engine::Ease ease = engine::Ease::Linear;
    bool replay = false;
    bool unTimeScale = true;

    void Start() override;
    void Update() override;
    void OnDestroy() override { tween_.Kill(); }
    bool IsPlaying() const { return tween_.IsPlaying(); }

  protected:
    virtual engine::Tween MakeTween() = 0;
    void PlayTween();
    engine::Tween tween_;
};

// Moves its object from its rest position plus `targetDelta` back to the rest position.
class AutoMove : public TweenMotion {
  public:
    engine::Vec3 targetDelta;
    std::function<void()> callBack;
    engine::Vec3 sourcePos;
    void SetCallBack(std::function<void()> fn) { callBack = std::move(fn); }
    void Start() override;

  protected:
    engine::Tween MakeTween() override;
};

// Scales its object from `max` down to `min` on all axes.
class AutoZoom : public TweenMotion {
  public:
    float min = 0.9f;
    float max = 1.2f;

  protected:
    engine::Tween MakeTween() override;
};

// Tweens the colour of the UI image on its object from `source` to `target`.
class AutoImageColor : public TweenMotion {
  public:
    engine::Color target = engine::Color::White();
    engine::Color source = engine::Color::White();

  protected:
    engine::Tween MakeTween() override;
};

// Turns its object about z by `speed` degrees every physics step (clockwise: negative).
class AutoRotate2D : public engine::Component {
  public:
    bool clockwise = false;
    float speed = 1.0f;
    void FixedUpdate() override;
};

// Every `interval` game seconds, moves its object to a random offset from where it started.
class AutoShake : public engine::Component {
  public:
    float shakeXmin = -0.1f;
    float shakeXmax = 0.3f;
    float shakeYmin = -0.3f;
    float shakeYmax = 0.3f;
    float interval = 0.1f;
    float tweenDuration = 0.0f;
    engine::Vec2 pivot;
    float lastTime = 0.0f;
    // Where the offsets are drawn from; none: the world's random source.
    engine::Random* random = nullptr;
    void Start() override;
    void Update() override;

  private:
    engine::Tween tween_;
};

// A background layer: its children's sprites are tiles laid side by side that move along x at the
// layer's speed; the tile that leaves the view is put back behind the last one.
class ScrollBG : public engine::Component {
  public:
    std::vector<engine::SpriteRenderer*> sprites;
    float scrollSpeed = 1.0f;
    bool isScroll = true;
    int BGType = 0;
    int direction = 1;
    float spriteWidth = -1.0f;
    // The view's world size; left at zero it is taken from the main camera before the first frame.
    engine::Vec2 viewSize;

    // The speed of layer `type` (1..3), 0 for any other.
    static float LayerSpeed(const BGSetting& setting, int type);
    // Whether `count` tiles of `width` always cover a view `viewWidth` wide while one is recycled.
    static bool TilesCoverView(int count, float width, float viewWidth);

    void Start() override;
    void FixedUpdate() override;

  private:
    void PlaceFollowers();
};

// Sizes of sprites against the camera.
struct Sprite2DHelper {
    static engine::Vec2 CalcScreenRatio(const engine::Camera& camera);
    static engine::Vec2 CalcScreenWorldSize(const engine::Camera& camera);
    static engine::Vec2 CalcWrodSize(const engine::SpriteRenderer& sprite);
    static float ScaleSpriteToWorldSize(const engine::SpriteRenderer& sprite, float size);
    static engine::Vec2 ScaleSpriteToScreenSize(const engine::Camera& camera,
                                                const engine::SpriteRenderer& sprite);
};

// Reads `curve` (an ease name or number, or keyframes of an easing curve) into the motion.
void ReadMotionCurve(TweenMotion& m, const engine::JsonReader& r);

// Registers "AutoMove", "AutoZoom", "AutoImageColor", "AutoRotate2D", "AutoShake" and "ScrollBG".
void RegisterMotionComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
