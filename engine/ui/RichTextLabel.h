#pragma once

#include "engine/ui/TextGraphic.h"

namespace sb {

// A rich-text interface label: <b>, <color=...>, <size=...> and <link=...> in its text style the runs
// they enclose; a malformed tag is shown as written and logged.
class RichTextLabel : public TextGraphic {
    SB_OBJECT(RichTextLabel, TextGraphic)

protected:
    bool IsRich() const override { return true; }
};

} // namespace sb
