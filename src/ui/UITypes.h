#pragma once

namespace sb {

// Registers the menus and widgets, their wired methods, and hands the interface's raycast to the input
// blocking query, so a press on a button never reaches the game. Idempotent.
void RegisterGameUiTypes();

} // namespace sb
