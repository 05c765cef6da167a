/*
 * Turns the browser's touch, mouse, key and blur events into calls on the shared Input. The static
 * callbacks receive the WebInput as user data and forward to its methods, whose result tells the
 * browser whether the event was consumed. Touches and the mouse share one set of finger numbers,
 * with the mouse as finger 0, so each checks what the other holds. SetSize must supply the canvas
 * and pixel sizes before positions scale correctly.
 */
#include "engine/backends/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace sb {

namespace {

// Passed as plain ints to WebInput::Touch and WebInput::Mouse.
enum PointerType { DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3 };

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    int type = MOVE;
    if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART)
        type = DOWN;
    else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND)
        type = UP;
    else if (eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        type = CANCEL;
    bool used = false;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists touches that are down but did not change; forwarding those would
        // repeat presses and releases.
        if (!t.isChanged)
            continue;
        // The call stands to the left of the ||, so every changed touch is delivered even after
        // one was used.
        used = self->Touch(type, static_cast<int>(t.identifier), static_cast<double>(t.targetX),
                           static_cast<double>(t.targetY)) ||
               used;
    }
    // Consumed, so that the browser neither scrolls nor makes mouse events of the touch.
    return used ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    int type = MOVE;
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN)
        type = DOWN;
    else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP)
        type = UP;
    return self->Mouse(type, e->button, static_cast<double>(e->targetX), static_cast<double>(e->targetY))
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* e, void* user) {
    // `code` names the physical key, so the mapping does not depend on the keyboard layout.
    return static_cast<WebInput*>(user)->KeyEvent(eventType == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat)
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebInput*>(user)->ReleaseAll();
    return EM_FALSE;
}

} // namespace

// Leaves `out` untouched when the code is not in the table. Names that map to the same Key, such
// as Enter and NumpadEnter, also share its held flag in KeyEvent.
bool WebKeyFromCode(const std::string& code, Key& out) {
    static const std::pair<const char*, Key> table[] = {
        {"Escape", Key::ESCAPE},       {"BrowserBack", Key::ESCAPE}, {"Space", Key::SPACE},
        {"Enter", Key::RETURN},        {"NumpadEnter", Key::RETURN}, {"ArrowLeft", Key::LEFT},
        {"ArrowRight", Key::RIGHT},    {"ArrowUp", Key::UP},         {"ArrowDown", Key::DOWN},
        {"Backspace", Key::BACKSPACE},
    };
    for (const auto& [name, key] : table)
        if (code == name) {
            out = key;
            return true;
        }
    return false;
}

// The browser holds on to `this`, so the object must stay at its address until the destructor
// removes the callbacks.
WebInput::WebInput(std::string canvas) : canvas_(std::move(canvas)) {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    // Listening on the window means keys arrive without the canvas having focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
}

// A null callback unregisters the handler. Targets and event kinds must match the constructor's,
// or the browser would go on calling into a destroyed object.
WebInput::~WebInput() {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::SetSize(int cssWidth, int cssHeight, int pixelWidth, int pixelHeight) {
    // Device pixels per CSS pixel. Raising the sizes to at least 1 avoids a division by zero
    // before the page has a layout.
    scaleX_ = static_cast<double>(std::max(pixelWidth, 1)) / std::max(cssWidth, 1);
    scaleY_ = static_cast<double>(std::max(pixelHeight, 1)) / std::max(cssHeight, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

// CSS y runs down from the top and screen y up from the bottom, hence the subtraction. With a 360
// x 800 canvas drawn at 1080 x 2400, the point (100, 200) becomes (300, 1800).
Vec2 WebInput::ToScreen(double x, double y) const {
    return {static_cast<float>(x * scaleX_), static_cast<float>(pixelHeight_ - y * scaleY_)};
}

// A touch keeps its finger until it ends; a new one takes the lowest free number, starting from 1
// while the mouse holds 0. If fingers 0 and 2 are held, the next touch becomes 1.
int WebInput::FingerFor(int touchId) {
    if (auto it = fingers_.find(touchId); it != fingers_.end())
        return it->second;
    int id = mouseDown_ ? 1 : 0;
    auto taken = [&](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(id))
        ++id;
    fingers_[touchId] = id;
    return id;
}

bool WebInput::Touch(int type, int id, double x, double y) {
    Input& input = Input::Get();
    const Vec2 p = ToScreen(x, y);
    if (type == DOWN) {
        input.PointerDown(p, FingerFor(id));
        return true;
    }
    // A touch not in the map did not start here or was already let go by ReleaseAll, so its moves
    // and its end are ignored.
    auto it = fingers_.find(id);
    if (it == fingers_.end())
        return false;
    if (type == MOVE) {
        input.PointerMove(p, it->second);
    } else {
        // A cancelled touch ends like a lifted one. The entry is erased last because the release
        // still reads its finger number, which is then free again.
        input.PointerUp(p, it->second);
        fingers_.erase(it);
    }
    return true;
}

bool WebInput::Mouse(int type, int button, double x, double y) {
    // Only the left button presses and releases; moves pass whatever button they report.
    if (button != 0 && type != MOVE)
        return false;
    // A touch already holds finger 0: the mouse does not press it a second time.
    const bool fingerZeroTaken =
        std::any_of(fingers_.begin(), fingers_.end(), [](const auto& f) { return f.second == 0; });
    if (fingerZeroTaken)
        return false;
    Input& input = Input::Get();
    const Vec2 p = ToScreen(x, y);
    if (type == DOWN && !mouseDown_) {
        mouseDown_ = true;
        input.PointerDown(p, 0);
        return true;
    }
    // Releases are heard on the whole document, so one whose press was not taken here is left to
    // the page.
    if (type == UP && mouseDown_) {
        mouseDown_ = false;
        input.PointerUp(p, 0);
        return true;
    }
    if (type == MOVE) {
        input.PointerMove(p, 0);
        // Hovering updates the pointer but is not consumed; a move counts as used only during a
        // press.
        return mouseDown_;
    }
    return false;
}

bool WebInput::KeyEvent(bool down, const char* code, bool repeat) {
    Key key{};
    if (!code || !WebKeyFromCode(code, key))
        return false;
    // The held flag lets one KeyDown through per press: auto-repeat finds it set and does nothing.
    bool& held = keys_[static_cast<std::size_t>(key)];
    if (down && !held) {
        held = true;
        Input::Get().KeyDown(key);
    } else if (!down && held) {
        held = false;
        Input::Get().KeyUp(key);
    }
    (void)repeat;
    // Repeats of a known key are consumed as well, so the browser does not act on them, for
    // instance by scrolling on Space.
    return true;
}

// Sends a complete press of the back key without touching keys_, so nothing stays held.
void WebInput::Back() {
    Input::Get().KeyDown(Key::ESCAPE);
    Input::Get().KeyUp(Key::ESCAPE);
}

// A blur carries no position, so pointers are released at Input's current mouse position. Keys and
// buttons let go while the page is unfocused send no event here, and would otherwise stay held.
void WebInput::ReleaseAll() {
    Input& input = Input::Get();
    for (const auto& [touch, finger] : fingers_)
        input.PointerUp(input.MousePosition(), finger);
    // Cleared after the loop that walks it; late events for these touches then find no entry.
    fingers_.clear();
    if (mouseDown_) {
        mouseDown_ = false;
        input.PointerUp(input.MousePosition(), 0);
    }
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k]) {
            // The index is the Key's own value, as in KeyEvent. Resetting the flag lets the next
            // press through.
            keys_[k] = false;
            input.KeyUp(static_cast<Key>(k));
        }
}

} // namespace sb
