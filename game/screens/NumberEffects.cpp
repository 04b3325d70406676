/*
 * Shows a two-digit number that pops in, can be changed while visible, and finally fades out and
 * destroys its own object. Start plays the entry, SetCombo writes the digits and pops their root,
 * and CloseDelay arms a timer whose end leads to CloseTween. Once closing has begun, the shared
 * closing flag turns away further entry, pop and close requests. The tweens run on real time, so a
 * slowed level does not stretch them.
 */
#include "game/screens/hud/NumberEffects.h"

#include <algorithm>

#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "game/data/ScriptUtils.h"
#include "game/services/TimerObj.h"

namespace pellorin {

void NumberEffect::Awake() {
    engine::SceneObject* self = &Owner();
    if (engine::SceneObject* o = ScriptUtils::FindTheChildNode(self, "ImgNum01"))
        imgNum01 = o->GetComponent<engine::UiImage>();
    if (engine::SceneObject* o = ScriptUtils::FindTheChildNode(self, "ImgNum02"))
        imgNum02 = o->GetComponent<engine::UiImage>();
    numRoot = ScriptUtils::FindTheChildNode(self, "NumRoot");
}

void NumberEffect::Start() {
    VFXPlayTween();
}

void NumberEffect::OnDestroy() {
    // The timer sits on an object of its own and would otherwise outlive the effect that asked for
    // it.
    if (TimerObj* t = closeTimer.Get()) t->Owner().Destroy();
    closeTimer.Reset();
}

engine::CanvasGroup* NumberEffect::Group() {
    engine::CanvasGroup* g = Owner().GetComponent<engine::CanvasGroup>();
    return g ? g : Owner().AddComponent<engine::CanvasGroup>();
}

void NumberEffect::VFXPlayTween() {
    // An entry started now would fight the closing tweens over the same scale and alpha.
    if (closing_) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    Owner().SetLocalScale({startScale, startScale});
    scaleTween_.Kill();
    scaleTween_ = tweens.Scale(&Owner(), normalScale, scaleDuration)
                      .From(startScale)
                      .SetEase(engine::Ease::InCirc)
                      .SetUpdate(engine::TimeKind::Real);
    engine::CanvasGroup* group = Group();
    group->SetAlpha(0.0f);
    // The tween callbacks hold a Ref instead of the pointer, so a group that disappears during the
    // fade is skipped.
    engine::Ref<engine::CanvasGroup> g(group);
    alphaTween_.Kill();
    alphaTween_ = tweens
                      .TweenFade(
                          this, [g] { return g ? g->Alpha() : 0.0f; },
                          [g](float a) {
                              if (g) g->SetAlpha(a);
                          },
                          1.0f, scaleDuration)
                      .From(0.0f)
                      .SetEase(engine::Ease::InCubic)
                      .SetUpdate(engine::TimeKind::Real);
}

std::string NumberEffect::GetNumImage(int num) const {
    // An empty name is the signal for "no picture", which ShowDigit turns into a blank digit.
    if (num < 0 || num > 9) return "";
    return atlas[size_t(num)];
}

void NumberEffect::ShowDigit(engine::UiImage* image, const std::string& sprite) {
    if (!image) return;
    // A digit the atlas lacks stays blank instead of showing a plain box.
    image->SetEnabled(!sprite.empty());
    if (!sprite.empty()) image->SetSprite(sprite);
}

void NumberEffect::SetCombo(int32_t value) {
    combo = value;
    // Only the displayed number is limited; combo keeps the full value. 37 shows as 3 and 7, while
    // 5 shows as 0 and 5, with the leading zero drawn. Negative values show as 00.
    const int32_t shown = std::clamp(value, 0, kMaxShown);
    ShowDigit(imgNum01.Get(), GetNumImage(shown / 10));
    ShowDigit(imgNum02.Get(), GetNumImage(shown % 10));
    ComboPlayTween();
}

// Scales the digits' root rather than the whole object, so a pop can overlap the entry tween
// without either overwriting the other's scale.
void NumberEffect::ComboPlayTween() {
    engine::SceneObject* root = numRoot.Get();
    if (!root || closing_) return;
    numTween_.Kill();
    root->SetLocalScale({numStartScale, numStartScale});
    numTween_ = engine::TweenSystem::Of(GetWorld())
                    .Scale(root, 1.0f, numScaleDuration)
                    .From(numStartScale)
                    .SetEase(engine::Ease::InCirc)
                    .SetUpdate(engine::TimeKind::Real);
}

void NumberEffect::CloseDelay(float delay, std::function<void()> delayHandler) {
    if (closing_) return;
    // With a close already pending, the existing timer is replayed with the new delay. The handler
    // of the first call stays in place and the one passed now is dropped.
    if (TimerObj* t = closeTimer.Get()) {
        t->duration = delay;
        t->Replay();
        return;
    }
    delayHandler_ = std::move(delayHandler);
    // The timer callback may run after the effect is gone, so it reaches it through a Ref.
    engine::Ref<NumberEffect> self(this);
    TimerObj* t = TimerObj::CreateOne(
        GetWorld(), delay,
        TimerObj::Callback([self](TimerObj& timer) {
            NumberEffect* fx = self.Get();
            // The timer reports other states through the same callback; only its end closes the
            // effect.
            if (!fx || timer.status != TimerStatus::ended) return;
            // Forgotten before the handler runs, so that OnDestroy, if the handler triggers it,
            // does not touch the timer that is just ending.
            fx->closeTimer.Reset();
            // Moved into a local, the handler stays alive while it runs even if it destroys the
            // effect. That is also why the Ref is asked again before closing.
            if (auto handler = std::move(fx->delayHandler_)) handler();
            if (NumberEffect* still = self.Get()) still->CloseTween();
        }),
        /*unTimeScale=*/false, /*autoDestroy=*/true, /*loop=*/false);
    closeTimer = t;
    t->Play();
}

void NumberEffect::CloseTween() {
    if (closing_) return;
    // Set before anything else, so a second call cannot start another closing pair.
    closing_ = true;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // Stops every running tween first; a leftover entry tween would keep pulling scale and alpha
    // back up.
    numTween_.Kill();
    scaleTween_.Kill();
    alphaTween_.Kill();
    engine::Ref<engine::CanvasGroup> g(Group());
    // No From here: the fade starts at the current alpha, so closing in the middle of the entry
    // causes no jump.
    alphaTween_ = tweens
                      .TweenFade(
                          this, [g] { return g ? g->Alpha() : 0.0f; },
                          [g](float a) {
                              if (g) g->SetAlpha(a);
                          },
                          0.1f, closeDuration)
                      .SetEase(engine::Ease::InCubic)
                      .SetUpdate(engine::TimeKind::Real);
    engine::Ref<engine::SceneObject> owner(&Owner());
    // Scale and alpha stop at 0.1 rather than 0; destroying the object on completion removes the
    // remainder. Both last closeDuration, so the fade is not cut short.
    scaleTween_ = tweens.Scale(&Owner(), 0.1f, closeDuration)
                      .SetEase(engine::Ease::InCubic)
                      .SetUpdate(engine::TimeKind::Real)
                      .OnComplete([owner] {
                          if (engine::SceneObject* o = owner.Get()) o->Destroy();
                      });
}

namespace {

template <class T>
void RegisterOne(engine::ComponentRegistry& registry, const char* name) {
    registry.Register<T>(name, [](T& fx, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
        // Without an atlas entry the sprite names already in the component stay as they are.
        if (r.Has("atlas")) {
            std::string folder = r.String("atlas");
            // Accepts the folder with or without a trailing slash.
            if (!folder.empty() && folder.back() != '/') folder += '/';
            for (int d = 0; d < 10; ++d) {
                const std::string sprite = folder + "num-" + std::to_string(d) + ".svg";
                // A missing digit file is stored as an empty name, so the digit is left blank
                // later instead of failing the template.
                fx.atlas[size_t(d)] = ctx.assets.Exists(sprite) ? sprite : "";
            }
        }
        // Zero passes despite the helper's name; negative numbers and NaN fail. The field's
        // present value serves as the default.
        auto positive = [&r](const char* key, float& out) {
            out = r.Float(key, out);
            if (!(out >= 0.0f)) r.Fail(key, "expected a value of 0 or more");
        };
        positive("startScale", fx.startScale);
        positive("normalScale", fx.normalScale);
        positive("scaleDuration", fx.scaleDuration);
        positive("numStartScale", fx.numStartScale);
        positive("numScaleDuration", fx.numScaleDuration);
        positive("closeDuration", fx.closeDuration);
    });
}

}  // namespace

// Both effects read the same template keys and differ only in their registered type.
void RegisterNumberEffects(engine::ComponentRegistry& registry) {
    RegisterOne<ComboVFX>(registry, "ComboVFX");
    RegisterOne<PerfectVFX>(registry, "PerfectVFX");
}

}  // namespace pellorin
