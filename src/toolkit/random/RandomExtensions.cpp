/*
 * Turns the outputs of a SeededRandom into ranged numbers, booleans and list indices, and converts
 * the whole engine to bytes and back. Save writes a fixed header followed by the engine's standard
 * text form, and Restore accepts only that layout.
 */
#include "src/toolkit/random/RandomExtensions.h"

#include "engine/base/Log.h"

#include <sstream>
#include <string_view>

namespace sb {

namespace {
constexpr std::string_view StateMagic = "sb-mt19937 1\n";
}

std::int32_t RandomExtensions::MinMax(SeededRandom& random, std::int32_t n1, std::int32_t n2) {
    if (n1 == n2)
        return n1;
    // With n1 = 5 and n2 = 2, lo is 2 and hi is 5; a draw of 10 gives 2 + 10 % 4 = 4.
    const std::int64_t lo = n1 < n2 ? n1 : n2;
    const std::int64_t hi = n1 < n2 ? n2 : n1;
    const std::int64_t r = random.Next();
    // 64-bit so the widest ranges neither overflow nor divide by zero.
    return static_cast<std::int32_t>(lo + r % (hi - lo + 1));
}

float RandomExtensions::MinMax(SeededRandom& random, float min, float max) {
    const double f = random.NextDouble();
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * f);
}

bool RandomExtensions::Bool(SeededRandom& random) {
    // NextDouble takes two engine outputs, so each call moves the sequence on by two.
    return random.NextDouble() >= 0.5;
}

std::int32_t RandomExtensions::ListIndex(SeededRandom& random, std::int32_t listCount) {
    if (listCount <= 0) {
        Log::Error("ListIndex needs a non-empty list");
        return -1;
    }
    return MinMax(random, 0, listCount - 1);
}

RandomState RandomExtensions::Save(const SeededRandom& random) {
    std::ostringstream out;
    out << StateMagic << random.Engine();
    const std::string text = out.str();
    return RandomState{std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::optional<SeededRandom> RandomExtensions::Restore(const RandomState& state, std::string* error) {
    const std::string text(state.State.begin(), state.State.end());
    auto fail = [&](const char* why) -> std::optional<SeededRandom> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Text shorter than the header also fails here, so the substr below cannot start past the end.
    if (text.compare(0, StateMagic.size(), StateMagic) != 0)
        return fail("not a saved generator");
    std::istringstream in(text.substr(StateMagic.size()));
    SeededRandom random(0);
    in >> random.Engine();
    // Tested before whitespace is skipped, since skipping at the end of the input may itself set
    // the fail bit.
    if (in.fail())
        return fail("the saved generator is truncated or corrupt");
    in >> std::ws;
    if (!in.eof())
        return fail("unexpected bytes after the saved generator");
    return random;
}

} // namespace sb
