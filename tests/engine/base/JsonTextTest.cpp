/*
 * Feeds JsonText::Parse texts it must refuse and texts it must accept, and checks the reported
 * path and wording as well as the result. Nested builds the deep inputs on both sides of
 * JsonText::MaxDepth.
 */
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace sb {
namespace {

// Wraps a single 1 in depth pairs of open and close: Nested(2, "[", "]") gives [[1]].
std::string Nested(std::size_t depth, const std::string& open, const std::string& close,
                   const std::string& after = "") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text + after;
}

TEST(JsonTextTest, RefusesWhatThePlainParserLetsThroughOrCannotSurvive) {
    struct Case {
        std::string text;
        std::string path;
        std::string what;
    };
    // The NUL case passes its length because a plain literal would end at the NUL: 14 characters,
    // the NUL, then 11 more make 26.
    const Case cases[] = {
        {R"({"a": 1, "b": {"c": 2, "c": 3}})", "/b/c", "duplicate key 'c'"},
        {R"([{"x": 1}, {"y": [0, 1e999]}])", "/1/y/1", "number overflow parsing '1e999'"},
        {R"({"at": -1e400})", "/at", "number overflow parsing '-1e400'"},
        {std::string("{\"do\": \"quit\"}\0{\"do\": \"x\"}", 26), "/", "a NUL byte at offset 14"},
        // About 100 KB of record: a value nested 50,000 deep, then another member.
        {"{\"v\": " + Nested(50000, "[", "]") + ", \"w\": 2}",
         "/v" +
             [] {
                 // The outer object is level 1 and /v is level 2, so 255 steps of /0 lead to level
                 // 257, the first one past the bound of 256.
                 std::string p;
                 for (std::size_t i = 0; i + 1 < JsonText::MaxDepth; ++i)
                     p += "/0";
                 return p;
             }(),
         "nested deeper than 256 levels"},
        {Nested(JsonText::MaxDepth + 1, "{\"k\": ", "}"), std::string(), "nested deeper than 256 levels"},
        {R"({"a": [1, 2,]})", "/a/2", ""},
    };
    for (const Case& c : cases) {
        // Starts as a string so that a failed parse that wrote even part of a result would show.
        nlohmann::ordered_json out = "untouched";
        JsonTextError error;
        EXPECT_FALSE(JsonText::Parse(c.text, out, error)) << c.text.substr(0, 60);
        EXPECT_EQ(out, "untouched");
        // An empty path in a case means the path is not compared.
        if (!c.path.empty()) {
            EXPECT_EQ(error.path, c.path) << c.text.substr(0, 60);
        }
        if (!c.what.empty()) {
            EXPECT_EQ(error.what, c.what) << c.text.substr(0, 60);
        } else {
            EXPECT_EQ(error.what.rfind("not valid JSON: ", 0), 0u) << error.what;
        }
    }
}

TEST(JsonTextTest, AcceptsOrdinaryJsonUpToTheDepthBound) {
    nlohmann::ordered_json out;
    JsonTextError error;
    ASSERT_TRUE(
        JsonText::Parse(R"({"b": 1, "a": [{"a": 2}, {"a": 3}], "big": 9007199254740993})", out, error))
        << error.what;
    EXPECT_EQ(out.begin().key(), "b") << "member order kept";
    // This is 2^53 + 1, which a double cannot hold; a detour through one would give
    // 9007199254740992.
    EXPECT_EQ(out["big"].get<std::int64_t>(), 9007199254740993);
    EXPECT_TRUE(JsonText::Parse(Nested(JsonText::MaxDepth, "[", "]"), out, error)) << error.what;
}

} // namespace
} // namespace sb
