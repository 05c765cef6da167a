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
    queue_.push_back({EventKind::Down, p, finger, Key::Escape});
}
void Input::PointerMove(Vec2 p, int finger) {
    queue_.push_back({EventKind::Move, p, finger, Key::Escape});
}
void Input::PointerUp(Vec2 p, int finger) {
    queue_.push_back({EventKind::Up, p, finger, Key::Escape});
}
void Input::KeyDown(Key key) {
    queue_.push_back({EventKind::KeyDown, {}, 0, key});
}
void Input::KeyUp(Key key) {
    queue_.push_back({EventKind::KeyUp, {}, 0, key});
}

void Input::BeginFrame() {
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (const Event& e : queue_) {
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == e.finger; });
        switch (e.kind) {
        case EventKind::Down:
            if (touch == touches_.end()) {
                touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
            } else if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
                // Released and pressed again within one frame: a new touch, as the held button says.
                *touch = {e.finger, e.position, {0, 0}, TouchPhase::Began};
            } else {
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
            }
            if (e.finger == 0) {
                buttons_[0] = true;
                buttonsDown_[0] = true;
                mousePosition_ = e.position;
            }
            break;
        case EventKind::Move:
            if (touch != touches_.end()) {
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                if (touch->phase == TouchPhase::Stationary)
                    touch->phase = TouchPhase::Moved;
            }
            if (e.finger == 0)
                mousePosition_ = e.position;
            break;
        case EventKind::Up:
            if (touch != touches_.end()) {
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                touch->phase = TouchPhase::Ended;
            }
            if (e.finger == 0) {
                buttons_[0] = false;
                buttonsUp_[0] = true;
                mousePosition_ = e.position;
            }
            break;
        case EventKind::KeyDown:
            if (!keys_[Index(e.key)])
                keysDown_[Index(e.key)] = true;
            keys_[Index(e.key)] = true;
            break;
        case EventKind::KeyUp:
            if (keys_[Index(e.key)])
                keysUp_[Index(e.key)] = true;
            keys_[Index(e.key)] = false;
            break;
        }
    }
    queue_.clear();
}

void Input::Reset() {
    *this = Input();
}

bool Input::ParseKey(const std::string& name, Key& out) {
    static const std::pair<const char*, Key> names[] = {
        {"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"Left", Key::Left},
        {"Right", Key::Right},   {"Up", Key::Up},       {"Down", Key::Down}};
    for (const auto& [n, k] : names)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

} // namespace sb
