/*
 * Reads the system's rotation setting over the Java bridge and turns it into the orientations the
 * screen may rotate to. The reading is repeated when focus returns, so a change made in the system
 * settings while the game was away is picked up. The focus listener exists from OnEnable to
 * OnDisable.
 */
#include "src/toolkit/utils/ScreenAutorotation.h"

#include "engine/platform/DeviceBridge.h"
#include "engine/scene/Screen.h"

namespace sb {

bool ScreenAutorotation::ReadDeviceRotationSetting() {
    AndroidBridge* bridge = DeviceBridges::Android();
    if (!bridge)
        return false;
    const JavaObject activity = bridge->CurrentActivity();
    if (!activity)
        return false;
    const JavaValue resolverValue =
        bridge->Call(activity, "getContentResolver", "()Landroid/content/ContentResolver;", {});
    const auto* resolver = std::get_if<JavaObject>(&resolverValue);
    if (!resolver || !*resolver)
        return false;
    bool on = false;
    if (const JavaObject settings = bridge->FindClass("android.provider.Settings$System")) {
        const JavaValue value =
            bridge->CallStatic(settings, "getInt", "(Landroid/content/ContentResolver;Ljava/lang/String;)I",
                               {*resolver, std::string("accelerometer_rotation")});
        const auto* number = std::get_if<std::int32_t>(&value);
        // A result that is not an int, or an int other than 1, counts as off.
        on = number && *number == 1;
        bridge->Release(settings);
    }
    // Released only here because the getInt call above still needs the resolver.
    bridge->Release(*resolver);
    return on;
}

void ScreenAutorotation::Apply() {
    const bool on = ReadDeviceRotationSetting();
    DeviceBridges::SetAllowedAutoRotations({on, on, on, on});
    Screen::SetOrientation(ScreenOrientation::AUTO_ROTATION);
}

void ScreenAutorotation::OnApplicationFocus(bool focused) {
    if (focused)
        Apply();
}

void ScreenAutorotation::Start() {
    Apply(); // the application starts with the focus
}

void ScreenAutorotation::OnEnable() {
    // The listener captures a Ref instead of a bare this and checks it at each call, so it does
    // nothing once the Ref no longer yields the component.
    Ref<ScreenAutorotation> self(this);
    focusListener_ = ApplicationEvents::OnFocus().AddListener([self](bool focused) {
        if (ScreenAutorotation* s = self.Get())
            s->OnApplicationFocus(focused);
    });
}

void ScreenAutorotation::OnDisable() {
    ApplicationEvents::OnFocus().RemoveListener(focusListener_);
    focusListener_ = 0;
}

} // namespace sb
