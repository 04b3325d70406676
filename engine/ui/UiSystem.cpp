/*
 * Turns the world's canvases into rectangles, pixels and pointer targets. Layout, hit testing,
 * name lookup and drawing share one recursive walk, Visit, and differ in its two flags and in the
 * visitor they pass. Stamps of the scene, layout, canvas and viewport state tell whether the list
 * of root canvases and the last layout still hold, so Canvases and EnsureLayout redo work only
 * after a change. A pointer press is bound to a control and a canvas in presses_, and later events
 * with the same id go there until release or cancel. Rasterised text lives in a cache tied to one
 * renderer and aged by drawn frames.
 */
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {

// What a walk does at each node. Leave comes after the children, and only for a node whose Enter
// returned true.
struct Visitor {
    virtual ~Visitor() = default;
    // False: skip the node's children.
    virtual bool Enter(const UiNode& node) = 0;
    virtual void Leave(const UiNode&) {}
};

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20 and x1 = 10, so the width is max(0, -10) = 0. DrawVisitor relies on this to drop
// a subtree that is wholly clipped away.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the node's four transformed corners. Clips are upright rectangles, so a
// turned mask clips to its enclosing box: a 10 by 10 square turned by 45 degrees gives one of
// about 14.1 by 14.1.
Rect ViewportBounds(const UiNode& n) {
    Vec2 lo = n.rectMin, hi = n.RectMax();
    Vec2 k[4] = {n.toViewport.Apply(lo), n.toViewport.Apply({lo.x, hi.y}), n.toViewport.Apply(hi),
                 n.toViewport.Apply({hi.x, lo.y})};
    float x0 = k[0].x, x1 = k[0].x, y0 = k[0].y, y1 = k[0].y;
    for (Vec2 p : k) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Walks an active subtree: the node, then its active children in sibling order. Laying out (commit)
// and drawing put the slider visuals and the looks right before going on.
void Visit(UiNode node, bool commit, bool forDraw, Visitor& v) {
    SceneObject& obj = *node.object;
    if (commit || forDraw) {
        for (Slider* s : obj.GetComponents<Slider>())
            if (s->Enabled()) s->UpdateVisuals();
        for (Selectable* s : obj.GetComponents<Selectable>())
            if (s->Enabled()) s->ApplyLook();
    }
    if (forDraw) {
        // The pressed look of a scaling button shrinks its whole subtree about its pivot.
        for (Selectable* s : obj.GetComponents<Selectable>()) {
            if (!s->Enabled()) continue;
            float k = s->DisplayScale();
            if (k != 1.0f) {
                // The node was passed by value, so the scale reaches this object and its
                // descendants and leaves siblings and stored state alone. Hit testing walks
                // without forDraw, so a shrunken button keeps its full press area.
                node.toViewport = node.toViewport * Affine2::Scale({k, k});
                node.toCanvas = node.toCanvas * Affine2::Scale({k, k});
            }
        }
    }
    if (!v.Enter(node)) return;
    // The mask narrows the clip for the children only; the node's own graphics and Leave see the
    // clip it came with. Nested masks intersect, so a clip can only shrink on the way down.
    UiNode base = node;
    if (obj.GetComponent<RectMask2D>() && obj.GetComponent<RectMask2D>()->Enabled()) {
        Rect r = ViewportBounds(node);
        base.clip = base.clipped ? Intersect(base.clip, r) : r;
        base.clipped = true;
    }
    // By index, without a copy of the list: a walk changes positions, never the tree.
    for (size_t i = 0; i < obj.ChildCount(); ++i) {
        SceneObject* child = obj.Child(i);
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        Visit(UiLayoutAccess::ChildNode(base, *child, commit), commit, forDraw, v);
    }
    v.Leave(node);
}

// The flag pairs in use are commit for Layout, forDraw for Draw, and neither for hit tests and
// name lookup, which must not alter looks or slider visuals.
void WalkCanvas(Canvas& canvas, bool commit, bool forDraw, Visitor& v) {
    Visit(UiLayoutAccess::CanvasNode(canvas), commit, forDraw, v);
}

// The nearest enabled control on the object or above it, within its canvas.
Selectable* ControlAbove(SceneObject* obj) {
    for (SceneObject* o = obj; o; o = o->Parent()) {
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->Enabled()) return s;
        // Tested after the object's own controls, so one that sits on the root canvas object
        // itself still counts.
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
    }
    return nullptr;
}

// Collects the raycast targets of one canvas that contain a viewport point.
struct RaycastVisitor : Visitor {
    Vec2 point;
    std::vector<UiGraphic*> hits;  // in draw order
    bool Enter(const UiNode& n) override {
        // The clips of all descendants lie within this one, so the whole subtree can be skipped.
        if (n.clipped && !n.clip.Contains(point)) return false;
        // Only this node's graphics are passed over. The children carry their own flag and are
        // still visited.
        if (!n.blocksRaycasts) return true;
        std::optional<Affine2> inv;
        for (UiGraphic* g : n.object->GetComponents<UiGraphic>()) {
            if (!g->Enabled() || !g->RaycastTarget()) continue;
            // Computed once per node, and only when it has a graphic to test. A transform without
            // an inverse, such as one scaled to zero, covers no area and so gets no hits.
            if (!inv) inv = n.toViewport.Inverse();
            if (!inv) break;
            // Testing in the node's own space keeps the check exact for turned and scaled
            // rectangles. Points on the edge count as inside.
            Vec2 local = inv->Apply(point);
            Vec2 lo = n.rectMin, hi = n.RectMax();
            if (local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y) hits.push_back(g);
        }
        return true;
    }
};

}  // namespace

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
    // The render system and Input may already be gone (subsystems go in the order they were added).
    Detach();
    // Detach has already destroyed the textures if their renderer was still there. What is left
    // are entries whose textures must not be touched, so they are just forgotten.
    ReleaseTextTextures(false);
}

