#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace sb {

// Why a text is not acceptable JSON, and where: `path` is the JSON pointer of the value being read
// ("/" for the whole text).
struct JsonTextError {
    std::string path;
    std::string what;
};

// Text from outside the program (saved records, preferences, content, scripts) is read through this
// one parser, which refuses what the plain parser lets through or cannot survive: nesting deeper than
// MaxDepth (readers recurse), a key repeated in one object (which one would win is a guess), a NUL
// byte (the plain parser stops there silently) and numbers beyond a double's range. False, and `out`
// untouched, on any of these or on a syntax error.
class JsonText {
public:
    static constexpr std::size_t MaxDepth = 256;

    static bool Parse(std::string_view text, nlohmann::ordered_json& out, JsonTextError& error);
};

} // namespace sb
