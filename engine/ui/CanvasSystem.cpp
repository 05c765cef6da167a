/*
 * Runs the interface of one scene: it lays out the registered canvases, sends touches, hover and
 * typed text to components, and turns the graphics into batched triangles. ProcessFrame does the
 * input half once per frame, while Contribute rebuilds the draw list for each render frame it is
 * given. Both halves rest on Walk, which flattens a canvas tree into items_ and clips_ in drawing
 * order; drawing reads that list forwards and Raycast reads it backwards. These two lists are
 * shared scratch, cleared for each canvas, so a raycast must not run while a draw list is being
 * built from them.
 */
#include "engine/ui/CanvasSystem.h"

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>

namespace sb {

namespace {
// Returned by reference so that callers can assign the pointer as well as read it. The local
// static is set up on first use, whatever the order in which other statics are initialised.
CanvasSystem*& ActiveSystem() {
    static CanvasSystem* active = nullptr;
    return active;
}

// Red lands in the lowest byte and alpha in the highest. Channels are clamped first, so an
// overbright tint cannot spill into its neighbour: (1, 0.5, 0, 1) gives 255, 128, 0, 255, packed
// as 0xFF0080FF.
std::uint32_t Pack(const Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// The result is min x, min y, max x, max y. For a rotated rectangle this is the upright box around
// it, which is larger than the rectangle itself.
Vec4 ScreenBounds(RectTransform& rt) {
    const auto corners = rt.WorldCorners();
    Vec4 b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& c : corners)
        b = {std::min(b.x, c.x), std::min(b.y, c.y), std::max(b.z, c.x), std::max(b.w, c.y)};
    return b;
}

// Sutherland-Hodgman against an axis-aligned box, for triangles under rectangle masks.
struct ClipVertex {
    Vec2 p, uv;
    Color c;
};
// Cuts a convex polygon by one side of the box and keeps the vertex order. A point exactly on the
// bound counts as inside. Each call adds at most one vertex, so a triangle has at most seven after
// four cuts; an empty polygon stays empty.
void ClipPolygon(std::vector<ClipVertex>& poly, int axis, float bound, bool keepAbove) {
    std::vector<ClipVertex> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % n];
        const bool ina = keepAbove ? a.p[axis] >= bound : a.p[axis] <= bound;
        const bool inb = keepAbove ? b.p[axis] >= bound : b.p[axis] <= bound;
        if (ina)
            out.push_back(a);
        if (ina != inb) {
            // The two ends lie on different sides, so the divisor cannot be zero. With a at 0, b
            // at 10 and the bound at 4, t is 0.4, and position, uv and colour are all taken 40% of
            // the way along.
            const float t = (bound - a.p[axis]) / (b.p[axis] - a.p[axis]);
            out.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, Color::Lerp(a.c, b.c, t)});
        }
    }
    poly.swap(out);
}
} // namespace

// The search starts at the object itself, so a child without a handler passes the event to its
// parent. The cast goes sideways from Component to an interface that need not derive from it. A
// null object gives null.
template <class T>
T* FindHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* h = dynamic_cast<T*>(c.get()); h && c->IsActiveAndEnabled())
                return h;
    return nullptr;
}
// The template body lives in this .cpp, so other files can link only against the types
// instantiated here. A new handler type used elsewhere needs its own line.
template IPointerDownHandler* FindHandler<IPointerDownHandler>(SceneObject*);
template IPointerUpHandler* FindHandler<IPointerUpHandler>(SceneObject*);
template IPointerClickHandler* FindHandler<IPointerClickHandler>(SceneObject*);
template IPointerEnterHandler* FindHandler<IPointerEnterHandler>(SceneObject*);
template IDragHandler* FindHandler<IDragHandler>(SceneObject*);

CanvasSystem::CanvasSystem(Scene& scene) : scene_(scene) {
    scene_.System<RenderSystem>().AddContributor(*this);
    ActiveSystem() = this;
}

CanvasSystem::~CanvasSystem() {
    // A newer system may have taken the slot since, and destroying an older one must not clear it.
    if (ActiveSystem() == this)
        ActiveSystem() = nullptr;
}

CanvasSystem* CanvasSystem::Active() {
    return ActiveSystem();
}

void CanvasSystem::Add(Canvas& canvas) {
    // Adding a canvas twice would lay it out and draw it twice. The pointers are not owned; Remove
    // must run before a canvas goes away.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
    ActiveSystem() = this;
}

