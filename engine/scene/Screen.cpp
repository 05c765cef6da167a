/*
 * Keeps one shared set of screen values in file-local variables that the setters replace and the
 * getters return, raising a width or height below 1 to 1.
 */
#include "engine/scene/Screen.h"

namespace sb {

namespace {
int width = 540;
int height = 960;
float dpi = 160.0f;
ScreenOrientation orientation = ScreenOrientation::PORTRAIT;
} // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::Dpi() {
    return dpi;
}
void Screen::SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) {
    dpi = d;
}
ScreenOrientation Screen::Orientation() {
    return orientation;
}
void Screen::SetOrientation(ScreenOrientation o) {
    orientation = o;
}

} // namespace sb
