/*
 * Empty operations and a negative support answer, so calling them has no effect.
 */
#include "src/toolkit/vibration/IosTapticManager.h"

namespace sb::Vibration {

void IosTapticManager::Notification(NotificationFeedback) {}
void IosTapticManager::Impact(ImpactFeedback) {}
void IosTapticManager::Selection() {}

bool IosTapticManager::IsSupport() {
    return false;
}

} // namespace sb::Vibration