void CanvasSystem::Remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    // Plans are keyed by address, so one left behind could be picked up by a later canvas
    // allocated at the same place.
    layoutPlans_.erase(&canvas);
}

// Keeps canvases_ free of dangling pointers even when a canvas is destroyed without having been
// removed first.
void CanvasSystem::OnComponentDestroyed(Component& c) {
    if (c.GetType().IsA(Canvas::StaticType()))
        Remove(static_cast<Canvas&>(c));
}

void CanvasSystem::SortCanvases() {
    // Stable, so canvases with equal sortingOrder stay in their existing relative order instead of
    // swapping between frames. It is sorted anew before each use because sortingOrder is a public
    // field that can change at any time.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

namespace {
// Whether each is enabled is asked as the layout runs: enabling one does not change the plan.
void ListFitters(SceneObject& o, std::vector<ContentSizeFitter*>& out) {
    for (const auto& child : o.Children())
        if (child->ActiveSelf())
            ListFitters(*child, out);
    // Added after the recursion, so children come before their parent and a parent is fitted once
    // its children have their sizes.
    if (auto* fitter = FindUiComponent<ContentSizeFitter>(o))
        out.push_back(fitter);
}
void ListGroups(SceneObject& o, std::vector<LayoutGroup*>& out) {
    // Added before the recursion, the reverse of ListFitters: a parent arranges its children
    // first, and a nested group then works inside the rectangle it was given.
    if (auto* group = FindUiComponent<LayoutGroup>(o))
        out.push_back(group);
    for (const auto& child : o.Children())
        if (child->ActiveSelf())
            ListGroups(*child, out);
}
} // namespace

const CanvasSystem::LayoutPlan& CanvasSystem::PlanFor(Canvas& canvas) {
    // The first request creates an empty plan. The reference stays valid when other canvases are
    // added, since an unordered_map does not move its elements on rehashing.
    LayoutPlan& plan = layoutPlans_[&canvas];
    // The lists hold raw pointers, so they may be used only while the structure version matches;
    // any change to it rebuilds both.
    if (plan.structure != scene_.StructureVersion()) {
        plan.fitters.clear();
        plan.groups.clear();
        ListFitters(canvas.Owner(), plan.fitters);
        ListGroups(canvas.Owner(), plan.groups);
        plan.structure = scene_.StructureVersion();
    }
    return plan;
}

void CanvasSystem::UpdateLayout() {
    // Fitting and arranging only resize and place rectangles: the plan holds through the pass.
    for (Canvas* canvas : canvases_) {
        // The root rectangle comes first because everything below is laid out within it. All
        // fitters then run before any group, so groups place children at their fitted sizes.
        canvas->FitToScreen();
        const LayoutPlan& plan = PlanFor(*canvas);
        for (ContentSizeFitter* fitter : plan.fitters)
            if (fitter->Enabled())
                fitter->Fit();
        for (LayoutGroup* group : plan.groups)
            if (group->Enabled())
                group->Arrange();
    }
}

void CanvasSystem::ProcessFrame() {
    const std::int64_t frame = scene_.Time().FrameCount();
    // Every canvas may call this in its Update, but only the first call in a frame does the work.
    // The frame is recorded before the work starts, so a handler that calls back in returns at
    // once.
    if (frame == processedFrame_)
        return;
    processedFrame_ = frame;
    ActiveSystem() = this;
    // Layout goes first so that raycasts see this frame's rectangles. Text goes last so that a
    // focus change made by a pointer handler already applies to what was typed in this frame.
    UpdateLayout();
    ProcessPointer();
    ProcessText();
}

// --- collecting what is drawn, in drawing order

void CanvasSystem::Walk(SceneObject& o, float alpha, bool blocks, int clip, std::uint8_t stencil,
                        Vec4 cpuClip, bool clipped) {
    // The inherited state is passed by value, so what one branch changes never reaches its
    // siblings.
    if (!o.ActiveInHierarchy())
        return;
    // One pass over the components: groups, the first enabled graphic, masks.
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask* rectMask = nullptr;
    for (const auto& c : o.Components()) {
        Component* component = c.get();
        if (!component->Enabled())
            continue;
        const TypeInfo& type = component->GetType();
        if (type.IsA(Graphic::StaticType())) {
            if (!graphic)
                graphic = static_cast<Graphic*>(component);
        } else if (type.IsA(CanvasGroup::StaticType())) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25, while ignoreParentGroups restarts
            // at the group's own 0.5. The item is added after this loop, so a group also affects
            // the graphic on its own object, whichever component comes first.
            const auto* group = static_cast<CanvasGroup*>(component);
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
            blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
        } else if (type.IsA(Mask::StaticType())) {
            mask = static_cast<Mask*>(component);
        } else if (type.IsA(RectMask::StaticType())) {
            rectMask = static_cast<RectMask*>(component);
        }
    }
    if (!graphic)
        mask = nullptr; // a mask clips to its graphic's shape
    if (graphic) {
        // A masking graphic gets a single item that writes both its stencil shape and, if wanted,
        // its colour. It carries the parent's clip and stencil, because a mask does not clip
        // itself.
        const Role role = mask ? Role::MASK_PUSH : Role::DRAW;
        items_.push_back({graphic, alpha, clip, stencil, role, blocks, mask ? mask->showMaskGraphic : true,
                          cpuClip, clipped});
    }
    int childClip = clip;
    std::uint8_t childStencil = stencil;
    if (mask || rectMask) {
        RectTransform* rt = graphic ? &graphic->Rect() : FindUiComponent<RectTransform>(o);
        if (rt) {
            // Clips form chains through parent indices: a mask at index 0 with another inside it
            // at index 1 gives 1 -> 0 -> -1. Siblings can share the outer part of a chain.
            clips_.push_back({rt, clip});
            childClip = static_cast<int>(clips_.size() - 1);
            if (rectMask) {
                const Vec4 b = ScreenBounds(*rt);
                // Nested rectangle masks intersect: x from 0 to 100 with x from 60 to 200 leaves
                // 60 to 100. If they do not overlap, min exceeds max and clipping leaves no
                // triangles.
                cpuClip = clipped ? Vec4{std::max(cpuClip.x, b.x), std::max(cpuClip.y, b.y),
                                         std::min(cpuClip.z, b.z), std::min(cpuClip.w, b.w)}
                                  : b;
                clipped = true;
            }
        }
        // Held at 255, since wrapping round to 0 would make deeply nested children look unmasked.
        if (mask)
            childStencil = static_cast<std::uint8_t>(std::min(255, stencil + 1));
    }
    for (const auto& child : o.Children())
        Walk(*child, alpha, blocks, childClip, childStencil, cpuClip, clipped);
    // Follows all the children, so the stencil is restored only after they are drawn. It repeats
    // the push's graphic and alpha, so a transparent or empty mask skips both steps together.
    if (mask)
        items_.push_back({graphic, alpha, clip, stencil, Role::MASK_POP, false, false, cpuClip, clipped});
}

