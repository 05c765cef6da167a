/*
 * Drives the Android vibrator through Java calls, using VibrationEffect where the SDK level has it
 * and the plain vibrate calls below that. Vibrating, cancelling and the two capability queries
 * pass through Ready first, which fetches the vibrator; after it answers true they use the bridge
 * without testing it again. Java handles and earlier answers sit in one static cache, which is
 * replaced when the bridge generation changes, so that handles from one bridge are not used with
 * the next.
 */
#include "src/toolkit/vibration/AndroidVibrationManager.h"

#include "engine/base/Log.h"

namespace sb::Vibration {

namespace {

constexpr int EffectsSdk = 26; // VibrationEffect and amplitudes arrived with Android 8.0

// An empty optional means not asked yet, as opposed to a stored false or -1, which is a final
// answer for this cache.
struct Cache {
    std::uint64_t generation = 0;
    bool touched = false;
    JavaObject currentActivity;
    JavaObject vibrator;
    JavaObject vibrationEffectClass;
    std::optional<std::int32_t> defaultAmplitude;
    std::optional<bool> hasVibrator;
    std::optional<bool> hasAmplitudeControl;
    std::optional<int> sdkLevel;
    bool reportedMissing = false;
};

Cache& State() {
    static Cache cache;
    if (cache.generation != DeviceBridges::AndroidGeneration()) {
        // While there is still no bridge, a generation change must not make the missing-runtime
        // message appear again. Once a bridge exists the flag is cleared.
        const bool reported = cache.reportedMissing && !DeviceBridges::Android();
        cache = Cache{};
        cache.generation = DeviceBridges::AndroidGeneration();
        cache.reportedMissing = reported;
    }
    return cache;
}

// Any other kind of value becomes an empty object, so callers have a single failure to test for.
JavaObject AsObject(const JavaValue& v) {
    const auto* o = std::get_if<JavaObject>(&v);
    return o ? *o : JavaObject{};
}

} // namespace

void AndroidVibrationManager::Reset() {
    Cache& c = State();
    const std::uint64_t generation = c.generation;
    c = Cache{};
    // A fresh Cache has generation 0; without restoring the current one, the next State() could
    // see a mismatch and clear everything again. The reported flag is not restored, so the
    // missing-runtime message can be logged once more.
    c.generation = generation;
}

bool AndroidVibrationManager::Ready() {
    Cache& c = State();
    AndroidBridge* bridge = DeviceBridges::Android();
    if (!bridge) {
        if (!c.reportedMissing)
            Log::Info("No Android runtime on this device: vibrations are not played");
        c.reportedMissing = true;
        return false;
    }
    // One attempt per cache: if the activity or the service cannot be had, the vibrator stays
    // empty and Ready answers false until the cache is replaced.
    if (!c.touched) {
        // The activity and its vibrator service are fetched when the service is first used.
        c.touched = true;
        c.currentActivity = bridge->CurrentActivity();
        if (c.currentActivity)
            c.vibrator =
                AsObject(bridge->Call(c.currentActivity, "getSystemService",
                                      "(Ljava/lang/String;)Ljava/lang/Object;", {std::string("vibrator")}));
    }
    return static_cast<bool>(c.vibrator);
}

int AndroidVibrationManager::SdkLevel() {
    Cache& c = State();
    if (c.sdkLevel)
        return *c.sdkLevel;
    // A missing bridge, class or field leaves -1, which is below EffectsSdk, so callers fall back
    // to the plain vibrate calls. The -1 is cached like a real level.
    int level = -1;
    if (AndroidBridge* bridge = DeviceBridges::Android()) {
        if (JavaObject version = bridge->FindClass("android.os.Build$VERSION")) {
            level = bridge->GetStaticInt(version, "SDK_INT").value_or(-1);
            bridge->Release(version);
        }
    }
    c.sdkLevel = level;
    return level;
}

// Needs a bridge, so call it only after Ready has answered true. The class handle stays cached for
// later effects and is therefore not released by its users.
JavaObject AndroidVibrationManager::EffectClass() {
    Cache& c = State();
    if (!c.vibrationEffectClass)
        c.vibrationEffectClass = DeviceBridges::Android()->FindClass("android.os.VibrationEffect");
    return c.vibrationEffectClass;
}

std::int32_t AndroidVibrationManager::DefaultAmplitude() {
    Cache& c = State();
    if (!c.defaultAmplitude)
        c.defaultAmplitude =
            DeviceBridges::Android()->GetStaticInt(EffectClass(), "DEFAULT_AMPLITUDE").value_or(-1);
    return *c.defaultAmplitude;
}

// Takes over the effect: its handle is released after the call, so the caller must not use it
// again.
void AndroidVibrationManager::VibrateWith(const JavaValue& effect) {
    AndroidBridge* bridge = DeviceBridges::Android();
    bridge->Call(State().vibrator, "vibrate", "(Landroid/os/VibrationEffect;)V", {effect});
    if (JavaObject o = AsObject(effect))
        bridge->Release(o);
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds) {
    if (!Ready())
        return;
    // The same split as in the other overload: 25 takes the plain call, 26 the effect.
    if (SdkLevel() > EffectsSdk - 1)
        CreateOneShot(milliseconds, DefaultAmplitude());
    else
        DeviceBridges::Android()->Call(State().vibrator, "vibrate", "(J)V", {milliseconds});
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude) {
    if (!Ready())
        return;
    AndroidBridge* bridge = DeviceBridges::Android();
    // The plain call has no amplitude parameter, so only the length takes effect here.
    if (SdkLevel() < EffectsSdk) {
        bridge->Call(State().vibrator, "vibrate", "(J)V", {milliseconds});
        return;
    }
    VibrateWith(bridge->CallStatic(EffectClass(), "createOneShot", "(JI)Landroid/os/VibrationEffect;",
                                   {milliseconds, amplitude}));
}

// Timings alternate off and on, starting with off: {0, 100, 50, 100} buzzes twice for 100 ms with
// a 50 ms gap. repeat is the index to loop from, or -1 to play once.
void AndroidVibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings, std::int32_t repeat) {
    if (!Ready())
        return;
    AndroidBridge* bridge = DeviceBridges::Android();
    if (SdkLevel() < EffectsSdk) {
        bridge->Call(State().vibrator, "vibrate", "([JI)V", {timings, repeat});
        return;
    }
    VibrateWith(bridge->CallStatic(EffectClass(), "createWaveform", "([JI)Landroid/os/VibrationEffect;",
                                   {timings, repeat}));
}

