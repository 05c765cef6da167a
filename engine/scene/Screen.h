#pragma once

namespace sb {

enum class ScreenOrientation {
    PORTRAIT,
    PORTRAIT_UPSIDE_DOWN,
    LANDSCAPE_LEFT,
    LANDSCAPE_RIGHT,
    AUTO_ROTATION
};

// The size of the screen in pixels, known even headless (touches, camera rays and the interface
// all work in screen pixels). The driver sets it; the game reads it.
struct Screen {
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
};

} // namespace sb
