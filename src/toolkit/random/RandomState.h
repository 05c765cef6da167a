#pragma once

#include <cstdint>
#include <vector>

namespace sb {

// A saved generator: opaque bytes that only RandomExtensions::Restore reads.
struct RandomState {
    std::vector<std::uint8_t> State;
};

} // namespace sb
