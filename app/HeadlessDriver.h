#pragma once

#include "app/Game.h"
#include "app/ScriptRunner.h"

#include <iosfwd>

namespace sb {

// Runs frames back to back at a fixed delta, never sleeping, until the frame or time budget is
// spent, the script quits, or the game asks to stop. Returns the process exit code.
int RunHeadless(Game& game, ScriptRunner* script, std::ostream& out);

} // namespace sb