// With effects each timing has its own amplitude, so both vectors need the same length. On older
// levels the same timings are read as alternating off and on, so the pattern felt can differ.
void AndroidVibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings,
                                             const std::vector<std::int32_t>& amplitudes,
                                             std::int32_t repeat) {
    if (!Ready())
        return;
    AndroidBridge* bridge = DeviceBridges::Android();
    if (SdkLevel() < EffectsSdk) {
        bridge->Call(State().vibrator, "vibrate", "([JI)V", {timings, repeat}); // no amplitudes before 26
        return;
    }
    VibrateWith(bridge->CallStatic(EffectClass(), "createWaveform", "([J[II)Landroid/os/VibrationEffect;",
                                   {timings, amplitudes, repeat}));
}

bool AndroidVibrationManager::HasVibrator() {
    if (!Ready())
        return false;
    Cache& c = State();
    if (!c.hasVibrator) {
        const JavaValue v = DeviceBridges::Android()->Call(c.vibrator, "hasVibrator", "()Z", {});
        // A result that is not a bool counts as no, and that answer is cached too.
        const bool* b = std::get_if<bool>(&v);
        c.hasVibrator = b && *b;
    }
    return *c.hasVibrator;
}

bool AndroidVibrationManager::HasAmplituideControl() {
    if (!Ready())
        return false;
    // hasAmplitudeControl exists only from SDK 26 on, so it must not be called below that.
    if (SdkLevel() < EffectsSdk)
        return false;
    Cache& c = State();
    if (!c.hasAmplitudeControl) {
        const JavaValue v = DeviceBridges::Android()->Call(c.vibrator, "hasAmplitudeControl", "()Z", {});
        const bool* b = std::get_if<bool>(&v);
        c.hasAmplitudeControl = b && *b;
    }
    return *c.hasAmplitudeControl;
}

void AndroidVibrationManager::Cancel() {
    if (Ready())
        DeviceBridges::Android()->Call(State().vibrator, "cancel", "()V", {});
}

} // namespace sb::Vibration
