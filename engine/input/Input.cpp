/*
 * Queues pointer, key and text input as it arrives and applies it in BeginFrame, so buttons, keys
 * and touches change once a frame rather than in the middle of one. BeginFrame clears the
 * one-frame flags, ages the touches, then replays the queue in order. Finger 0 also drives mouse
 * button 0 and the mouse position. Callers share one instance through Get.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace sb {

Input& Input::Get() {
    static Input input;
    return input;
}

bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < 3 && buttons_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && buttonsDown_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && buttonsUp_[static_cast<std::size_t>(b)];
}

void Input::PointerDown(Vec2 p, int finger) {
    // BeginFrame does not read the key of a pointer event.
    queue_.push_back({EventKind::DOWN, p, finger, Key::ESCAPE});
}
void Input::PointerMove(Vec2 p, int finger) {
    queue_.push_back({EventKind::MOVE, p, finger, Key::ESCAPE});
}
void Input::PointerUp(Vec2 p, int finger) {
    queue_.push_back({EventKind::UP, p, finger, Key::ESCAPE});
}
void Input::KeyDown(Key key) {
    queue_.push_back({EventKind::KEY_DOWN, {}, 0, key});
}
void Input::KeyUp(Key key) {
    queue_.push_back({EventKind::KEY_UP, {}, 0, key});
}

void Input::TypeText(const std::string& utf8) {
    pendingText_ += utf8;
}

void Input::BeginFrame() {
    typed_ = std::move(pendingText_);
    // A moved-from string has an unspecified value, so it is cleared before new text is appended
    // to it.
    pendingText_.clear();
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::STATIONARY;
        t.deltaPosition = {0, 0};
    }
    for (const Event& e : queue_) {
        // Looked up afresh for each event, because the push_back below can invalidate iterators.
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == e.finger; });
        switch (e.kind) {
        case EventKind::DOWN:
            if (touch == touches_.end()) {
                touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::BEGAN});
            } else if (touch->phase == TouchPhase::ENDED || touch->phase == TouchPhase::CANCELED) {
                // Released and pressed again within one frame: a new touch, as the held button says.
                *touch = {e.finger, e.position, {0, 0}, TouchPhase::BEGAN};
            } else {
                // A second press without a release counts as movement of the same touch.
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
            }
            if (e.finger == 0) {
                buttons_[0] = true;
                buttonsDown_[0] = true;
                mousePosition_ = e.position;
            }
            break;
        case EventKind::MOVE:
            if (touch != touches_.end()) {
                // Deltas add up over the frame: moves from x 10 to 14 to 11 leave 4 - 3 = 1.
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                // A touch that began this frame stays BEGAN, and one already ended stays ENDED.
                if (touch->phase == TouchPhase::STATIONARY)
                    touch->phase = TouchPhase::MOVED;
            }
            if (e.finger == 0)
                mousePosition_ = e.position;
            break;
        case EventKind::UP:
            if (touch != touches_.end()) {
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                // The touch stays listed until the next BeginFrame, so its end can be seen for one
                // frame. When finger 0 presses and releases within one frame, its touch shows only
                // ENDED, while the button's down and up flags are both set.
                touch->phase = TouchPhase::ENDED;
            }
            if (e.finger == 0) {
                buttons_[0] = false;
                buttonsUp_[0] = true;
                mousePosition_ = e.position;
            }
            break;
        case EventKind::KEY_DOWN:
            // A repeated down while the key is held does not count as a new press.
            if (!keys_[Index(e.key)])
                keysDown_[Index(e.key)] = true;
            keys_[Index(e.key)] = true;
            break;
        case EventKind::KEY_UP:
            if (keys_[Index(e.key)])
                keysUp_[Index(e.key)] = true;
            keys_[Index(e.key)] = false;
            break;
        }
    }
    queue_.clear();
}

// Held buttons, live touches and events still queued are all dropped.
void Input::Reset() {
    *this = Input();
}

bool Input::ParseKey(const std::string& name, Key& out) {
    static const std::pair<const char*, Key> names[] = {
        {"Escape", Key::ESCAPE}, {"Space", Key::SPACE},        {"Return", Key::RETURN},
        {"Left", Key::LEFT},     {"Right", Key::RIGHT},        {"Up", Key::UP},
        {"Down", Key::DOWN},     {"Backspace", Key::BACKSPACE}};
    for (const auto& [n, k] : names)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

} // namespace sb
