#include "game/ui/TapFeedback.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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

void TapFeedback::PlaceAbove(engine::SceneObject* target) {
    DialogBox* bubble = shared_.Get();
    auto* rect = bubble ? bubble->GetComponent<engine::RectTransform>() : nullptr;
    auto* canvas = GetComponent<engine::Canvas>();
    if (!rect || !canvas) return;

    // The target's top edge, through the screen into this canvas (the screens may scale differently).
    engine::Vec2 top{0.0f, 0.0f};
    auto* targetRect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* theirs = targetRect ? targetRect->RootCanvas() : nullptr;
    if (targetRect && theirs) {
        const auto corners = targetRect->CanvasCorners();
        const engine::Vec2 edge{(corners[1].x + corners[2].x) * 0.5f, std::max(corners[1].y, corners[2].y)};
        top = canvas->ViewportToCanvas(theirs->CanvasToViewport(edge));
    }

    // The background hangs below the bubble's centre by its own offset; its tail is its bottom edge.
    engine::Vec2 bgSize{0.0f, 0.0f}, bgOffset{0.0f, 0.0f};
    if (bubble->ImgBG)
        if (auto* bg = bubble->ImgBG->Rect()) {
            bgSize = bg->SizeDelta();
            bgOffset = bg->AnchoredPosition();
        }
    engine::Vec2 at{top.x, top.y + kGap - bgOffset.y + bgSize.y * 0.5f};
    // Kept whole on the canvas: a button at the edge gets its bubble pulled inwards.
    const engine::Vec2 half = canvas->Size() * 0.5f;
    const float maxX = std::max(0.0f, half.x - kEdge - bgSize.x * 0.5f);
    at.x = std::clamp(at.x, -maxX, maxX);
    const float maxY = half.y - kEdge - bgOffset.y - bgSize.y * 0.5f;
    at.y = std::min(at.y, maxY);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(at);
}

}  // namespace pellorin
