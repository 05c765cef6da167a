#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RichTextLabel.h"

namespace sb::UI {

// A tap on a link of its rich-text label opens the link's id as a web address (http and https only, through
// the platform's opener).
class HyperLinkOpener : public Component, public IPointerClickHandler {
    SB_OBJECT(HyperLinkOpener, Component)
public:
    void OnPointerClick(const PointerEventData& e) override;
    // The link under a screen point, or empty.
    std::string LinkAt(const Vec2& screen) const;
};

} // namespace sb::UI
