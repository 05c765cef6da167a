#pragma once

// Web platform services: what the page's browser offers the game.
// Implements:
//  - opening web addresses in a new tab (http and https only, without access back to the game)
//  - the browser's vibration call where it has one, nothing where it does not
//  - the player's language from the browser's list of languages

#include "engine/platform/SystemLanguage.h"

#include <cstdint>
#include <string>

namespace sb {

// Opens an http or https address in a new tab; anything else is refused.
bool OpenUrlInBrowser(const std::string& url);
// Vibrates for `milliseconds` where the browser can (navigator.vibrate); false where it cannot.
bool VibrateInBrowser(std::int64_t milliseconds);
// The first of the browser's languages (navigator.languages) the game knows, else UNKNOWN.
SystemLanguage BrowserLanguage();

} // namespace sb
