#include "game/ui/TapFeedback.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/Debugger.h"
#include "game/ui/DialogBox.h"

namespace pellorin {

namespace {
// Room between the button's top edge and the bubble's tail, and between the bubble and the canvas edge.
constexpr float kGap = 12.0f;
constexpr float kEdge = 16.0f;
}  // namespace

TapFeedback* TapFeedback::Find(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Get<TapFeedback>();
}

TapFeedback& TapFeedback::Of(engine::World& world) {
    if (TapFeedback* found = Find(world)) return *found;
    engine::SceneObject* root = world.CreateObject(kRootName);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    return *root->AddComponent<TapFeedback>();
}

void TapFeedback::Awake() {
    engine::ServiceRegistry::Of(GetWorld()).Set<TapFeedback>(this);
}

void TapFeedback::OnDestroy() {
    engine::ServiceRegistry::Of(GetWorld()).Clear<TapFeedback>(this);
}

DialogBox* TapFeedback::EnsureBubble() {
    if (DialogBox* b = shared_.Get()) return b;
    if (bubbleFailed_) return nullptr;
    try {
        engine::SceneObject* obj = engine::TemplateLibrary::Of(GetWorld()).Instantiate(kBubblePrefab, &Owner());
        DialogBox* bubble = obj ? obj->GetComponent<DialogBox>() : nullptr;
        if (!bubble) {
            if (obj) obj->Destroy();
            throw std::runtime_error(std::string("the template has no DialogBox"));
        }
        obj->SetName(kBubbleName);
        // Touches pass through: the bubble must not cover the button it talks about, nor its neighbours.
        for (engine::UiGraphic* g : obj->GetComponentsInChildren<engine::UiGraphic>(true)) g->SetRaycastTarget(false);
        if (bubble->TxtContent) bubble->TxtContent->Owner().SetName(kTextName);
        obj->SetLocalScale({0.0f, 0.0f});
        shared_ = bubble;
        return bubble;
    } catch (const std::exception& e) {
        // Without the bubble the buttons still shake; say once why nothing is written.
        bubbleFailed_ = true;
        Debugger::LogError(std::string("tap feedback: cannot make the speech bubble from ") + kBubblePrefab + ": " +
                          e.what());
        return nullptr;
    }
}

void TapFeedback::Refuse(engine::SceneObject* button, const std::string& why) {
    Shake(button);
    Speak(button, why);
}

void TapFeedback::Shake(engine::SceneObject* target) {
    if (!target) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // A second shake on top of the first would end off its place.
    if (tweens.IsTweening(target, engine::TweenProperty::Position)) return;
    tweens.ShakePosition(target, kShakeSeconds, engine::Vec2{kShakeStrength, 0.0f}, kShakeVibrato, 0.0f,
                         /*snapping=*/false, /*fadeOut=*/true)
        .SetUpdate(engine::TimeKind::Real);
}

void TapFeedback::Speak(engine::SceneObject* target, const std::string& text) {
    DialogBox* bubble = EnsureBubble();
    if (!bubble) return;
    bubble->Owner().SetActive(true);
    bubble->Owner().SetAsLastSibling();
    Say(bubble, text);
    PlaceAbove(target);
}

void TapFeedback::Say(DialogBox* bubble, const std::string& text) {
    if (!bubble) return;
    // Every other bubble makes way, the background chatter's too: the player asked something.
    for (DialogBox* other : GetWorld().FindComponents<DialogBox>())
        if (other != bubble && other->isShow()) other->Close();
    bubble->Replace(text, kSeconds);
    current_ = bubble;
}

DialogBox* TapFeedback::Speaking() const {
    DialogBox* b = current_.Get();
    return b && b->isShow() ? b : nullptr;
}

void TapFeedback::Update() {
    if (DialogBox* b = shared_.Get(); b && !b->isShow() && b->Owner().ActiveSelf()) b->Owner().SetActive(false);
}

namespace {
struct CanvasBox {
    engine::Vec2 min, max;
    bool Overlaps(const CanvasBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// OBJECT's rectangle on CANVAS, through the screen (the screens may scale differently).
std::optional<CanvasBox> BoxOn(engine::Canvas& canvas, engine::SceneObject* object) {
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* theirs = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !theirs) return std::nullopt;
    CanvasBox box{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const engine::Vec2& corner : rect->CanvasCorners()) {
        const engine::Vec2 p = canvas.ViewportToCanvas(theirs->CanvasToViewport(corner));
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}
}  // namespace

void TapFeedback::PlaceAbove(engine::SceneObject* target) {
    DialogBox* bubble = shared_.Get();
    auto* rect = bubble ? bubble->GetComponent<engine::RectTransform>() : nullptr;
    auto* canvas = GetComponent<engine::Canvas>();
    if (!rect || !canvas) return;

    const std::optional<CanvasBox> around = BoxOn(*canvas, target);
    const float centreX = around ? (around->min.x + around->max.x) * 0.5f : 0.0f;

    // The background hangs below the bubble's centre by its own offset; its tail is its bottom edge.
    engine::RectTransform* bg = bubble->ImgBG ? bubble->ImgBG->Rect() : nullptr;
    engine::Vec2 bgSize{0.0f, 0.0f};
    float hang = 0.0f;  // how far the background's centre sits below the text's, tail down
    if (bg) {
        bgSize = bg->SizeDelta();
        hang = std::fabs(bg->AnchoredPosition().y);
    }
    const engine::Vec2 half = canvas->Size() * 0.5f;
    const float maxX = std::max(0.0f, half.x - kEdge - bgSize.x * 0.5f);
    const float x = std::clamp(centreX, -maxX, maxX);  // a button at the edge gets its bubble pulled in

    // Above the target, tail down; kept whole on the canvas.
    const float topY = around ? around->max.y : 0.0f;
    float aboveY = std::min(topY + kGap + hang + bgSize.y * 0.5f, half.y - kEdge + hang - bgSize.y * 0.5f);
    // Below it, tail up, when above would hide another button the player may press (the next level
    // over the locked one tapped) and below hides none.
    bool below = false;
    float belowY = 0.0f;
    if (around) {
        belowY = std::max(around->min.y - kGap - hang - bgSize.y * 0.5f, -half.y + kEdge - hang + bgSize.y * 0.5f);
        auto hides = [&](float y, float bgCentreShift) {
            const CanvasBox mine{{x - bgSize.x * 0.5f, y + bgCentreShift - bgSize.y * 0.5f},
                                 {x + bgSize.x * 0.5f, y + bgCentreShift + bgSize.y * 0.5f}};
            for (engine::Button* other : GetWorld().FindComponents<engine::Button>()) {
                engine::SceneObject& o = other->Owner();
                if (&o == target || o.IsChildOf(target) || o.IsChildOf(&Owner()) || (target && target->IsChildOf(&o)))
                    continue;
                if (!o.ActiveInHierarchy() || !other->IsInteractable()) continue;
                auto box = BoxOn(*canvas, &o);
                if (!box) continue;
                // A backdrop that closes its sheet is no button to keep in sight.
                const engine::Vec2 extent = box->max - box->min;
                if (extent.x * extent.y > 0.25f * (2.0f * half.x) * (2.0f * half.y)) continue;
                if (box->Overlaps(mine)) return true;
            }
            return false;
        };
        below = hides(aboveY, -hang) && !hides(belowY, hang);
    }
    if (bg) {
        bg->SetAnchoredPosition({bg->AnchoredPosition().x, below ? hang : -hang});
        bubble->ImgBG->Owner().SetLocalScale({1.0f, below ? -1.0f : 1.0f});
    }
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({x, below ? belowY : aboveY});
}

}  // namespace pellorin