void CanvasSystem::Collect(Canvas& canvas) {
    canvas.FitToScreen();
    // The root starts opaque, blocking and unmasked. The zero box is not read while clipped is
    // false.
    Walk(canvas.Owner(), 1, true, -1, 0, {0, 0, 0, 0}, false);
}

// --- raycasts

void CanvasSystem::Raycast(const Vec2& screen, std::vector<Graphic*>& out) {
    out.clear();
    SortCanvases();
    // Backwards through canvases and then items, so what is drawn last is hit first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        items_.clear();
        clips_.clear();
        Collect(**it);
        for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
            // A mask's graphic appears in both its push and its pop; skipping the pop keeps it
            // from being reported twice. Alpha is not tested here, so a fully transparent graphic
            // can still be hit.
            if (item->role == Role::MASK_POP || !item->blocks || !item->graphic->raycastTarget)
                continue;
            RectTransform& rt = item->graphic->Rect();
            const Vec2 local = rt.ScreenToLocal(screen);
            if (!rt.Rect().Contains(local) || !item->graphic->HitsLocalPoint(local))
                continue;
            bool inside = true;
            // The point has to lie within every mask up the chain; the first miss ends the loop.
            for (int c = item->clip; c >= 0 && inside; c = clips_[static_cast<std::size_t>(c)].parent)
                inside = clips_[static_cast<std::size_t>(c)].rect->ContainsScreenPoint(screen);
            if (inside)
                out.push_back(item->graphic);
        }
    }
}

std::vector<SceneObject*> CanvasSystem::RaycastObjects(const Vec2& screen) {
    std::vector<Graphic*> hits;
    Raycast(screen, hits);
    std::vector<SceneObject*> objects;
    objects.reserve(hits.size());
    for (Graphic* g : hits)
        objects.push_back(&g->Owner());
    return objects;
}