void UiSystem::Attach() {
    if (attached_) return;
    attached_ = true;
    World& world = GetWorld();
    // The callback holds the only strong reference to the token and this object keeps a weak one.
    // When the render system goes and takes its callbacks along, the weak pointer expires, and
    // Detach knows not to use render_.
    if ((render_ = world.GetSubsystem<RenderSystem>())) {
        auto token = std::make_shared<int>(0);
        renderAlive_ = token;
        overlayId_ = render_->AddOverlayPass([this, token](RenderContext& ctx) { Draw(ctx); }, kOverlayOrder);
    }
    if ((input_ = world.GetSubsystem<Input>())) {
        auto token = std::make_shared<int>(0);
        inputAlive_ = token;
        input_->SetUiHandler([this, token](const PointerEvent& e) { return HandlePointer(e); });
    }
}

void UiSystem::Detach() {
    if (!attached_) return;
    attached_ = false;
    // The raw pointer alone proves nothing, since it is not cleared when the render system goes;
    // the token decides.
    if (render_ && !renderAlive_.expired()) {
        // Textures belong to the renderer: free them while it is there.
        if (render_->Renderer() == textRenderer_) ReleaseTextTextures(true);
        render_->RemoveOverlayPass(overlayId_);
    }
    if (input_ && !inputAlive_.expired()) input_->SetUiHandler(nullptr);
    render_ = nullptr;
    input_ = nullptr;
    renderAlive_.reset();
    inputAlive_.reset();
}

void UiSystem::SetTextScale(float scale) {
    // NaN passes through std::clamp unchanged and would never equal the stored value, so anything
    // not finite becomes 1 first. Otherwise 0.5 gives 1, 1.25 stays and 3 gives 2.
    const float sound = std::isfinite(scale) ? std::clamp(scale, 1.0f, 2.0f) : 1.0f;
    if (sound == textScale_) return;
    textScale_ = sound;
    // Every text is laid out anew at its next layout.
    NoteUiLayoutChange();
}

