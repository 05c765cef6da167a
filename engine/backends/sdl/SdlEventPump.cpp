/*
 * Empties SDL's event queue on each Poll and sorts what it finds. Quit and size changes become
 * flags for the caller, focus, minimising and background changes go to ApplicationEvents, and
 * every event is also offered to SdlInput.
 */
#include "engine/backends/sdl/SdlEventPump.h"

#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceBridge.h"

#include <SDL.h>

#include <cstdint>

namespace sb {

namespace {
// Focus and minimising are the desktop's ways of sending the game away.
void WindowEvent(std::uint8_t event) {
    using ApplicationEvents::AwayReason;
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        ApplicationEvents::OnFocus().Invoke(true);
        ApplicationEvents::SetAway(AwayReason::FOCUS_LOST, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ApplicationEvents::OnFocus().Invoke(false);
        ApplicationEvents::SetAway(AwayReason::FOCUS_LOST, true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        ApplicationEvents::SetAway(AwayReason::MINIMISED, true);
        break;
    // A minimised window can come back either way. Only the MINIMISED reason is cleared here;
    // FOCUS_LOST waits for its own event.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        ApplicationEvents::SetAway(AwayReason::MINIMISED, false);
        break;
    default:
        break;
    }
}
} // namespace

PumpResult SdlEventPump::Poll(SdlInput& sdlInput, Input& input) {
    PumpResult result;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The flags stay set once raised, so several size changes in one pass reach the caller as
        // a single resize.
        if (e.type == SDL_QUIT)
            result.quit = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            result.resized = true;
        else if (e.type == SDL_WINDOWEVENT)
            WindowEvent(e.window.event);
        else if (e.type == SDL_APP_WILLENTERBACKGROUND)
            ApplicationEvents::SetAway(ApplicationEvents::AwayReason::SYSTEM, true);
        else if (e.type == SDL_APP_DIDENTERFOREGROUND)
            ApplicationEvents::SetAway(ApplicationEvents::AwayReason::SYSTEM, false);
        // Outside the chain above, so input also sees window events such as the loss of focus.
        sdlInput.Handle(e, input);
    }
    return result;
}

} // namespace sb
