#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// Text drawn with real glyphs from the interface font: size, bold face, alignment in the rectangle, word
// wrap, lines below the rectangle kept or cut, line spacing, and best fit between a minimum and a maximum
// size. The layout is kept until the text, the settings, the rectangle or the screen scale change.
class TextGraphic : public Graphic {
    SB_OBJECT(TextGraphic, Graphic)
public:
    float fontSize = 24;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
    bool wrap = true;
    VerticalOverflow verticalOverflow = VerticalOverflow::OVERFLOW;
    float lineSpacing = 1;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    // Effects drawn under the glyphs so a text reads over any picture: an outline of `outlineWidth`
    // units all round, and a drop shadow moved by `shadowOffset` (units, y up). A colour with no alpha
    // (the default) draws none.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{2, -2};

    void Reflect(Reflector& r) override;

    const std::string& Text() const { return text_; }
    void SetText(std::string value);
    // Any change of the settings above made in code.
    void SetLayoutDirty() { SetVerticesDirty(); }

    // The size the text wants: unwrapped, or wrapped at `width` when positive.
    Vec2 PreferredSize(float width = 0);
    const TextLayout& Layout();
    // The link id under a point of the rectangle's space, or empty.
    std::string LinkAt(const Vec2& localPoint);

protected:
    virtual bool IsRich() const { return false; }
    void PopulateMesh(UiMesh& mesh, const UiRect& rect) override;
    bool NeedsRebuild() const override;

private:
    void Style();
    TextLayoutSettings Settings() const;
    float PixelsPerUnit() const;

    std::string text_;
    StyledText styled_;
    TextLayout layout_;
    bool styledDirty_ = true;
    std::uint64_t atlasGeneration_ = 0;
    float laidScale_ = 0;
    std::string warnedText_;
    std::vector<std::uint32_t> order_;
};

} // namespace sb
