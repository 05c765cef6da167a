/*
 * Keeps what the platform layer installs at run time (the Android bridge, the URL opener, the
 * vibrator) along with the allowed rotations, and holds the application-wide events. The device
 * part shares one State object, which the setters overwrite and the getters read. OpenUrl passes
 * an address to the installed opener only after IsOpenableUrl accepts it. Separately, SetAway
 * folds overlapping reasons for being away into single OnPause calls.
 */
#include "engine/platform/DeviceBridge.h"

#include "engine/base/Log.h"

#include <cctype>

namespace sb::DeviceBridges {

namespace {
struct State {
    std::shared_ptr<AndroidBridge> android;
    std::uint64_t generation = 1;
    AutoRotationAllowed rotations;
    std::function<bool(const std::string&)> urlOpener;
    std::function<bool(std::int64_t)> vibrator;
};
State& Get() {
    static State state;
    return state;
}
} // namespace

AndroidBridge* Android() {
    // State keeps its share of the ownership, so the pointer may die at the next SetAndroid.
    return Get().android.get();
}

void SetAndroid(std::shared_ptr<AndroidBridge> bridge) {
    Get().android = std::move(bridge);
    ++Get().generation;
}

std::uint64_t AndroidGeneration() {
    return Get().generation;
}

const AutoRotationAllowed& AllowedAutoRotations() {
    return Get().rotations;
}

void SetAllowedAutoRotations(const AutoRotationAllowed& allowed) {
    Get().rotations = allowed;
}

namespace {
// The store's own scheme opens on its own phone only; the desktop has no handler we would trust.
const char* StoreScheme(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::ANDROID:
        return "market";
    case RuntimePlatform::IOS:
        return "itms-apps";
    case RuntimePlatform::DESKTOP:
        break;
    }
    return nullptr;
}
} // namespace

bool IsOpenableUrl(const std::string& url, RuntimePlatform platform) {
    std::size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* store = StoreScheme(platform);
    if (scheme != "http" && scheme != "https" && !(store && scheme == store))
        return false;
    const std::size_t host = colon + 3;
    if (host >= url.size() || url[host] == '/')
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7F)
            return false;
    return true;
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url, Application::Platform())) {
        std::string shown = url.substr(0, 200); // what the log shows: printable and bounded
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F)
                c = '?';
        const char* store = StoreScheme(Application::Platform());
        Log::Error("Refusing to open '" + shown + "': only http" +
                   (store ? ", https and " + std::string(store) : std::string(" and https")) +
                   " addresses are opened");
        return false;
    }
    // Calling an empty std::function throws, so a missing opener is caught here. The address can
    // be logged as it is, since the check above let no control characters through.
    if (!Get().urlOpener) {
        Log::Warning("No URL opener on this device: " + url + " was not opened");
        return false;
    }
    return Get().urlOpener(url);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Get().urlOpener = std::move(opener);
}

void SetVibrator(std::function<bool(std::int64_t)> vibrator) {
    Get().vibrator = std::move(vibrator);
}

const std::function<bool(std::int64_t)>& Vibrator() {
    return Get().vibrator;
}

} // namespace sb::DeviceBridges

namespace sb::ApplicationEvents {

GameEvent<bool>& OnPause() {
    static GameEvent<bool> event;
    return event;
}

GameEvent<bool>& OnFocus() {
    static GameEvent<bool> event;
    return event;
}

namespace {
unsigned& AwayReasons() {
    static unsigned reasons = 0;
    return reasons;
}
} // namespace

void SetAway(AwayReason reason, bool away) {
    unsigned& reasons = AwayReasons();
    const bool before = reasons != 0;
    // One bit for each reason: 1, 2 and 4. Minimising (0 to 2) raises OnPause(true), losing the
    // focus as well (2 to 6) raises nothing, restoring the window (6 to 4) raises nothing, and
    // regaining the focus (4 to 0) raises OnPause(false). The mask is stored before the event, so
    // a handler that asks InBackground gets the new answer.
    const unsigned bit = 1u << static_cast<unsigned>(reason);
    reasons = away ? reasons | bit : reasons & ~bit;
    const bool after = reasons != 0;
    if (before != after)
        OnPause().Invoke(after);
}

bool InBackground() {
    return AwayReasons() != 0;
}

} // namespace sb::ApplicationEvents
