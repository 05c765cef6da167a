#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sb {

// A rich-text interface label: its text may carry inline markup (styles, colours, links), which
// is kept as written and interpreted where the label is drawn.
class RichTextLabel : public Component {
    SB_OBJECT(RichTextLabel, Component)
public:
    std::string text;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Reflect(Reflector& r) override;
};

} // namespace sb
