#pragma once

#include <string>

namespace sb {

// Hands an address to the desktop's opener (xdg-open) as a single argument, with no shell between,
// so nothing in the address is ever interpreted as a command. The caller checks the scheme.
bool OpenUrlOnDesktop(const std::string& url);

} // namespace sb
