// What the interface costs the CPU: a 300-element screen's layout and frame submission (the draw list
// the renderer uploads), the frame after the glyph atlas is rebuilt on a tall phone (every label laid
// out and rasterised again, and the atlas's memory then), and the layout of 1,000 glyphs already in the
// atlas.
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace sb {
namespace {

// A list screen of 300 elements: 60 rows in a vertical layout, each a button image, an icon, a title, a
// value and a badge, under a rectangle mask, with a header panel.
struct Screen300 {
    ManualClock clock;
    Scene scene{&clock};
    SceneObject* canvas = nullptr;
    std::vector<TextLabel*> values;
    int elements = 0;

    Screen300() {
        RegisterUiTypes();
        Screen::SetSize(540, 960);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        SceneObject* list = Element(canvas, "List", {0, 0}, {1, 1}, {0, -40}, {-20, -100});
        list->AddComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 1};
        list->AddComponent<RectMask>();
        auto* group = list->AddComponent<VerticalLayoutGroup>();
        group->spacing = 4;
        group->childControlWidth = true;
        for (int i = 0; i < 60; ++i) {
            SceneObject* row = Element(list, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 40});
            row->AddComponent<Image>()->color = {0.2f, 0.25f, 0.4f, 1};
            row->AddComponent<Button>();
            Element(row, "Icon", {0, 0.5f}, {0, 0.5f}, {24, 0}, {32, 32})->AddComponent<Image>();
            auto* title =
                Element(row, "Title", {0, 0}, {0.6f, 1}, {30, 0}, {-40, 0})->AddComponent<TextLabel>();
            title->fontSize = 20;
            title->alignment = TextAnchor::MIDDLE_LEFT;
            title->SetText("Level " + std::to_string(i + 1) + " – Château");
            auto* value =
                Element(row, "Value", {0.6f, 0}, {1, 1}, {0, 0}, {-30, 0})->AddComponent<TextLabel>();
            value->fontSize = 20;
            value->alignment = TextAnchor::MIDDLE_RIGHT;
            value->SetText(std::to_string(i * 125) + " ★");
            values.push_back(value);
            Element(row, "Badge", {1, 1}, {1, 1}, {-8, -8}, {12, 12})->AddComponent<Image>()->color = {
                1, 0.3f, 0.3f, 1};
        }
        SceneObject* header = Element(canvas, "Header", {0, 1}, {1, 1}, {0, -30}, {0, 60});
        header->AddComponent<Image>();
        Element(header, "Caption", {0, 0}, {1, 1}, {0, 0}, {0, 0})
            ->AddComponent<TextLabel>()
            ->SetText("Levels");
    }
    SceneObject* Element(SceneObject* parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size) {
        SceneObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(amin, amax);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        ++elements;
        return o;
    }
};

// A frame where nothing changed: layout checks and the draw list rebuilt from cached meshes.
void BM_Screen300_Frame(benchmark::State& state) {
    Screen300 s;
    CanvasSystem& system = s.scene.System<CanvasSystem>();
    CanvasDrawList list;
    system.BuildDrawList(list);
    for (auto _ : state) {
        system.BuildDrawList(list); // layout pass included
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = s.elements;
    state.counters["draws"] = static_cast<double>(list.draws.size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_Screen300_Frame)->Unit(benchmark::kMicrosecond);

// The same with one counter's text changing every frame (a score counting up).
void BM_Screen300_FrameWithCountingValue(benchmark::State& state) {
    Screen300 s;
    CanvasSystem& system = s.scene.System<CanvasSystem>();
    CanvasDrawList list;
    system.BuildDrawList(list);
    int n = 0;
    for (auto _ : state) {
        s.values[5]->SetText(std::to_string(n++ % 10000) + " ★");
        system.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_Screen300_FrameWithCountingValue)->Unit(benchmark::kMicrosecond);

// Every rectangle laid out again and every mesh rebuilt (the screen turned or resized).
void BM_Screen300_FullRelayout(benchmark::State& state) {
    Screen300 s;
    CanvasSystem& system = s.scene.System<CanvasSystem>();
    CanvasDrawList list;
    bool wide = false;
    for (auto _ : state) {
        Screen::SetSize(wide ? 540 : 600, 960);
        wide = !wide;
        system.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_Screen300_FullRelayout)->Unit(benchmark::kMicrosecond);

// A frame after the atlas starts over, on a 1440 × 3200 phone (glyphs at the canvas's scale of about 3).
void BM_Screen300_FrameAfterAtlasRebuildTallPhone(benchmark::State& state) {
    Screen300 s;
    Screen::SetSize(1440, 3200);
    CanvasSystem& system = s.scene.System<CanvasSystem>();
    CanvasDrawList list;
    FontLibrary& fonts = FontLibrary::Get();
    for (auto _ : state) {
        fonts.ClearAtlas();
        system.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["pages"] = fonts.PageCount();
    state.counters["atlasMiB"] = static_cast<double>(fonts.AtlasBytes()) / (1024.0 * 1024.0);
    state.counters["glyphs"] = static_cast<double>(fonts.GlyphCount());
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_Screen300_FrameAfterAtlasRebuildTallPhone)->Unit(benchmark::kMicrosecond);

// 1,000 glyphs of mixed text, wrapped in a paragraph, once they are in the atlas.
void BM_TextLayout1000Glyphs(benchmark::State& state) {
    std::string text;
    while (text.size() < 1200)
        text += "Casse le verre, vise juste: été, ação, Größe! ";
    StyledText styled;
    TextStyle style;
    style.size = 22;
    MakePlainText(text, style, styled);
    styled.chars.resize(1000);
    styled.styleOf.resize(1000);
    TextLayoutSettings settings;
    TextLayout out;
    const UiRect rect{0, 0, 500, 2000};
    LayoutText(styled, rect, settings, out);
    for (auto _ : state) {
        LayoutText(styled, rect, settings, out);
        benchmark::DoNotOptimize(out.glyphs.data());
    }
    state.counters["glyphs"] = static_cast<double>(styled.chars.size());
    state.counters["lines"] = static_cast<double>(out.lines.size());
}
BENCHMARK(BM_TextLayout1000Glyphs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
