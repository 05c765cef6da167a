#pragma once

#include "app/FrameCapture.h"
#include "app/Game.h"
#include "engine/assets/Json.h"
#include "engine/base/Math.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sb {

// Timed commands for headless runs, one JSON object a line:
//   {"at": 0.5, "do": "pointer_down", "x": 270, "y": 300}   (also pointer_move, pointer_up; "finger";
//   screenshot pixels from the top left)
//   {"at": 1, "do": "key_down", "key": "Escape"}             (also key_up)
//   {"at": 2, "do": "dump", "path": "Root/Child", "component": "Spinner"}   (or "type" alone: the first
//   found; "all": true dumps every active one of the "type" under "path", or anywhere)
//   {"at": 2, "do": "call", "path": "Root", "component": "AppController", "method": "Go"}
//   {"at": 2, "do": "call", "type": "ChallengeEventsController", "method": "NextEventIn", "args": [3600]}
//   (every argument the method takes: numbers, strings, booleans)
//   {"at": 2, "do": "tap", "path": "Canvas/Menu/Play"}   (down at the centre of its rectangle, up a frame
//   later)
//   {"at": 2, "do": "type", "path": "Canvas/Name", "text": "abc"}   (focuses the field; "path" optional)
//   {"at": 2, "do": "screenshot", "file": "menu.png"}     (what the game shows now, as a PNG)
//   {"at": 3, "do": "background"}   (the system sends the game away; "foreground" brings it back)
//   {"at": 3, "do": "quit"}
// "at" is in seconds of unscaled time since the start; commands run in file order before the first
// frame that reaches their time. Dumps print one JSON line each to the output stream.
class ScriptRunner {
public:
    // The analyzer reports a throw only inside nlohmann::json's own noexcept destructor, which
    // reserves a stack to free nested values.
    // NOLINTNEXTLINE(bugprone-exception-escape)
    struct Command {
        double at = 0;
        std::string action;
        Json args;
        int line = 0;
    };

    // Parses the whole script; false with the error (naming the line) when it is malformed.
    bool Parse(std::istream& in, std::string& error);
    bool LoadFile(const std::string& file, std::string& error);

    // The window's device, so screenshots read what the window draws; without one they render offscreen.
    FrameCapture& Capture() { return capture_; }

    // Runs every command due by `now`. Returns false when a command failed (its error is logged).
    bool RunDue(Game& game, double now, std::ostream& out);
    bool Finished() const { return next_ >= commands_.size(); }
    // Whether the script takes screenshots (and so needs a device that draws pixels).
    bool TakesPictures() const;
    const std::vector<Command>& Commands() const { return commands_; }

private:
    bool Run(Game& game, const Command& c, std::ostream& out);
    // The interface commands.
    bool RunTap(Game& game, const Command& c, std::string& error);
    bool RunType(Game& game, const Command& c, std::string& error);
    bool RunScreenshot(Game& game, const Command& c, std::string& error);
    void ReleasePendingTaps();

    struct PendingUp {
        Vec2 position;
        int finger;
    };
    std::vector<PendingUp> pendingUps_;
    FrameCapture capture_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
};

} // namespace sb
