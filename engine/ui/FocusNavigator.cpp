/*
 * Keeps one reachable control focused, moves that focus by direction or in sequence, and draws a
 * frame around it. Reachable is the base: it lays out the UI, hit-tests the controls and sorts
 * them, and the moves, the steps and the placement work from its list. The stored focus may point
 * at a control that is covered by now, so Focused checks it against a fresh list. While the ring
 * is visible, the timer phase repairs a lost focus and Draw paints from the stored one through an
 * overlay pass on the render system.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
Vec2 CentreOf(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// The pointer is only compared, not followed, and null counts as absent.
bool Among(const std::vector<Selectable*>& all, const Selectable* s) {
    return s && std::find(all.begin(), all.end(), s) != all.end();
}

struct Candidate {
    Selectable* control;
    Rect rect;
};
}  // namespace

FocusNavigator::~FocusNavigator() {
    // The weak token tells whether the pass still exists. Once the render system has gone with its
    // pass, render_ dangles and must not be called.
    if (render_ && !renderAlive_.expired()) render_->RemoveOverlayPass(overlayId_);
}

void FocusNavigator::Attach() {
    // Without a render system render_ stays null, so a later call tries again.
    if (render_) return;
    if ((render_ = GetWorld().GetSubsystem<RenderSystem>())) {
        // After Attach returns, the pass's lambda is what keeps this token alive, so renderAlive_
        // expires when the pass is destroyed.
        auto token = std::make_shared<int>(0);
        renderAlive_ = token;
        overlayId_ = render_->AddOverlayPass([this, token](RenderContext& ctx) { Draw(ctx); }, kOverlayOrder);
    }
}

std::optional<Rect> FocusNavigator::ViewportRectOf(const Selectable& control) {
    const auto* rect = control.Owner().GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    // The bounds start inverted so that the first corner sets both. Taking the minimum and maximum
    // of the converted corners copes with the flipped y axis and with rotated rectangles.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& corner : rect->CanvasCorners()) {
        const Vec2 p = canvas->CanvasToViewport(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> FocusNavigator::PressPoint(const Selectable& control) const {
    UiSystem* ui = UiSystem::Of(GetWorld());
    const std::optional<Rect> r = ViewportRectOf(control);
    if (!ui || !r) return std::nullopt;
    const Vec2 view = ui->ViewportSize();
    // A point counts only inside the viewport and when the UI's own hit test returns this very
    // control.
    auto hits = [&](Vec2 p) {
        return p.x >= 0.0f && p.y >= 0.0f && p.x <= view.x && p.y <= view.y && ui->ControlAt(p) == &control;
    };
    // What a tap on its centre would press: nothing over it, and not off under a canvas group.
    const Vec2 c = CentreOf(*r);
    if (hits(c)) return c;
    // A backdrop's middle is the sheet on it: a tap beside the sheet reaches it.
    if (IsBackdrop(*r, view))
        for (float fy : {0.05f, 0.95f, 0.5f, 0.25f, 0.75f})
            for (float fx : {0.05f, 0.95f, 0.5f})
                if (const Vec2 p{r->x + r->w * fx, r->y + r->h * fy}; hits(p)) return p;
    return std::nullopt;
}

std::vector<Selectable*> FocusNavigator::Reachable() const {
    UiSystem* ui = UiSystem::Of(GetWorld());
    if (!ui) return {};
    // The layout must be current before the rectangles are read and points are hit-tested.
    ui->EnsureLayout();
    const Vec2 view = ui->ViewportSize();
    std::vector<Candidate> controls, backdrops;
    for (Selectable* s : GetWorld().FindComponents<Selectable>()) {
        if (!s->Owner().ActiveInHierarchy() || !s->Enabled()) continue;
        const std::optional<Rect> r = ViewportRectOf(*s);
        if (!r || r->w <= 0.0f || r->h <= 0.0f) continue;
        if (!PressPoint(*s)) continue;
        const bool backdrop = IsBackdrop(*r, view);
        (backdrop ? backdrops : controls).push_back({s, *r});
    }
    // Rows of controls whose centres lie within half the smaller height of each other.
    auto readingOrder = [](std::vector<Candidate>& list) {
        std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
            const Vec2 ca = CentreOf(a.rect), cb = CentreOf(b.rect);
            const float band = 0.5f * std::min(a.rect.h, b.rect.h);
            if (std::fabs(ca.y - cb.y) > band) return ca.y < cb.y;
            return ca.x < cb.x;
        });
    };
    readingOrder(controls);
    readingOrder(backdrops);
    std::vector<Selectable*> out;
    // Backdrops go last, and PlacementAmong relies on that order to stop early.
    for (const Candidate& c : controls) out.push_back(c.control);
    for (const Candidate& c : backdrops) out.push_back(c.control);
    return out;
}

Selectable* FocusNavigator::Focused() const {
    Selectable* f = focused_.Get();
    return f && Among(Reachable(), f) ? f : nullptr;
}

void FocusNavigator::Focus(Selectable* control) {
    // The control is not checked for reachability here. Resetting the pulse restarts the ring's
    // breathing from its middle width.
    focused_ = control;
    pulse_ = 0.0f;
}

Selectable* FocusNavigator::Placement() const {
    return PlacementAmong(Reachable(), preferred_ ? preferred_() : nullptr);
}

Selectable* FocusNavigator::PlacementAmong(const std::vector<Selectable*>& all, Selectable* preferred) const {
    if (all.empty()) return nullptr;
    if (Among(all, preferred)) return preferred;
    // The screen's main control: the largest one a player can press (the start button, a pop-up's
    // collect button), the first in reading order among equals. A backdrop only when nothing else is.
    Selectable* best = nullptr;
    float bestArea = -1.0f;
    UiSystem* ui = UiSystem::Of(GetWorld());
    const Vec2 view = ui ? ui->ViewportSize() : Vec2{1.0f, 1.0f};
    for (Selectable* s : all) {
        const std::optional<Rect> r = ViewportRectOf(*s);
        if (!r) continue;
        const bool backdrop = IsBackdrop(*r, view);
        // Everything from the first backdrop on is a backdrop too, so a choice already made
        // stands. With nothing but backdrops, the first one wins whatever its size.
        if (backdrop && best) break;
        // A control that is not interactable counts a quarter of its area: a locked 400 × 100 one
        // scores 10000 and loses to a usable 200 × 60 one at 12000.
        const float area = (s->IsInteractable() ? 1.0f : 0.25f) * r->w * r->h;
        // The margin of one square pixel lets the earlier control win when areas differ only by
        // rounding.
        if (area > bestArea + 1.0f) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

bool FocusNavigator::Move(Direction direction) {
    Selectable* from = Focused();
    // The first key press without a focus only places it; the direction is not used.
    if (!from) {
        Selectable* placed = Placement();
        Focus(placed);
        return placed != nullptr;
    }
    const std::optional<Rect> fromRect = ViewportRectOf(*from);
    if (!fromRect) return false;
    const Vec2 origin = CentreOf(*fromRect);
    Vec2 axis{0.0f, 0.0f};
    switch (direction) {
        case Direction::Up: axis = {0.0f, -1.0f}; break;
        case Direction::Down: axis = {0.0f, 1.0f}; break;
        case Direction::Left: axis = {-1.0f, 0.0f}; break;
        case Direction::Right: axis = {1.0f, 0.0f}; break;
    }
    UiSystem* ui = UiSystem::Of(GetWorld());
    const Vec2 view = ui ? ui->ViewportSize() : Vec2{1.0f, 1.0f};
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : Reachable()) {
        if (s == from) continue;
        const std::optional<Rect> r = ViewportRectOf(*s);
        if (!r) continue;
        if (IsBackdrop(*r, view)) continue;
        const Vec2 d = CentreOf(*r) - origin;
        // Splits the offset into distance along the direction and distance to its side, the latter
        // counted double below. A control 100 ahead scores 100 and beats one 60 ahead and 30
        // aside, which scores 120.
        const float along = d.x * axis.x + d.y * axis.y;
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Controls behind, level with or at most a pixel ahead of the focus are not in this
        // direction.
        if (along <= 1.0f) continue;
        // Straight ahead wins over nearer but far off to the side.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (!best) return false;
    Focus(best);
    return true;
}

bool FocusNavigator::Step(bool backwards) {
    std::vector<Selectable*> all = Reachable();
    UiSystem* ui = UiSystem::Of(GetWorld());
    const Vec2 view = ui ? ui->ViewportSize() : Vec2{1.0f, 1.0f};
    // Backdrops are left out while there is anything else.
    std::vector<Selectable*> steps;
    for (Selectable* s : all) {
        const std::optional<Rect> r = ViewportRectOf(*s);
        if (r && !IsBackdrop(*r, view)) steps.push_back(s);
    }
    if (steps.empty()) steps = all;
    if (steps.empty()) return false;
    Selectable* from = Focused();
    auto at = std::find(steps.begin(), steps.end(), from);
    size_t next = 0;
    // Reached without a focus, or with the focus on a backdrop while ordinary controls exist.
    if (at == steps.end()) {
        Selectable* placed = Placement();
        Focus(placed);
        return placed != nullptr;
    }
    const size_t i = size_t(at - steps.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
    // stepping back from 0 among 4 gives (0 + 3) % 4 = 3.
    next = backwards ? (i + steps.size() - 1) % steps.size() : (i + 1) % steps.size();
    // A lone control steps round to itself, which counts as no change.
    if (steps[next] == from) return false;
    Focus(steps[next]);
    return true;
}

bool FocusNavigator::Press() {
    Selectable* f = Focused();
    if (!f) {
        f = Placement();
        Focus(f);
    }
    UiSystem* ui = UiSystem::Of(GetWorld());
    // The point is found anew at each press, so the click goes where the hit test has just
    // returned this control. True means that a click was sent, not that the control reacted to it.
    const std::optional<Vec2> at = f ? PressPoint(*f) : std::nullopt;
    if (!at || !ui) return false;
    ui->ClickAt(*at);
    return true;
}

void FocusNavigator::OnTimerPhase() {
    if (!visible_) return;
    // Counts a fixed sixtieth of a second per call. At the speed used in Draw, one breath takes
    // about 75 calls.
    pulse_ += 1.0f / 60.0f;
    // A new preference (the lesson moved on) takes the focus; a focus that went is placed again.
    const std::vector<Selectable*> all = Reachable();
    Selectable* preferred = preferred_ ? preferred_() : nullptr;
    // Only a change of preference pulls the focus over, so a player who moves away from the
    // preferred control is not dragged back at the next call.
    if (preferred != lastPreferred_) {
        lastPreferred_ = preferred;
        if (Among(all, preferred)) Focus(preferred);
    }
    if (!Among(all, focused_.Get())) Focus(PlacementAmong(all, preferred));
}

void FocusNavigator::Draw(RenderContext& context) {
    if (!visible_) return;
    // Uses the stored focus directly, which spares each drawn frame the hit tests behind Focused.
    Selectable* f = focused_.Get();
    if (!f || !f->Owner().ActiveInHierarchy()) return;
    const std::optional<Rect> r = ViewportRectOf(*f);
    if (!r) return;
    // A bright frame a little outside the control with a dark edge, breathing gently.
    const float grow = 6.0f + 2.0f * std::sin(pulse_ * 5.0f);
    const float thick = 5.0f, edge = 2.0f;
    // With grow at 6, a 100 × 50 control at (200, 300) gets an outer box of 122 × 72 at (189,
    // 289).
    const Rect outer{r->x - grow - thick, r->y - grow - thick, r->w + 2.0f * (grow + thick), r->h + 2.0f * (grow + thick)};
    // The side bars are shortened by the thickness at both ends, so the corners are not painted
    // twice, which would show in the translucent edge colour.
    auto frame = [&](Rect box, float t, Color c) {
        context.DrawFilledRect({box.x, box.y, box.w, t}, c);
        context.DrawFilledRect({box.x, box.y + box.h - t, box.w, t}, c);
        context.DrawFilledRect({box.x, box.y + t, t, box.h - 2.0f * t}, c);
        context.DrawFilledRect({box.x + box.w - t, box.y + t, t, box.h - 2.0f * t}, c);
    };
    frame({outer.x - edge, outer.y - edge, outer.w + 2.0f * edge, outer.h + 2.0f * edge}, edge,
          Color{0.33f, 0.2f, 0.08f, 0.9f});
    frame(outer, thick, Color{1.0f, 0.93f, 0.35f, 1.0f});
    // The inner dark edge lies in the gap between the bright frame and the control, leaving 2 to 6
    // pixels free as the ring breathes.
    frame({outer.x + thick, outer.y + thick, outer.w - 2.0f * thick, outer.h - 2.0f * thick}, edge,
          Color{0.33f, 0.2f, 0.08f, 0.9f});
}

}  // namespace engine
