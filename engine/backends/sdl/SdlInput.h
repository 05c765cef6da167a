#pragma once

// SDL input backend.
// Implements:
//  - Input's pointer: the mouse's left button as finger 0, touches as fingers (the primary first)
//  - Input's keys: the keyboard, with Escape and the Android back key as the back button
//  - releasing everything held when the window loses focus

#include "engine/input/Input.h"

#include <cstdint>
#include <map>

union SDL_Event;

namespace sb {

// The device backend of Input: feeds it from SDL's mouse, touch and key events. The mouse's left
// button is finger 0; a touch that lands while no other pointer is held is finger 0 too (the
// primary touch), later ones take 1, 2... Escape and the Android back key are the back button.
// Positions become screen pixels from the bottom-left.
class SdlInput {
public:
    // Window units (as SDL reports the mouse) and the pixels drawn (the screen's size).
    void SetWindow(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // True when the event was input and went to `input`.
    bool Handle(const SDL_Event& event, Input& input);
    // Lets go of every held pointer and key (the window lost focus).
    void ReleaseAll(Input& input);

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;
    int FingerFor(std::int64_t sdlFinger);

    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool mouseDown_ = false;
    Vec2 mousePos_{0, 0};
    std::map<std::int64_t, int> fingers_; // SDL finger -> Input finger
    std::map<int, Vec2> fingerPos_;
    std::array<bool, static_cast<std::size_t>(Key::COUNT)> keys_{};
};

} // namespace sb
