#pragma once

#include "engine/base/Object.h"

#include <memory>

namespace sb {

// Where destroyed objects wait for their memory to go. Code that walks objects and calls out to game
// code (the frame loop, activation, destruction, event raises) holds the graveyard while it runs, so
// whatever a callback destroys stays readable (as destroyed) until no such walk can still reach it.
// Everything buried is freed when the outermost hold ends, or at once when nothing holds.
// One graveyard per thread: a scene and its objects live on one thread.
class Graveyard {
public:
    // Taken on every frame and every event raise: a counter, inline.
    class Hold {
    public:
        Hold() noexcept { ++holds_; }
        ~Hold() {
            if (--holds_ == 0 && buried_)
                FreeAll();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    static void Bury(std::unique_ptr<Object> object);
    static bool Held() { return holds_ > 0; }
    // Objects buried and not yet freed.
    static std::size_t Count();

private:
    static void FreeAll();
    static inline thread_local int holds_ = 0;
    static inline thread_local bool buried_ = false;
};

} // namespace sb
