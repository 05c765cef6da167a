/*
 * Turns SDL's mouse, touch and key events into Input's pointer and key calls, remembering what is
 * held so that a release is passed on just for something that was pressed. Positions are scaled by
 * the sizes given to SetWindow, so these must be current before Handle sees a pointer event. Mouse
 * and touch share finger 0: whichever takes it first keeps the other off it until it lets go.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace sb {

namespace {
bool MapKey(SDL_Keycode code, Key& out) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        out = Key::ESCAPE;
        return true;
    case SDLK_SPACE:
        out = Key::SPACE;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = Key::RETURN;
        return true;
    case SDLK_LEFT:
        out = Key::LEFT;
        return true;
    case SDLK_RIGHT:
        out = Key::RIGHT;
        return true;
    case SDLK_UP:
        out = Key::UP;
        return true;
    case SDLK_DOWN:
        out = Key::DOWN;
        return true;
    case SDLK_BACKSPACE:
        out = Key::BACKSPACE;
        return true;
    default:
        return false;
    }
}
} // namespace

void SdlInput::SetWindow(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // The window sizes are divisors in FromWindow, so a size of 0 is raised to 1.
    windowW_ = std::max(windowWidth, 1);
    windowH_ = std::max(windowHeight, 1);
    pixelW_ = std::max(pixelWidth, 1);
    pixelH_ = std::max(pixelHeight, 1);
}

// Scales window units to pixels and flips y, as SDL counts it from the top. With an 800x600 window
// drawn at 1600x1200, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vec2 SdlInput::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

// SDL gives touches as fractions of the window, so only the pixel size matters: at 1600x1200,
// (0.25, 0.25) becomes (400, 900).
Vec2 SdlInput::FromTouch(float x, float y) const {
    return {x * static_cast<float>(pixelW_), (1.0f - y) * static_cast<float>(pixelH_)};
}

int SdlInput::FingerFor(std::int64_t sdlFinger) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end())
        return it->second;
    // The lowest free number is taken, starting at 1 while the mouse holds 0. With touches on 0
    // and 2 and no mouse button down, the next touch gets 1.
    int id = mouseDown_ ? 1 : 0;
    auto taken = [&](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(id))
        ++id;
    fingers_[sdlFinger] = id;
    return id;
}

bool SdlInput::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL can repeat a touch as a mouse event under this id; the finger events already deliver
        // it, so it would otherwise press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return false;
        mousePos_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // A touch already holds finger 0: the mouse does not press it a second time.
        const bool fingerZeroTaken =
            std::any_of(fingers_.begin(), fingers_.end(), [](const auto& f) { return f.second == 0; });
        if (fingerZeroTaken)
            return false;
        // Only a change of state is passed on: a release whose press was refused, or that
        // ReleaseAll has already ended, sends nothing.
        if (down && !mouseDown_) {
            mouseDown_ = true;
            input.PointerDown(mousePos_, 0);
        } else if (!down && mouseDown_) {
            mouseDown_ = false;
            input.PointerUp(mousePos_, 0);
        }
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        mousePos_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        const bool fingerZeroTaken =
            std::any_of(fingers_.begin(), fingers_.end(), [](const auto& f) { return f.second == 0; });
        if (!fingerZeroTaken)
            input.PointerMove(mousePos_, 0);
        return true;
    }
    case SDL_FINGERDOWN: {
        const int id = FingerFor(static_cast<std::int64_t>(e.tfinger.fingerId));
        const Vec2 p = FromTouch(e.tfinger.x, e.tfinger.y);
        // Kept for ReleaseAll, which has no event to read a position from.
        fingerPos_[id] = p;
        input.PointerDown(p, id);
        return true;
    }
    case SDL_FINGERMOTION: {
        auto it = fingers_.find(static_cast<std::int64_t>(e.tfinger.fingerId));
        // A finger let go by ReleaseAll may still be on the glass; its later motion and lift are
        // dropped here and below.
        if (it == fingers_.end())
            return false;
        const Vec2 p = FromTouch(e.tfinger.x, e.tfinger.y);
        fingerPos_[it->second] = p;
        input.PointerMove(p, it->second);
        return true;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(static_cast<std::int64_t>(e.tfinger.fingerId));
        if (it == fingers_.end())
            return false;
        const Vec2 p = FromTouch(e.tfinger.x, e.tfinger.y);
        input.PointerUp(p, it->second);
        // The position goes first, because erasing from `fingers_` invalidates `it` and the number
        // read through it.
        fingerPos_.erase(it->second);
        fingers_.erase(it);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        if (!MapKey(e.key.keysym.sym, key))
            return false;
        // Codes that map to the same Key share this slot: keypad Enter pressed while Return is
        // held is not a new press.
        bool& held = keys_[static_cast<std::size_t>(key)];
        if (e.type == SDL_KEYDOWN) {
            if (!held) // key repeats are not new presses
                input.KeyDown(key);
            held = true;
        } else {
            if (held)
                input.KeyUp(key);
            held = false;
        }
        return true;
    }
    case SDL_TEXTINPUT:
        input.TypeText(e.text.text);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseAll(input);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SdlInput::ReleaseAll(Input& input) {
    if (mouseDown_) {
        mouseDown_ = false;
        input.PointerUp(mousePos_, 0);
    }
    // The maps are cleared only after the loop, which walks one and reads the other.
    for (const auto& [sdl, id] : fingers_)
        input.PointerUp(fingerPos_[id], id);
    fingers_.clear();
    fingerPos_.clear();
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k]) {
            keys_[k] = false;
            input.KeyUp(static_cast<Key>(k));
        }
}

} // namespace sb