Vec2 UiSystem::ViewportSize() const {
    if (viewportOverride_) return *viewportOverride_;
    if (auto* rs = GetWorld().GetSubsystem<RenderSystem>()) {
        Vec2 s = rs->ScreenSize();
        // A screen without area falls through to the reference resolution, so that layout never
        // works with a size of zero.
        if (s.x > 0 && s.y > 0) return s;
    }
    return Canvas::kReferenceResolution;
}

// The last member is true here and false in a default Stamp, so a stamp that was never taken
// equals no current one. That makes the first EnsureLayout and the first Canvases call do their
// work.
UiSystem::Stamp UiSystem::Now() const {
    return Stamp{GetWorld().LayoutVersion(), UiLayoutChanges(), canvasesVersion_, ViewportSize(), true};
}

void UiSystem::AddCanvas(Canvas* canvas) {
    // Raised even when the canvas is already listed, so the root list and the layout are worked
    // out again either way.
    ++canvasesVersion_;
    for (auto& r : canvases_)
        if (r.Get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    ++canvasesVersion_;
    // Dead references are swept out along with the canvas itself.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

namespace {
// Where an object comes in a depth-first walk of the scene: its sibling indices from the top down.
std::vector<int> ScenePlace(const SceneObject& object) {
    std::vector<int> place;
    for (const SceneObject* o = &object; o; o = o->Parent()) place.push_back(o->SiblingIndex());
    std::reverse(place.begin(), place.end());
    return place;
}

// Root canvases in draw order: by sortingOrder, then in scene order (then in component order).
void SortForDrawing(std::vector<Canvas*>& canvases) {
    if (canvases.size() < 2) return;
    struct Keyed {
        int order;
        std::vector<int> place;
        size_t component;
        Canvas* canvas;
    };
    // The keys are gathered once up front, so comparisons need not climb the parents again.
    std::vector<Keyed> keyed;
    for (Canvas* c : canvases) {
        // The position among the owner's components settles the order of two canvases on one
        // object, which share the same place and may share a sorting order.
        const auto& comps = c->Owner().Components();
        size_t index = size_t(std::find_if(comps.begin(), comps.end(),
                                           [c](const auto& p) { return p.get() == c; }) -
                              comps.begin());
        keyed.push_back({c->SortingOrder(), ScenePlace(c->Owner()), index, c});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.order, a.place, a.component) < std::tie(b.order, b.place, b.component);
    });
    for (size_t i = 0; i < keyed.size(); ++i) canvases[i] = keyed[i].canvas;
}
}  // namespace

