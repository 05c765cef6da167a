#pragma once

#include "engine/ui/TextGraphic.h"

namespace sb {

// A standard interface label: plain text shown as it is.
class TextLabel : public TextGraphic {
    SB_OBJECT(TextLabel, TextGraphic)
};

} // namespace sb
