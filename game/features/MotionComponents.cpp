/*
 * Moves, scales, tints, spins and shakes scene objects and scrolls background layers. The
 * tween-driven motions share one path: starting and a set replay flag both lead to PlayTween,
 * which takes a tween from the subclass's MakeTween and adds easing, looping and clock to it.
 * Fields are read while that tween is built, so a later change shows only at the next replay. The
 * scrolling layer keeps its tiles in order and derives every position from the first one. The
 * registration code at the end fills the same fields from templates.
 */
#include "game/features/MotionComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Curve.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiImage.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameServices.h"
#include "game/services/SettingManager.h"
#include "game/settings/BackgroundCheck.h"
#include "game/settings/GameSetting.h"

namespace pellorin {

// ------------------------------------------------------------------------------------------ tweens

void TweenMotion::Start() {
    PlayTween();
}

// The flag is cleared before playing, so setting it several times within a frame gives one
// restart.
void TweenMotion::Update() {
    if (!replay) return;
    replay = false;
    PlayTween();
}

void TweenMotion::PlayTween() {
    // The old tween goes first; otherwise a replay in mid-motion would leave two tweens writing to
    // the same object.
    tween_.Kill();
    tween_ = MakeTween();
    // A custom curve wins over the named ease.
    if (curve)
        tween_.SetEase(curve);
    else
        tween_.SetEase(ease);
    tween_.SetLoops(isCycle ? -1 : 1, loopType).SetUpdate(unTimeScale);
}

// The rest position must be stored before the base class starts the tween, because MakeTween uses
// it as the destination.
void AutoMove::Start() {
    const engine::Vec2 p = Owner().LocalPosition();
    sourcePos = engine::Vec3(p.x, p.y, Owner().LocalZ());
    TweenMotion::Start();
}

// Runs backwards from the offset to the rest position: with rest (2, 1) and a delta of (0, 5) the
// object goes from (2, 6) to (2, 1). Replays use the stored rest position, not the current one, so
// interrupted moves don't add up. The delta's z is not used.
engine::Tween AutoMove::MakeTween() {
    engine::SceneObject& o = Owner();
    o.SetLocalPosition(sourcePos.XY());
    o.SetLocalZ(sourcePos.z);
    const engine::Vec2 from(sourcePos.x + targetDelta.x, sourcePos.y + targetDelta.y);
    return engine::TweenSystem::Of(GetWorld())
        .LocalMove(&o, sourcePos.XY(), duration)
        .From(from)
        .OnComplete([this] {
            // Looked up on completion, so a callback set after the move began is still called.
            if (callBack) callBack();
        });
}

// The scale is absolute and replaces the object's own: with the defaults it runs from 1.2 to 0.9.
// It is set to the maximum at once, before the tween's first step.
engine::Tween AutoZoom::MakeTween() {
    engine::SceneObject& o = Owner();
    o.SetLocalScale(engine::Vec2(max, max));
    return engine::TweenSystem::Of(GetWorld()).Scale(&o, min, duration).From(max);
}

engine::Tween AutoImageColor::MakeTween() {
    engine::UiImage* image = Owner().GetComponent<engine::UiImage>();
    // Without an image there is nothing to colour, and the motion gets an empty tween.
    if (!image) return engine::Tween();
    image->SetColor(source);
    // The tween's functions hold this reference and test it on each call, since the image may be
    // gone while the tween still runs.
    engine::Ref<engine::UiImage> ref(image);
    return engine::TweenSystem::Of(GetWorld())
        .TweenColor(
            image, [ref] { return ref ? ref->GetColor() : engine::Color::White(); },
            [ref](engine::Color c) {
                if (ref) ref->SetColor(c);
            },
            target, duration)
        .From(source);
}

// ------------------------------------------------------------------------------------------ spin, shake

void AutoRotate2D::FixedUpdate() {
    // The step is not scaled by time, so the turning rate follows the physics rate: speed 1 at 50
    // steps a second gives 50 degrees a second.
    engine::SceneObject& o = Owner();
    o.SetLocalRotation(o.LocalRotation() + (clockwise ? -speed : speed));
}

void AutoShake::Start() {
    // Offsets are measured from this fixed point, not from the last position, so the object cannot
    // wander off.
    pivot = Owner().LocalPosition();
}

void AutoShake::Update() {
    const float now = float(GetWorld().Time().time);
    // lastTime begins at 0, so an object that starts later than one interval into the game shakes
    // on its first update.
    if (!(now - lastTime > interval)) return;
    engine::Random& rng = random ? *random : GameServices::Of(GetWorld()).Random();
    const engine::Vec2 to(pivot.x + ScriptUtils::GetRandomFloat(shakeXmin, shakeXmax, rng),
                          pivot.y + ScriptUtils::GetRandomFloat(shakeYmin, shakeYmax, rng));
    lastTime = now;
    // With a tween longer than the interval, the previous one would still be pulling towards its
    // old target.
    tween_.Kill();
    if (tweenDuration > 0.0f)
        tween_ = engine::TweenSystem::Of(GetWorld()).LocalMove(&Owner(), to, tweenDuration);
    else
        Owner().SetLocalPosition(to);
    Owner().SetLocalZ(0.0f);
}

// ------------------------------------------------------------------------------------------ background

float ScrollBG::LayerSpeed(const BGSetting& setting, int type) {
    switch (type) {
        case 1: return setting.LayerSpeed1;
        case 2: return setting.LayerSpeed2;
        case 3: return setting.LayerSpeed3;
        // Type 0, the field's default, ends here too: such a layer stands still.
        default: return 0.0f;
    }
}

bool ScrollBG::TilesCoverView(int count, float width, float viewWidth) {
    return BGTilesCoverView(count, width, viewWidth);
}

// Lays the tiles out from the leading one backwards against the direction. With a view 10 wide,
// tiles 6 wide and direction 1, the first centre is at 5 - 3 + 0.1 = 2.1, its right edge just past
// the view's edge at 5; the next are at -3.9 and -9.9.
void ScrollBG::Start() {
    sprites = ScriptUtils::GetChildNodeComponets<engine::SpriteRenderer>(&Owner());
    if (sprites.empty()) return;
    // The first tile's width stands for all of them, so tiles of a layer need equal widths.
    spriteWidth = sprites.front()->Bounds().w;
    // Tile positions are compared with half the view's width around zero, so the layer itself must
    // not be offset.
    Owner().SetLocalPosition({0.0f, 0.0f});
    if (viewSize.x <= 0.0f)
        if (engine::Camera* cam = engine::Camera::Main(GetWorld()))
            viewSize = Sprite2DHelper::CalcScreenWorldSize(*cam);
    const float dir = float(direction);
    const float startX = (viewSize.x * 0.5f - spriteWidth * 0.5f + 0.1f) * dir;
    // The layer keeps its height whichever way it scrolls.
    const float startY = sprites.front()->Owner().LocalPosition().y;
    for (size_t i = 0; i < sprites.size(); ++i) {
        engine::SceneObject& tile = sprites[i]->Owner();
        tile.SetLocalPosition({startX - float(i) * spriteWidth * dir, startY});
        tile.SetLocalZ(0.0f);
    }
}

void ScrollBG::FixedUpdate() {
    if (!isScroll || sprites.empty()) return;
    float speed = 0.0f;
    if (SettingManager* settings = SettingManager::Of(GetWorld()))
        speed = LayerSpeed(settings->GetGameSetting().bgSetting, BGType);
    // Only a record of the speed in use: it is overwritten on every scrolling step, so setting it
    // elsewhere changes nothing.
    scrollSpeed = speed;
    const float dir = float(direction);
    // For the same sizes this is 3 + 5 + 0.1 = 8.1: a centre beyond it puts the tile's trailing
    // edge past 5.1, outside the view.
    const float bound = spriteWidth * 0.5f + viewSize.x * 0.5f + 0.1f;
    engine::SceneObject& first = sprites.front()->Owner();
    // Out of the view on the side it moves to: it goes behind the last tile (the others follow the
    // new first tile below).
    if (first.LocalPosition().x * dir > bound) {
        // The second tile becomes the leader, one width behind: about 2.1 in the example, where
        // the first one started. The reference above names the object, not the slot, so it stays
        // valid.
        std::rotate(sprites.begin(), sprites.begin() + 1, sprites.end());
        // A lone tile has no follower to take over and is moved back by one width here.
        if (sprites.size() == 1) {
            first.SetLocalPosition({first.LocalPosition().x - spriteWidth * dir, first.LocalPosition().y});
        }
    }
    // Fetched again because the rotation may have changed the leader.
    engine::SceneObject& lead = sprites.front()->Owner();
    const engine::Vec2 p = lead.LocalPosition();
    lead.SetLocalPosition({p.x + dir * speed * GetWorld().Time().fixedDeltaTime, p.y});
    PlaceFollowers();
}

// Followers are placed from the leader instead of being moved themselves, so rounding cannot open
// gaps between them. The list must not be empty.
void ScrollBG::PlaceFollowers() {
    const engine::Vec2 lead = sprites.front()->Owner().LocalPosition();
    for (size_t i = 1; i < sprites.size(); ++i)
        sprites[i]->Owner().SetLocalPosition({lead.x - float(i) * spriteWidth * float(direction), lead.y});
}

// ------------------------------------------------------------------------------------------ sizes

engine::Vec2 Sprite2DHelper::CalcScreenRatio(const engine::Camera& camera) {
    return camera.ScreenSize();
}

// The orthographic size is half the view's height: size 5 on a 1920 x 1080 screen gives 10 high
// and about 17.8 wide. A screen without height gives width 0 instead of a division by zero.
engine::Vec2 Sprite2DHelper::CalcScreenWorldSize(const engine::Camera& camera) {
    const engine::Vec2 screen = camera.ScreenSize();
    const float h = 2.0f * camera.OrthographicSize();
    return {screen.y > 0.0f ? h * screen.x / screen.y : 0.0f, h};
}

engine::Vec2 Sprite2DHelper::CalcWrodSize(const engine::SpriteRenderer& sprite) {
    return sprite.Size();
}

// Fits the larger side and keeps the proportions: a 4 x 2 sprite and size 2 give 0.5, hence 2 x 1.
// An empty sprite gives 0.
float Sprite2DHelper::ScaleSpriteToWorldSize(const engine::SpriteRenderer& sprite, float size) {
    const engine::Vec2 s = CalcWrodSize(sprite);
    const float larger = std::max(s.x, s.y);
    return larger > 0.0f ? size / larger : 0.0f;
}

// Each axis gets its own factor, so the sprite may be stretched: a 5 x 5 sprite in a 20 x 10 view
// gives (4, 2).
engine::Vec2 Sprite2DHelper::ScaleSpriteToScreenSize(const engine::Camera& camera,
                                                     const engine::SpriteRenderer& sprite) {
    const engine::Vec2 view = CalcScreenWorldSize(camera);
    const engine::Vec2 s = CalcWrodSize(sprite);
    return {s.x > 0.0f ? view.x / s.x : 0.0f, s.y > 0.0f ? view.y / s.y : 0.0f};
}

// ------------------------------------------------------------------------------------------ templates

void ReadMotionCurve(TweenMotion& m, const engine::JsonReader& r) {
    if (!r.Has("curve")) return;
    const auto& node = r.Node()["curve"];
    if (node.is_string() || node.is_number()) {
        m.ease = engine::ReadEase(r, "curve", m.ease);
        // PlayTween prefers the curve, so one left in place would hide the ease just read.
        m.curve = nullptr;
        return;
    }
    const engine::AnimationCurve c = engine::AnimationCurve::Read(r, "curve");
    // The function keeps its own copy of the keyframes, because the local curve ends with this
    // call.
    m.curve = [c](float t) { return c.Evaluate(t); };
}

namespace {

void ReadTweenMotion(TweenMotion& m, const engine::JsonReader& r) {
    m.duration = r.Float("duration", m.duration);
    // Written as a negation so that NaN is refused as well.
    if (!(m.duration >= 0.0f)) r.Fail("duration", "expected a duration of 0 s or more");
    m.isCycle = r.Bool("isCycle", m.isCycle);
    m.loopType = engine::ReadLoopType(r, "loopType", m.loopType);
    ReadMotionCurve(m, r);
    m.replay = r.Bool("replay", m.replay);
    m.unTimeScale = r.Bool("unTimeScale", m.unTimeScale);
}

}  // namespace

void RegisterMotionComponents(engine::ComponentRegistry& registry) {
    registry.Register<AutoMove>("AutoMove",
                                [](AutoMove& m, const engine::JsonReader& r, const engine::TemplateContext&) {
                                    ReadTweenMotion(m, r);
                                    m.targetDelta = r.ReadVec3("targetDelta", m.targetDelta);
                                });
    registry.Register<AutoZoom>("AutoZoom",
                                [](AutoZoom& m, const engine::JsonReader& r, const engine::TemplateContext&) {
                                    ReadTweenMotion(m, r);
                                    m.min = r.Float("min", m.min);
                                    m.max = r.Float("max", m.max);
                                });
    registry.Register<AutoImageColor>(
        "AutoImageColor", [](AutoImageColor& m, const engine::JsonReader& r, const engine::TemplateContext&) {
            ReadTweenMotion(m, r);
            m.target = r.ReadColor("target", m.target);
            m.source = r.ReadColor("source", m.source);
        });
    registry.Register<AutoRotate2D>(
        "AutoRotate2D", [](AutoRotate2D& m, const engine::JsonReader& r, const engine::TemplateContext&) {
            m.clockwise = r.Bool("clockwise", m.clockwise);
            m.speed = r.Float("speed", m.speed);
        });
    registry.Register<AutoShake>("AutoShake", [](AutoShake& m, const engine::JsonReader& r,
                                                 const engine::TemplateContext&) {
        m.shakeXmin = r.Float("shakeXmin", m.shakeXmin);
        m.shakeXmax = r.Float("shakeXmax", m.shakeXmax);
        m.shakeYmin = r.Float("shakeYmin", m.shakeYmin);
        m.shakeYmax = r.Float("shakeYmax", m.shakeYmax);
        // Compared after both reads, so a single given limit is checked against the other's
        // default: shakeXmin 0.5 alone fails against 0.3. Equal limits pass.
        if (m.shakeXmin > m.shakeXmax) r.Fail("shakeXmax", "expected at least shakeXmin");
        if (m.shakeYmin > m.shakeYmax) r.Fail("shakeYmax", "expected at least shakeYmin");
        m.interval = r.Float("interval", m.interval);
        m.tweenDuration = r.Float("tweenDuration", m.tweenDuration);
    });
    registry.Register<ScrollBG>("ScrollBG",
                                [](ScrollBG& s, const engine::JsonReader& r, const engine::TemplateContext&) {
                                    s.isScroll = r.Bool("isScroll", s.isScroll);
                                    s.BGType = r.Int("BGType", s.BGType);
                                    s.direction = r.Int("direction", s.direction);
                                    // The direction is a factor in the tile spacing and the
                                    // movement, not just a sign: 0 would stack all tiles, 2 would
                                    // double the gaps and the speed.
                                    if (s.direction != 1 && s.direction != -1)
                                        r.Fail("direction", "expected 1 (right) or -1 (left)");
                                });
}

}  // namespace pellorin