// Returns a fresh list, so a caller can go on iterating while code it runs adds or removes
// canvases. The pointers themselves are plain and do not outlive their canvases.
std::vector<Canvas*> UiSystem::Canvases() const {
    Stamp now = Now();
    if (!(rootsStamp_ == now)) {
        if (!canvasesSearched_) {
            // Canvases that woke before this system was there.
            canvasesSearched_ = true;
            for (Canvas* c : GetWorld().FindComponents<Canvas>(true))
                if (std::none_of(canvases_.begin(), canvases_.end(), [c](auto& r) { return r.Get() == c; }))
                    canvases_.emplace_back(c);
        }
        std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
        std::vector<Canvas*> found;
        for (auto& r : canvases_)
            if (Canvas* c = r.Get(); c->IsActiveAndEnabled() && c->IsRootCanvas()) found.push_back(c);
        SortForDrawing(found);
        roots_.assign(found.begin(), found.end());
        rootsStamp_ = now;
    }
    // Checked again even when the stamp holds: a canvas may have gone or been switched off since
    // roots_ was filled.
    std::vector<Canvas*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

Canvas* UiSystem::CanvasWithTag(const std::string& tag) const {
    for (Canvas* c : Canvases())
        if (c->Owner().Tag() == tag) return c;
    return nullptr;
}

// For each root canvas the origin is restored, then the fitters run, then the walk commits the
// rectangles. The fitters must come before the walk, because it places children from the sizes
// they set.
void UiSystem::Layout() {
    struct Nothing : Visitor {
        bool Enter(const UiNode&) override { return true; }
    } nothing;
    for (Canvas* c : Canvases()) {
        // A screen-space canvas sits at the origin, so world positions below it are canvas positions.
        SceneObject& root = c->Owner();
        // Compared first, so a canvas already in place is not written to on each layout.
        if (root.LocalPosition() != Vec2{} || root.LocalRotation() != 0.0f ||
            root.LocalScale() != Vec2{1, 1}) {
            root.SetLocalPosition({});
            root.SetLocalRotation(0.0f);
            root.SetLocalScale({1, 1});
        }
        // Children first, so a fitter that sizes to its children sees them fitted.
        auto fitters = c->Owner().GetComponentsInChildren<ContentSizeFitter>(false);
        for (auto it = fitters.rbegin(); it != fitters.rend(); ++it)
            if (ContentSizeFitter* f = *it; f->Enabled())
                GetWorld().GuardLazily([f] { return "ContentSizeFitter on '" + f->Owner().Path() + "'"; },
                                       [f] { f->Apply(); });
        WalkCanvas(*c, true, false, nothing);
    }
    // What it did itself (sizes from fitters, positions written back) is part of this layout.
    layoutStamp_ = Now();
}

void UiSystem::EnsureLayout() {
    if (!(layoutStamp_ == Now())) Layout();
}

// ---- hit testing ----

std::vector<UiGraphic*> UiSystem::RaycastAll(Vec2 p) {
    // The canvases and their hits are gathered in draw order, so one reversal at the end puts the
    // topmost first. Nothing is laid out here; HandlePointer calls EnsureLayout before it asks.
    std::vector<UiGraphic*> all;
    for (Canvas* c : Canvases()) {
        RaycastVisitor v;
        v.point = p;
        WalkCanvas(*c, false, false, v);
        all.insert(all.end(), v.hits.begin(), v.hits.end());
    }
    std::reverse(all.begin(), all.end());
    return all;
}

UiGraphic* UiSystem::Raycast(Vec2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

Selectable* UiSystem::ControlAt(Vec2 p) {
    UiGraphic* g = Raycast(p);
    return g ? ControlAbove(&g->Owner()) : nullptr;
}

// ---- scripts ----

SceneObject* UiSystem::FindActive(const std::string& name) const {
    struct Finder : Visitor {
        const std::string* name;
        SceneObject* found = nullptr;
        bool Enter(const UiNode& n) override {
            // A later match replaces an earlier one, and the walk goes on to the end, so the last
            // one drawn wins.
            if (n.object->Name() == *name) found = n.object;
            return true;
        }
    } finder;
    finder.name = &name;
    for (Canvas* c : Canvases()) WalkCanvas(*c, false, false, finder);
    return finder.found;
}

std::optional<Vec2> UiSystem::ScreenCenterOf(const SceneObject* object) const {
    if (!object) return std::nullopt;
    auto n = UiLayoutAccess::NodeOf(*object);
    if (!n) return std::nullopt;
    // The centre is taken in the object's own space and then transformed, so it holds for turned
    // objects too: rectMin (-50, -20) and size (100, 40) give (0, 0) before the transform.
    return n->toViewport.Apply(n->rectMin + n->rectSize * 0.5f);
}

bool UiSystem::Click(SceneObject* object) {
    if (!object || !object->ActiveInHierarchy() || object->IsDestroying()) return false;
    // The centre depends on the current rectangles, so pending changes are laid out before it is
    // read.
    EnsureLayout();
    auto c = ScreenCenterOf(object);
    if (!c) return false;
    ClickAt(*c);
    return true;
}

void UiSystem::ClickAt(Vec2 p) {
    if (attached_ && input_ && !inputAlive_.expired()) {
        input_->PointerDown(Input::kMousePointer, p);
        input_->PointerUp(Input::kMousePointer, p);
        return;
    }
    PointerEvent down{PointerEvent::Kind::Down, Input::kMousePointer, p};
    // Without Input both events are handled at once. If no graphic took the press there is nothing
    // to release.
    if (!HandlePointer(down)) return;
    PointerEvent up{PointerEvent::Kind::Up, Input::kMousePointer, p};
    HandlePointer(up);
}

// ---- pointers ----

UiPointer UiSystem::MakePointer(const PointerEvent& e, Canvas* canvas) const {
    UiPointer p;
    p.id = e.id;
    p.viewport = e.position;
    p.canvas = canvas ? canvas->ViewportToCanvas(e.position) : e.position;
    return p;
}

// A press picks its target once; later events go to that control wherever the pointer has moved,
// with a flag telling whether it is still over it.
bool UiSystem::HandlePointer(const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::Down) {
        EnsureLayout();
        UiGraphic* top = Raycast(e.position);
        if (!top) return false;
        Selectable* control = ControlAbove(&top->Owner());
        Canvas* canvas = top->Rect() ? top->Rect()->RootCanvas() : nullptr;
        // Fallback by climbing the parents. The loop does not stop at the first canvas, so the
        // outermost one wins.
        if (!canvas)
            for (SceneObject* o = &top->Owner(); o; o = o->Parent())
                if (auto* c = o->GetComponent<Canvas>()) canvas = c;
        // Stored even without a control, so that a press on a plain panel keeps its moves and
        // release from passing on to the gestures. A new press with the same id replaces the old
        // one.
        presses_[e.id] = Press{control, canvas};
        if (control) control->OnPointerDown(MakePointer(e, canvas));
        return true;
    }
    auto it = presses_.find(e.id);
    if (it == presses_.end()) return false;
    // Copied before the erase, which invalidates the iterator. The entry is gone before the
    // control is called, so PointersTaken no longer counts it inside the callback.
    Press press = it->second;
    if (e.kind == PointerEvent::Kind::Up || e.kind == PointerEvent::Kind::Cancel) presses_.erase(it);
    Selectable* control = press.control.Get();
    // There was no control, or it has gone since the press. The pointer still belongs to the UI.
    if (!control) return true;
    UiPointer p = MakePointer(e, press.canvas.Get());
    switch (e.kind) {
        case PointerEvent::Kind::Move:
            // The layout may have changed since the press, and the over-the-control flag must
            // match what is there now.
            EnsureLayout();
            control->OnPointerMove(p, ControlAt(e.position) == control);
            break;
        case PointerEvent::Kind::Up:
            EnsureLayout();
            control->OnPointerUp(p, ControlAt(e.position) == control);
            break;
        case PointerEvent::Kind::Cancel:
            control->OnPointerCancel(p);
            break;
        case PointerEvent::Kind::Down:
            break;
    }
    return true;
}

// ---- drawing ----

void UiSystem::Draw(RenderContext& ctx) {
    EnsureLayout();
    // Raised before the walk, so texts drawn now are stamped with this frame and survive the sweep
    // below.
    ++drawFrame_;
    const PixelRect& vp = ctx.Viewport();
    // Draws the graphics of each node and remembers the clip last set on the context.
    struct DrawVisitor : Visitor {
        RenderContext* ctx;
        UiSystem* ui;
        World* world;
        PixelRect vp;
        bool clipping = false;
        Rect current;
        // Sets the clip only when it differs from the one in force, and opens it to the full
        // viewport on the first unclipped node after a clipped one.
        void Clip(const UiNode& n) {
            if (!n.clipped && !clipping) return;
            if (n.clipped && clipping && n.clip.x == current.x && n.clip.y == current.y &&
                n.clip.w == current.w && n.clip.h == current.h)
                return;
            SDL_Rect rect{0, 0, vp.w, vp.h};
            if (n.clipped) {
                Rect c = Intersect(n.clip, Rect{0, 0, float(vp.w), float(vp.h)});
                // Rounded outwards so that partly covered pixels stay: x = 10.4 and w = 20.2 end
                // at 30.6, which gives pixels 10 to 31 and a width of 21.
                rect = SDL_Rect{int(std::floor(c.x)), int(std::floor(c.y)),
                                int(std::ceil(c.x + c.w) - std::floor(c.x)),
                                int(std::ceil(c.y + c.h) - std::floor(c.y))};
            }
            ctx->SetClip(rect.x, rect.y, rect.w, rect.h);
            clipping = n.clipped;
            current = n.clip;
        }
        bool Enter(const UiNode& n) override {
            if (!(n.alpha > 0.0f)) return true;  // children may ignore the group's alpha
            if (n.clipped && (n.clip.w <= 0 || n.clip.h <= 0)) return false;
            for (UiGraphic* g : n.object->GetComponents<UiGraphic>()) {
                if (!g->Enabled()) continue;
                // Called per enabled graphic, so nodes that draw nothing cause no clip change.
                Clip(n);
                UiDrawArgs args{*ctx, n, *ui};
                world->Guard(*g, "Draw", [&] { g->DrawUi(args); });
            }
            return true;
        }
    } v;
    v.ctx = &ctx;
    v.ui = this;
    v.world = &GetWorld();
    v.vp = vp;
    for (Canvas* c : Canvases()) WalkCanvas(*c, false, true, v);
    // The clip belongs to the shared context and would otherwise stay in force for whatever draws
    // next.
    if (v.clipping) ctx.SetClip(0, 0, vp.w, vp.h);
    // Texts not drawn for a while (a score that kept changing) give their textures back.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // An entry last used in frame 10 stays through frame 130 and goes in frame 131, where 10 <
        // 131 - 120.
        if (it->second.lastUsed < drawFrame_ - kTextKeepFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

TextTexture UiSystem::GetTextTexture(SDL_Renderer* renderer, const std::string& text, int pixelSize,
                                     FontStyle style, int outline) {
    if (!renderer || text.empty()) return {};
    if (renderer != textRenderer_) {
        // A new renderer: the old one took its textures with it.
        ReleaseTextTextures(false);
        textRenderer_ = renderer;
    }
    // The separator keeps the text apart from the numbers. "Hi" at 24 pixels with style value 1
    // and no outline ends in "24/1/0".
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + "/" + std::to_string(int(style)) + "/" + std::to_string(outline);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Hits refresh failed entries as well, so a text that cannot be drawn is not retried while
        // it is still being asked for.
        it->second.lastUsed = drawFrame_;
        return it->second.tex;
    }
    TTF_Font* font = FontLibrary::Instance().Get(pixelSize, style, outline);
    if (!font) return {};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        log::Error("cannot draw the text \"" + text + "\": " + TTF_GetError());
        texts_[key] = TextEntry{{}, drawFrame_};  // do not try again every frame
        return {};
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    ++textTexturesMade_;
    // A new texture may sit where a freed one was: the screen must not be taken as unchanged.
    if (render_) render_->NoteTexturesChanged();
    TextTexture out{tex, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!tex) {
        log::Error("cannot upload the text \"" + text + "\": " + SDL_GetError());
        // A failed upload is cached as an empty entry too, so callers must check the texture for
        // null.
        out = {};
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    texts_[key] = TextEntry{out, drawFrame_};
    return out;
}

// Pass false when the textures went with their renderer: destroying them again would touch freed
// memory.
void UiSystem::ReleaseTextTextures(bool destroy) {
    if (destroy)
        for (auto& [key, e] : texts_)
            if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    texts_.clear();
}

}  // namespace engine