bool CanvasSystem::IsPointerOverInterface(const Vec2& screen) {
    Raycast(screen, hits_);
    return !hits_.empty();
}

// --- pointer

PointerEventData CanvasSystem::EventFor(int id, const Pointer& p, Vec2 position, SceneObject* hit) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = position;
    e.pressPosition = p.pressPosition;
    // Measured from the last recorded position, so ProcessPointer updates p.last only after the
    // handlers have been called.
    e.delta = position - p.last;
    e.hit = hit;
    return e;
}

void CanvasSystem::ProcessPointer() {
    const Input& input = Input::Get();
    auto topAt = [&](Vec2 p) -> SceneObject* {
        Raycast(p, hits_);
        return hits_.empty() ? nullptr : &hits_.front()->Owner();
    };
    // Handlers are kept as Ref<Component> so that one destroyed between press and release reads as
    // null. A null handler stays null through the cast.
    auto asComponent = [](auto* handler) { return Ref<Component>(dynamic_cast<Component*>(handler)); };
    for (const Touch& t : input.Touches()) {
        // A press and release within one frame still counts as a press first.
        const bool known = pointers_.count(t.fingerId) > 0;
        Pointer& p = pointers_[t.fingerId];
        if (t.phase == TouchPhase::BEGAN || (!known && t.phase == TouchPhase::ENDED)) {
            p = Pointer{};
            p.pressPosition = p.last = t.position;
            SceneObject* top = topAt(t.position);
            InputField* field = top ? FindHandler<InputField>(top) : nullptr;
            // Pressing anywhere but on the focused field ends its editing, before the new press is
            // delivered.
            if (Focused() && Focused() != field)
                Focused()->EndEdit();
            IPointerDownHandler* down = FindHandler<IPointerDownHandler>(top);
            // All three targets are fixed before OnPointerDown runs, since that call may change
            // the hierarchy under the finger.
            p.down = asComponent(down);
            p.click = asComponent(FindHandler<IPointerClickHandler>(top));
            p.drag = asComponent(FindHandler<IDragHandler>(top));
            if (down)
                down->OnPointerDown(EventFor(t.fingerId, p, t.position, top));
            // A finger first seen as ENDED does not stop here but falls through to the release
            // code, so a very quick tap gets down, up and click in one frame.
            if (t.phase == TouchPhase::BEGAN)
                continue;
        }
        if (t.phase == TouchPhase::MOVED || t.phase == TouchPhase::STATIONARY) {
            // Measured from the press point, not the last position, so a slow drag adds up. From
            // (100, 100) to (106, 108) is exactly 10 pixels and starts a drag.
            if (!p.dragging && p.drag && glm::length(t.position - p.pressPosition) >= DragThreshold) {
                p.dragging = true;
                p.click.Reset(); // a drag is not a tap
                if (auto* h = dynamic_cast<IDragHandler*>(p.drag.Get()))
                    h->OnBeginDrag(EventFor(t.fingerId, p, t.position, nullptr));
            }
            // The frame that begins a drag also sends its first OnDrag, so the movement that
            // crossed the threshold is not lost.
            if (p.dragging && t.position != p.last)
                if (auto* h = dynamic_cast<IDragHandler*>(p.drag.Get()))
                    h->OnDrag(EventFor(t.fingerId, p, t.position, nullptr));
            p.last = t.position;
            continue;
        }
        // Ended or cancelled. Handlers may hide or destroy what is under the pointer: everything the
        // click needs is found before the first of them runs.
        const Pointer done = p;
        // p refers into the map and dies here, which is why the copy was taken first.
        pointers_.erase(t.fingerId);
        SceneObject* top = topAt(t.position);
        const Ref<SceneObject> hit(top);
        const Ref<Component> clickNow = asComponent(FindHandler<IPointerClickHandler>(top));
        // The release goes to whoever took the press, even if the finger is now somewhere else.
        if (auto* h = dynamic_cast<IPointerUpHandler*>(done.down.Get()))
            h->OnPointerUp(EventFor(t.fingerId, done, t.position, hit.Get()));
        // A cancelled drag still gets OnEndDrag, but a cancelled press gets no click. A click
        // needs the same handler at press and release; the objects hit may differ, such as a
        // button's label and its background.
        if (done.dragging) {
            if (auto* h = dynamic_cast<IDragHandler*>(done.drag.Get()))
                h->OnEndDrag(EventFor(t.fingerId, done, t.position, hit.Get()));
        } else if (t.phase == TouchPhase::ENDED && done.click && clickNow == done.click) {
            if (auto* h = dynamic_cast<IPointerClickHandler*>(clickNow.Get()))
                h->OnPointerClick(EventFor(t.fingerId, done, t.position, hit.Get()));
        }
    }
    // Hover follows the mouse while no finger is down (desktop highlight tints); it is looked up again
    // when the mouse moves, not every frame.
    if (input.TouchCount() == 0 && input.MousePosition() != hoverPosition_) {
        hoverPosition_ = input.MousePosition();
        SceneObject* top = topAt(input.MousePosition());
        Ref<Component> now = asComponent(FindHandler<IPointerEnterHandler>(top));
        // Moving between children of the same handler changes nothing, so it sends neither exit
        // nor enter.
        if (!(now == hovered_)) {
            PointerEventData e;
            e.position = input.MousePosition();
            e.hit = top;
            if (auto* h = dynamic_cast<IPointerEnterHandler*>(hovered_.Get()))
                h->OnPointerExit(e);
            hovered_ = now;
            if (auto* h = dynamic_cast<IPointerEnterHandler*>(hovered_.Get()))
                h->OnPointerEnter(e);
        }
    }
}

