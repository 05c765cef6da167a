#pragma once

#include "engine/base/Event.h"
#include "engine/platform/Application.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sb {

// A handle to an object of the Android runtime (the activity, a class, a system service), as the
// bridge hands them out. 0 is none.
struct JavaObject {
    std::int64_t handle = 0;
    explicit operator bool() const { return handle != 0; }
    friend bool operator==(const JavaObject&, const JavaObject&) = default;
};

// A value crossing to or from the Android runtime.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string,
                               std::vector<std::int64_t>, std::vector<std::int32_t>, JavaObject>;

// The small part of the Android runtime the game reaches: class handles, static fields, and static
// and instance calls. Calls name their method with its JNI signature ("(JI)V"), which also tells
// the return type. On Android the implementation sits on the JNI environment SDL gives us; headless
// runs use a recording fake; on desktop there is none.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // The engine player's current activity.
    virtual JavaObject CurrentActivity() = 0;
    // A class by its Java name ("android.os.Build$VERSION"); none when it does not exist.
    virtual JavaObject FindClass(const std::string& name) = 0;
    // Gives back a handle the caller no longer needs.
    virtual void Release(JavaObject object) = 0;
    virtual std::optional<std::int32_t> GetStaticInt(JavaObject cls, const std::string& field) = 0;
    virtual JavaValue CallStatic(JavaObject cls, const std::string& method, const std::string& signature,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue Call(JavaObject target, const std::string& method, const std::string& signature,
                           const std::vector<JavaValue>& args) = 0;
};

// The device bridges in use. None is installed on desktop, where there is no Android runtime: the
// services built on them log that once and do nothing.
namespace DeviceBridges {

AndroidBridge* Android();
void SetAndroid(std::shared_ptr<AndroidBridge> bridge);
// Bumped by every SetAndroid, so services drop what they cached from an earlier bridge.
std::uint64_t AndroidGeneration();

} // namespace DeviceBridges

// The screen orientations automatic rotation may turn to, as the rotation setting of the device
// allows them. Kept here for the platform layer, which applies them to the window where it can.
struct AutoRotationAllowed {
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    friend bool operator==(const AutoRotationAllowed&, const AutoRotationAllowed&) = default;
};

namespace DeviceBridges {
const AutoRotationAllowed& AllowedAutoRotations();
void SetAllowedAutoRotations(const AutoRotationAllowed& allowed);
} // namespace DeviceBridges

// Web addresses handed to the system (store pages). Only http and https addresses with a host and no
// spaces or control characters are opened, and on a phone its own store's addresses (market:// on
// Android, itms-apps:// on iOS); anything else is refused and logged, so content can never make the
// system run a file or another scheme's handler.
namespace DeviceBridges {
bool IsOpenableUrl(const std::string& url, RuntimePlatform platform = Application::Platform());
bool OpenUrl(const std::string& url);
// The system's opener behind OpenUrl, installed by the platform layer; with none, OpenUrl logs and fails.
void SetUrlOpener(std::function<bool(const std::string&)> opener);
// A platform's own vibration (a browser's), for a one-shot of so many milliseconds; where one is
// installed it is used instead of the Android runtime's. False when the device cannot vibrate.
void SetVibrator(std::function<bool(std::int64_t)> vibrator);
const std::function<bool(std::int64_t)>& Vibrator();
} // namespace DeviceBridges

// What the operating system tells the game about the application as a whole, raised by the platform
// driver: pause when it goes to the background (true) or comes back (false), focus when it is lost
// (false) or regained (true).
namespace ApplicationEvents {
GameEvent<bool>& OnPause();
GameEvent<bool>& OnFocus();

// Why the application is away from the player: the system sent it to the background (a phone's home
// button, another app), its window was minimised, or its window lost the focus.
enum class AwayReason { SYSTEM = 0, MINIMISED = 1, FOCUS_LOST = 2 };
// The platform driver reports each reason as it comes and goes. The application is in the background
// while any reason holds: OnPause(true) is raised when the first one comes, OnPause(false) when the
// last one goes, once each however the reasons overlap.
void SetAway(AwayReason reason, bool away);
bool InBackground();
} // namespace ApplicationEvents

} // namespace sb
