/*
 * Finds the link under a tap and opens it only if the platform layer accepts it as openable. An
 * empty lookup result ends the click silently.
 */
#include "src/ui/HyperLinkOpener.h"

#include "engine/base/Log.h"
#include "engine/platform/DeviceBridge.h"
#include "engine/scene/SceneObject.h"

namespace sb::UI {

std::string HyperLinkOpener::LinkAt(const Vec2& screen) const {
    auto* label = GetComponent<RichTextLabel>();
    if (!label)
        return {};
    // The label is asked in its own space, so the screen point is converted first.
    return label->LinkAt(label->Rect().ScreenToLocal(screen));
}

void HyperLinkOpener::OnPointerClick(const PointerEventData& e) {
    const std::string link = LinkAt(e.position);
    if (link.empty())
        return;
    if (!DeviceBridges::IsOpenableUrl(link)) {
        Log::Warning("A link that is not a web address is not opened", &Owner());
        return;
    }
    DeviceBridges::OpenUrl(link);
}

} // namespace sb::UI
