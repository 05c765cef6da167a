#pragma once

// SDL event pump: the single reader of SDL's event queue.
// Implements:
//  - window close and resize, reported to the caller
//  - focus, minimising and background / foreground, raised on ApplicationEvents
//  - pointer, touch and key events, handed to SdlInput

#include <cstdint>

namespace sb {

class Input;
class SdlInput;

// What a pass over the event queue asks of the caller beyond the input it delivered.
struct PumpResult {
    bool quit = false;    // the window was closed
    bool resized = false; // the drawable changed size: sync the screen and the input's window
};

// The one reader of SDL's event queue, so no event is taken by one part and missed by another.
// Window focus and the application going to and from the background go to ApplicationEvents;
// pointer, touch and key events go to `input` through `sdlInput`.
class SdlEventPump {
public:
    PumpResult Poll(SdlInput& sdlInput, Input& input);
};

} // namespace sb
