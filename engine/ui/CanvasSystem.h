#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace sb {

class Canvas;
class ContentSizeFitter;
class Graphic;
class InputField;
class LayoutGroup;
class RectTransform;

// The interface's share of the frame: it keeps the enabled canvases, lays them out, routes the pointer
// (raycast through the graphics topmost first, honouring canvas groups and masks; down, up, click, drag
// and hover to the nearest handler up the hierarchy), feeds typed text to the focused field and adds one
// batched draw list to every rendered frame.
class CanvasSystem final : public SceneSystem, public FrameContributor {
public:
    explicit CanvasSystem(Scene& scene);
    ~CanvasSystem() override;

    // The system of the scene that ran an interface last; what blocking queries ask.
    static CanvasSystem* Active();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    // Once a frame (the first canvas's Update calls it): layout, pointer, typed text.
    void ProcessFrame();
    // Fits the canvases to the screen and runs layout groups and size fitters.
    void UpdateLayout();

    // Every raycast-target graphic under a screen point, topmost first.
    void Raycast(const Vec2& screen, std::vector<Graphic*>& out);
    std::vector<SceneObject*> RaycastObjects(const Vec2& screen);
    bool IsPointerOverInterface(const Vec2& screen);

    void Focus(InputField* field);
    InputField* Focused() const;

    // The draw list for the current state (also what Contribute adds to the renderer's frame).
    void BuildDrawList(CanvasDrawList& out);
    void Contribute(RenderFrame& frame) override;
    void OnComponentDestroyed(Component& c) override;

    // Screen pixels a press must travel before it becomes a drag.
    static constexpr float DragThreshold = 10;

private:
    enum class Role : std::uint8_t { DRAW, MASK_PUSH, MASK_POP };
    struct Clip {
        RectTransform* rect;
        int parent;
    };
    struct Item {
        Graphic* graphic;
        float alpha;
        int clip; // innermost mask above, -1 none
        std::uint8_t stencil;
        Role role;
        bool blocks;
        bool showMask;
        Vec4 cpuClip; // screen-space clip of rectangle masks (min x, min y, max x, max y)
        bool clipped;
    };
    struct Pointer {
        Ref<Component> down, click, drag;
        Vec2 pressPosition{0, 0};
        Vec2 last{0, 0};
        bool dragging = false;
    };

    // A canvas's fitters (children before parents) and layout groups (parents before children) in
    // the order the layout runs them, found on the objects active under it; kept until the scene's
    // structure changes.
    struct LayoutPlan {
        std::uint64_t structure = 0;
        std::vector<ContentSizeFitter*> fitters;
        std::vector<LayoutGroup*> groups;
    };
    const LayoutPlan& PlanFor(Canvas& canvas);

    void Collect(Canvas& canvas);
    void Walk(SceneObject& object, float alpha, bool blocks, int clip, std::uint8_t stencil, Vec4 cpuClip,
              bool clipped);
    void SortCanvases();
    void ProcessPointer();
    void ProcessText();
    PointerEventData EventFor(int id, const Pointer& p, Vec2 position, SceneObject* hit) const;

    Scene& scene_;
    std::vector<Canvas*> canvases_;
    std::unordered_map<const Canvas*, LayoutPlan> layoutPlans_;
    std::vector<Item> items_;
    std::vector<Clip> clips_;
    std::map<int, Pointer> pointers_;
    Ref<Component> hovered_;
    Vec2 hoverPosition_{-1, -1};
    Ref<Component> focused_;
    std::int64_t processedFrame_ = -1;
    std::vector<Graphic*> hits_;
};

// The nearest component implementing T on the object or its ancestors (enabled, on an active object).
template <class T>
T* FindHandler(SceneObject* object);

} // namespace sb
