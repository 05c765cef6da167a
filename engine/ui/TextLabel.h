#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sb {

// A standard interface label: plain text shown as it is.
class TextLabel : public Component {
    SB_OBJECT(TextLabel, Component)
public:
    std::string text;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Reflect(Reflector& r) override;
};

} // namespace sb
