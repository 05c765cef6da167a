#include "engine/ui/TextGraphic.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sb {

void TextGraphic::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("text", text_);
    r.Field("fontSize", fontSize);
    r.Field("bold", bold);
    r.Field("alignment", alignment);
    r.Field("wrap", wrap);
    r.Field("verticalOverflow", verticalOverflow);
    r.Field("lineSpacing", lineSpacing);
    r.Field("bestFit", bestFit);
    r.Field("minSize", minSize);
    r.Field("maxSize", maxSize);
    r.Field("outlineColor", outlineColor);
    r.Field("outlineWidth", outlineWidth);
    r.Field("shadowColor", shadowColor);
    r.Field("shadowOffset", shadowOffset);
}

void TextGraphic::SetText(std::string value) {
    if (value == text_)
        return;
    text_ = std::move(value);
    styledDirty_ = true;
    SetVerticesDirty();
}

float TextGraphic::PixelsPerUnit() const {
    // Glyphs are rasterised at the canvas's scale: one texel a screen pixel at rest. The scale of the
    // objects in between is left out, as it is what the interface animates (pops, shows, beats): every
    // frame of an animation would otherwise rasterise the whole text at a size of its own.
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        if (const auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled())
            return canvas->ScaleFactor() > 1e-4f ? canvas->ScaleFactor() : 1.0f;
    const float s = std::fabs(Owner().LossyScale().y);
    return s > 1e-4f ? s : 1.0f;
}

TextLayoutSettings TextGraphic::Settings() const {
    TextLayoutSettings s;
    s.alignment = alignment;
    s.wrap = wrap;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.baseSize = fontSize > 0 ? fontSize : 1;
    s.pixelsPerUnit = PixelsPerUnit();
    return s;
}

void TextGraphic::Style() {
    TextStyle base;
    base.color = color;
    base.size = fontSize > 0 ? fontSize : 1;
    base.face = bold ? FontStyle::BOLD : FontStyle::REGULAR;
    if (!IsRich()) {
        MakePlainText(text_, base, styled_);
        return;
    }
    std::string problem;
    if (!ParseRichText(text_, base, styled_, problem) && warnedText_ != text_) {
        warnedText_ = text_;
        Log::Warning("Rich text of '" + Owner().Name() + "': " + problem, &Owner());
    }
}

bool TextGraphic::NeedsRebuild() const {
    return atlasGeneration_ != FontLibrary::Get().Generation() || laidScale_ != PixelsPerUnit();
}

void TextGraphic::PopulateMesh(UiMesh& mesh, const UiRect& rect) {
    // Colour and size live in the styles, so any rebuild restyles (cheap next to the layout).
    Style();
    styledDirty_ = false;
    const TextLayoutSettings settings = Settings();
    LayoutText(styled_, rect, settings, layout_);
    // Laying out may have started the atlas over; then everything laid before this label is stale too,
    // and this label's own glyphs were rasterised after the reset.
    atlasGeneration_ = FontLibrary::Get().Generation();
    laidScale_ = settings.pixelsPerUnit;
    mesh.Clear();
    // Glyphs on one atlas page draw together: a text spanning pages costs a draw a page.
    order_.resize(layout_.glyphs.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return layout_.glyphs[a].page < layout_.glyphs[b].page;
    });
    FontLibrary& fonts = FontLibrary::Get();
    // Copies of the glyphs, moved and in the effect's colour, go first so the letters draw over them;
    // each copy keeps its glyph's own alpha, so a fading text fades its outline with it.
    auto copies = [&](Vec2 offset, const Color& c) {
        for (const std::uint32_t i : order_) {
            const LaidGlyph& g = layout_.glyphs[i];
            mesh.UseTexture(&fonts.Page(g.page));
            mesh.AddQuad(g.min + offset, g.max + offset, g.uv, Color{c.r, c.g, c.b, c.a * g.color.a});
        }
    };
    if (shadowColor.a > 0)
        copies(shadowOffset, shadowColor);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        constexpr float Diagonal = 0.7071f;
        const float w = outlineWidth;
        for (const Vec2 d :
             {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{Diagonal, Diagonal},
              Vec2{-Diagonal, Diagonal}, Vec2{Diagonal, -Diagonal}, Vec2{-Diagonal, -Diagonal}})
            copies(d * w, outlineColor);
    }
    for (const std::uint32_t i : order_) {
        const LaidGlyph& g = layout_.glyphs[i];
        mesh.UseTexture(&fonts.Page(g.page));
        mesh.AddQuad(g.min, g.max, g.uv, g.color);
    }
}

const TextLayout& TextGraphic::Layout() {
    Mesh();
    return layout_;
}

Vec2 TextGraphic::PreferredSize(float width) {
    if (styledDirty_) {
        Style();
        styledDirty_ = false;
    }
    return MeasureText(styled_, Settings(), width);
}

std::string TextGraphic::LinkAt(const Vec2& p) {
    const TextLayout& layout = Layout();
    for (const LaidGlyph& g : layout.glyphs) {
        if (g.link < 0 || static_cast<std::size_t>(g.link) >= styled_.links.size())
            continue;
        // A glyph's slot spans its line's height, so a tap between letters still lands.
        const LaidLine& line = layout.lines[static_cast<std::size_t>(g.line)];
        if (p.x >= g.min.x && p.x <= g.max.x && p.y <= line.top && p.y >= line.bottom)
            return styled_.links[static_cast<std::size_t>(g.link)];
    }
    return {};
}

} // namespace sb
