#pragma once

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/SceneFixture.h"

#include <cmath>
#include <string>

namespace sb::testing {

// A portrait screen at the reference size with one canvas, so canvas units are screen pixels.
class UiFixture : public SceneFixture {
protected:
    UiFixture() {
        RegisterUiTypes();
        Screen::SetSize(540, 960);
        Input::Get().Reset();
        canvas = MakeCanvas("Canvas");
    }
    ~UiFixture() override { Input::Get().Reset(); }

    SceneObject* MakeCanvas(const std::string& name, int order = 0) {
        SceneObject* o = scene->CreateObject(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }

    // A child rectangle: anchors, pivot, position and size in its parent.
    static RectTransform* Rect(SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                               Vec2 pivot = {0.5f, 0.5f}) {
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt)
            rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }

    // A graphic centred at `centre` from its parent's bottom-left corner (on the canvas: screen pixels).
    template <class G = Image>
    G* Box(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size, Color color = {1, 1, 1, 1}) {
        SceneObject* o = scene->CreateObject(name, parent);
        Rect(o, {0, 0}, {0, 0}, centre, size);
        G* g = o->template AddComponent<G>();
        g->SetColor(color);
        return g;
    }

    CanvasSystem& System() { return scene->System<CanvasSystem>(); }

    void Press(Vec2 p, int finger = 0) {
        Input::Get().PointerDown(p, finger);
        Frame();
    }
    void Release(Vec2 p, int finger = 0) {
        Input::Get().PointerUp(p, finger);
        Frame();
    }
    void Move(Vec2 p, int finger = 0) {
        Input::Get().PointerMove(p, finger);
        Frame();
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    // The game's frames: input first, then the scene.
    void Step(int frames = 1, double delta = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            Input::Get().BeginFrame();
            SceneFixture::Step(1, delta);
        }
    }
    void StepSeconds(double seconds, double delta = 1.0 / 60.0) {
        Step(static_cast<int>(std::lround(seconds / delta)), delta);
    }
    void Frame() { Step(); }

    SceneObject* canvas = nullptr;
};

} // namespace sb::testing
