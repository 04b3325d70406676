/*
 * Lays out tiles in a centred grid and plays a burst of sparkles from an object's children. Both
 * work on the children present at the time of the call, so Arrange() must run again after tiles
 * are added, removed or hidden.
 */
#include "game/screens/common/ScreenWidgets.h"

#include <cmath>
#include <numbers>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTween.h"

namespace pellorin {

void TileGrid::Arrange() {
    const int cols = columns < 1 ? 1 : columns;
    std::vector<engine::RectTransform*> cells;
    // Inactive children are left out, so a hidden tile leaves no gap.
    for (engine::SceneObject* child : Owner().Children())
        if (child->ActiveSelf())
            if (auto* rect = child->GetComponent<engine::RectTransform>()) cells.push_back(rect);
    const int count = int(cells.size());
    const int usedCols = count < cols ? count : cols;
    // Only columns in use count, so a single short row is centred. Two cells 100 wide with spacing
    // 10 give 210, and x becomes -55 and 55. With several rows, a short last row starts at the
    // left.
    const float rowWidth = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    for (int i = 0; i < count; ++i) {
        const int row = i / cols, col = i % cols;
        engine::RectTransform* r = cells[size_t(i)];
        // Anchored to the top centre, so rows go down with negative y.
        r->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        r->SetPivot({0.5f, 0.5f});
        const float x = -rowWidth / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x);
        const float y = -(cellSize.y / 2 + row * (cellSize.y + spacing.y));
        r->SetAnchoredPosition({x, y});
    }
}

void UiBurst::Awake() {
    for (engine::SceneObject* child : Owner().Children()) child->SetActive(false);
}

bool UiBurst::IsPlaying() const {
    for (const engine::Tween& t : tweens_)
        if (t.IsActive()) return true;
    return false;
}

void UiBurst::Stop() {
    for (engine::Tween& t : tweens_) t.Kill();
    tweens_.clear();
    for (engine::SceneObject* child : Owner().Children()) child->SetActive(false);
}

void UiBurst::Play() {
    // Ends the previous run first; its fade could otherwise complete later and hide a sparkle of
    // the new one.
    Stop();
    const auto& children = Owner().Children();
    const int count = int(children.size());
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* child = children[size_t(i)];
        auto* rect = child->GetComponent<engine::RectTransform>();
        auto* image = child->GetComponent<engine::UiImage>();
        // A child without a RectTransform stays hidden but still counts, leaving its direction
        // empty.
        if (!rect) continue;
        child->SetActive(true);
        // Evenly spread, every other sparkle a little farther out.
        const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / float(count) + 0.3f;
        // With radius 100, even children travel 70 and odd ones 100.
        const float reach = radius * (i % 2 ? 1.0f : 0.7f);
        rect->SetAnchoredPosition({0, 0});
        child->SetLocalScale({0.3f, 0.3f});
        if (image) image->SetAlpha(1.0f);
        tweens_.push_back(
            engine::UiTweens::AnchorPos(rect, {reach * std::cos(angle), reach * std::sin(angle)}, duration)
                .SetEase(engine::Ease::OutCubic)
                .SetUpdate(engine::TimeKind::Real));
        // Two loops of half the duration: up to 1.2, then back to 0.3 as the movement ends.
        tweens_.push_back(engine::Tweens::Scale(child, 1.2f, duration * 0.5f)
                              .SetLoops(2, engine::LoopType::Yoyo)
                              .SetUpdate(engine::TimeKind::Real));
        // The fade's end hides the child; one without an image stays active until Stop().
        if (image)
            tweens_.push_back(engine::UiTweens::Fade(image, 0.0f, duration)
                                  .SetEase(engine::Ease::InQuad)
                                  .SetUpdate(engine::TimeKind::Real)
                                  .OnComplete([child] { child->SetActive(false); }));
    }
}

void ReplayBursts(engine::SceneObject* effect) {
    if (!effect) return;
    for (UiBurst* burst : effect->GetComponentsInChildren<UiBurst>(true)) burst->Play();
}

}  // namespace pellorin