void CanvasSystem::Focus(InputField* field) {
    InputField* old = Focused();
    if (old == field)
        return;
    // Switched before EndEdit runs, so code reached from there already sees the new field. Passing
    // null clears the focus.
    focused_ = Ref<Component>(field);
    if (old)
        old->EndEdit();
}

InputField* CanvasSystem::Focused() const {
    return dynamic_cast<InputField*>(focused_.Get());
}

void CanvasSystem::ProcessText() {
    InputField* field = Focused();
    if (!field || !field->IsActiveAndEnabled())
        return;
    const Input& input = Input::Get();
    // The order matters when several arrive in one frame: the deletion applies to the old text,
    // and Return ends editing only after the typed characters are in.
    if (input.GetKeyDown(Key::BACKSPACE))
        field->DeleteBack();
    if (!input.TypedText().empty())
        field->Append(input.TypedText());
    if (input.GetKeyDown(Key::RETURN))
        field->EndEdit();
}

// --- drawing

void CanvasSystem::Contribute(RenderFrame& frame) {
    BuildDrawList(frame.canvas);
}

void CanvasSystem::BuildDrawList(CanvasDrawList& out) {
    out.Clear();
    // Between frames, the atlas may start over; from here to the end of this list nothing moves in it.
    FontLibrary& fonts = FontLibrary::Get();
    fonts.BeginFrame();
    // Laid out again here because handlers and scripts may have changed the interface since
    // ProcessFrame.
    UpdateLayout();
    SortCanvases();
    std::vector<ClipVertex> poly;
    for (Canvas* canvas : canvases_) {
        items_.clear();
        clips_.clear();
        Collect(*canvas);
        for (const Item& item : items_) {
            if (item.alpha <= 0)
                continue;
            Graphic& g = *item.graphic;
            const UiMesh& mesh = g.Mesh();
            if (mesh.vertices.empty())
                continue;
            CanvasDraw draw;
            const Material* material = g.GetMaterial();
            const int authored = material ? material->GetInt("_StencilComp") : 0;
            // Each mask level raises the stencil by one. An outer mask is pushed at 0 and its
            // children use reference 1; a mask among them is pushed at 1 and its children use 2.
            // Popping the inner one refers to 2 and brings it back to 1.
            switch (item.role) {
            case Role::DRAW:
                draw.stencilRef = item.stencil;
                // A material's own _StencilComp wins when it is from 1 to 8; otherwise the value
                // depends on whether a mask lies above.
                draw.stencilCompare = static_cast<std::uint8_t>(
                    authored > 0 && authored <= 8 ? authored : (item.stencil > 0 ? 3 : 0));
                break;
            case Role::MASK_PUSH:
                draw.stencilRef = item.stencil;
                draw.stencilCompare = item.stencil > 0 ? 3 : 8;
                draw.stencilWrite = StencilWrite::INCREMENT;
                draw.colorWrite = item.showMask;
                break;
            case Role::MASK_POP:
                draw.stencilRef = static_cast<std::uint8_t>(item.stencil + 1);
                draw.stencilCompare = 3;
                draw.stencilWrite = StencilWrite::DECREMENT;
                // The pop draws the mask's mesh a second time, so writing colour would paint it
                // over the children.
                draw.colorWrite = false;
                break;
            }
            const Color tint = g.Tint();
            const Mat4& m = g.Owner().LocalToWorld();
            auto emit = [&](Vec2 p, Vec2 uv, const Color& c) {
                out.vertices.push_back(
                    {p, uv, Pack({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * item.alpha})});
            };
            // Plain colour samples the white patch every atlas page has: the page the last draw used
            // keeps the batch going.
            auto texture = [&](const Texture* t) {
                if (t)
                    return t;
                if (!out.draws.empty() && fonts.IsPage(out.draws.back().texture))
                    return out.draws.back().texture;
                return &fonts.Atlas();
            };
            const std::size_t n = mesh.vertices.size();
            // A mesh without runs is treated as one run over all its vertices, using the graphic's
            // main texture.
            const std::size_t runs = std::max<std::size_t>(1, mesh.runs.size());
            for (std::size_t r = 0; r < runs; ++r) {
                const std::size_t first = mesh.runs.empty() ? 0 : mesh.runs[r].first;
                // A run ends where the next begins: with 24 vertices and runs starting at 0 and 6,
                // the ranges are 0 to 5 and 6 to 23.
                const std::size_t last = r + 1 < mesh.runs.size() ? mesh.runs[r + 1].first : n;
                draw.texture = texture(mesh.runs.empty() ? g.MainTexture() : mesh.runs[r].texture);
                const std::size_t start = out.vertices.size();
                // Every three vertices form a triangle; an incomplete one at the end of a run is
                // dropped.
                for (std::size_t i = first; i + 2 < last; i += 3) {
                    ClipVertex tri[3];
                    for (int k = 0; k < 3; ++k) {
                        const UiVertex& v = mesh.vertices[i + static_cast<std::size_t>(k)];
                        const Vec4 w = m * Vec4(v.position, 0, 1);
                        tri[k] = {{w.x, w.y}, v.uv, v.color};
                    }
                    if (item.clipped) {
                        const Vec4 c = item.cpuClip;
                        float lo[2] = {tri[0].p.x, tri[0].p.y}, hi[2] = {tri[0].p.x, tri[0].p.y};
                        for (const ClipVertex& v : tri)
                            for (int a = 0; a < 2; ++a)
                                lo[a] = std::min(lo[a], v.p[a]), hi[a] = std::max(hi[a], v.p[a]);
                        // Triangles wholly outside are dropped and those wholly inside skip the
                        // clipper; only those crossing an edge pay for it.
                        if (hi[0] < c.x || lo[0] > c.z || hi[1] < c.y || lo[1] > c.w)
                            continue;
                        if (lo[0] < c.x || hi[0] > c.z || lo[1] < c.y || hi[1] > c.w) {
                            poly.assign(std::begin(tri), std::end(tri));
                            ClipPolygon(poly, 0, c.x, true);
                            ClipPolygon(poly, 0, c.z, false);
                            ClipPolygon(poly, 1, c.y, true);
                            ClipPolygon(poly, 1, c.w, false);
                            // Splits the convex result into a fan around vertex 0: five vertices
                            // give 0-1-2, 0-2-3 and 0-3-4. Fewer than three give nothing.
                            for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
                                emit(poly[0].p, poly[0].uv, poly[0].c);
                                emit(poly[k].p, poly[k].uv, poly[k].c);
                                emit(poly[k + 1].p, poly[k + 1].uv, poly[k + 1].c);
                            }
                            continue;
                        }
                    }
                    for (const ClipVertex& v : tri)
                        emit(v.p, v.uv, v.c);
                }
                const std::size_t count = out.vertices.size() - start;
                // Everything was clipped away; an empty draw would only break up the batch.
                if (count == 0)
                    continue;
                draw.first = static_cast<std::uint32_t>(start);
                draw.count = static_cast<std::uint32_t>(count);
                // Only the last draw is considered for merging, which keeps the drawing order.
                // Texture and stencil state must match, and the vertices must follow on directly.
                if (!out.draws.empty()) {
                    CanvasDraw& previous = out.draws.back();
                    if (previous.texture == draw.texture && previous.stencilRef == draw.stencilRef &&
                        previous.stencilCompare == draw.stencilCompare &&
                        previous.stencilWrite == draw.stencilWrite &&
                        previous.colorWrite == draw.colorWrite &&
                        previous.first + previous.count == draw.first) {
                        previous.count += draw.count;
                        continue;
                    }
                }
                out.draws.push_back(draw);
            }
        }
    }
}

} // namespace sb
