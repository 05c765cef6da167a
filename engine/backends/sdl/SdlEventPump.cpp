/*
 * Drains SDL's queue in one pass. Focus and pause changes are raised as they are met, while quit
 * and resize are only noted in the result, so neither ends the pass early.
 */
#include "engine/backends/sdl/SdlEventPump.h"

#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceBridge.h"

#include <SDL.h>

namespace sb {

PumpResult SdlEventPump::Poll(SdlInput& sdlInput, Input& input) {
    PumpResult result;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            result.quit = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            result.resized = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            ApplicationEvents::OnFocus().Invoke(true);
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ApplicationEvents::OnFocus().Invoke(false);
        else if (e.type == SDL_APP_WILLENTERBACKGROUND)
            ApplicationEvents::OnPause().Invoke(true);
        else if (e.type == SDL_APP_DIDENTERFOREGROUND)
            ApplicationEvents::OnPause().Invoke(false);
        // Events matched above go on to SdlInput as well: it needs the focus loss to release what
        // is held, which happens after the OnFocus listeners have run.
        sdlInput.Handle(e, input);
    }
    return result;
}

} // namespace sb
