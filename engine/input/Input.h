#pragma once

#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sb {

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};      // screen pixels, origin bottom-left
    Vec2 deltaPosition{0, 0}; // since the previous frame
    TouchPhase phase = TouchPhase::BEGAN;
};

enum class Key { ESCAPE, SPACE, RETURN, LEFT, RIGHT, UP, DOWN, BACKSPACE, COUNT };

// The pointer, touches and keys as the game reads them during a frame. Backends (the SDL device
// backend, the script runner, tests) feed events; BeginFrame turns them into this frame's state.
// The mouse's left button is the first finger.
class Input {
public:
    static Input& Get();

    // --- read by the game
    bool GetMouseButton(int button) const;     // held
    bool GetMouseButtonDown(int button) const; // pressed this frame
    bool GetMouseButtonUp(int button) const;   // released this frame
    Vec2 MousePosition() const { return mousePosition_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool GetKey(Key key) const { return keys_[Index(key)]; }
    bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keysUp_[Index(key)]; }
    // Text typed this frame (UTF-8), for the focused text field.
    const std::string& TypedText() const { return typed_; }

    // --- fed by backends, applied at the next BeginFrame
    void PointerDown(Vec2 position, int fingerId = 0);
    void PointerMove(Vec2 position, int fingerId = 0);
    void PointerUp(Vec2 position, int fingerId = 0);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void TypeText(const std::string& utf8);

    // Start of every frame, before any component runs.
    void BeginFrame();
    // Forget everything (between tests).
    void Reset();

    static bool ParseKey(const std::string& name, Key& out);

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    enum class EventKind { DOWN, MOVE, UP, KEY_DOWN, KEY_UP };
    struct Event {
        EventKind kind;
        Vec2 position;
        int finger;
        Key key;
    };
    std::vector<Event> queue_;
    std::string pendingText_, typed_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_{0, 0};
    std::array<bool, 3> buttons_{}, buttonsDown_{}, buttonsUp_{};
    std::array<bool, static_cast<std::size_t>(Key::COUNT)> keys_{}, keysDown_{}, keysUp_{};
};

} // namespace sb
