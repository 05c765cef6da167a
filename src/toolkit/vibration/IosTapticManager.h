#pragma once

namespace sb::Vibration {

enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };

// The iOS taptic engine. The game has no iOS bridge yet: everywhere it runs today the operations do
// nothing and IsSupport answers false.
class IosTapticManager {
public:
    static void Notification(NotificationFeedback feedback);
    static void Impact(ImpactFeedback feedback);
    static void Selection();
    static bool IsSupport();
};

} // namespace sb::Vibration
