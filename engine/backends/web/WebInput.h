#pragma once

// Web input backend.
// Implements:
//  - Input's pointer: the mouse's left button as finger 0, touches as fingers (the primary first),
//    several at once
//  - Input's keys: the keyboard, with Escape (and the page's back gesture, through Back()) as the back
//    button
//  - releasing everything held when the page loses the focus or goes hidden

#include "engine/input/Input.h"

#include <map>
#include <string>

namespace sb {

// Feeds Input from the canvas's touch and mouse events and the window's keys. Event positions are
// CSS pixels from the canvas's top left; the game's are drawing-buffer pixels from the bottom left.
class WebInput {
public:
    explicit WebInput(std::string canvas = "#canvas");
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The canvas's CSS size and its drawing buffer's size.
    void SetSize(int cssWidth, int cssHeight, int pixelWidth, int pixelHeight);
    // The browser's back gesture: a press and release of the back button.
    void Back();
    void ReleaseAll();

    // The handlers, public for the C callbacks; each returns whether the page's default is consumed.
    bool Touch(int type, int id, double x, double y);
    bool Mouse(int type, int button, double x, double y);
    bool KeyEvent(bool down, const char* code, bool repeat);

private:
    Vec2 ToScreen(double x, double y) const;
    int FingerFor(int touchId);

    std::string canvas_;
    double scaleX_ = 1, scaleY_ = 1;
    int pixelHeight_ = 1;
    bool mouseDown_ = false;
    std::map<int, int> fingers_; // the browser's touch identifier -> Input finger
    std::array<bool, static_cast<std::size_t>(Key::COUNT)> keys_{};
};

// The key a KeyboardEvent.code names, if the game has one for it.
bool WebKeyFromCode(const std::string& code, Key& out);

} // namespace sb
