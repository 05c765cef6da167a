/*
 * Exercises the JSON reader and writer on small record types made for the purpose, and the
 * conversions between ticks, calendar dates and Unix seconds. A record lists its members once in
 * Reflect, and that one list serves both writing and reading. Reading changes the members the text
 * supplies, leaves the others as they were, and reports a failure with the path of the offending
 * value.
 */
#include "src/persistence/RecordJson.h"
#include "src/persistence/DateTicks.h"
#include "src/persistence/SerializableDictionary.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// The gap between 0 and 5 tells the stored number apart from the enumerator's position, which
// would be 1 for ANGRY.
enum class Mood : std::int32_t { CALM = 0, ANGRY = 5 };

struct Inner {
    // The defaults are not zero, so a member left out of the JSON can be told from one that was
    // cleared.
    std::int32_t small = 1;
    float ratio = 0.5f;
    void Reflect(Reflector& r) {
        r.Field("small", small);
        r.Field("ratio", ratio);
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};

struct Sample {
    std::string name = "x";
    Mood mood = Mood::CALM;
    std::vector<Inner> inners;
    std::vector<std::int64_t> big;
    SerializableDictionary<std::string, std::int32_t> dict;
    double precise = 0;
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("mood", mood);
        r.Field("inners", inners);
        r.Field("big", big);
        r.Field("dict", dict);
        r.Field("precise", precise);
    }
    friend bool operator==(const Sample&, const Sample&) = default;
};

} // namespace

// A specialization has to sit in the namespace of its template, so the unnamed namespace is closed
// around it. It must also come before the first use of Mood by the reader or writer.
template <>
const EnumInfo& EnumInfoOf<Mood>() {
    static const EnumInfo info{"Mood", {{"CALM", 0}, {"ANGRY", 5}}};
    return info;
}

namespace {

TEST(RecordJsonTest, WritesCompactlyInReflectionOrderWithEnumerationsAsIntegers) {
    Sample s;
    // Covers three treatments of text: é is written as plain UTF-8, while the newline and the
    // quote are escaped.
    s.name = "é\n\"";
    s.mood = Mood::ANGRY;
    s.inners = {{7, 0.25f}};
    s.big = {std::numeric_limits<std::int64_t>::max()};
    // "b" is set before "a" so that sorted output would be noticed; insertion order has to
    // survive.
    s.dict.Set("b", 2);
    s.dict.Set("a", 1);
    s.precise = 0.1;
    EXPECT_EQ(RecordJson::ToText(s),
              "{\"name\":\"é\\n\\\"\",\"mood\":5,\"inners\":[{\"small\":7,\"ratio\":0.25}],"
              "\"big\":[9223372036854775807],\"dict\":{\"keys\":[\"b\",\"a\"],\"values\":[2,1]},"
              "\"precise\":0.1}");
    Sample back;
    std::string error;
    ASSERT_TRUE(RecordJson::FromText(RecordJson::ToText(s), back, error)) << error;
    EXPECT_EQ(back, s);
}

TEST(RecordJsonTest, NullsAndMissingMembersKeepTheirValues) {
    Sample s;
    s.name = "kept";
    std::string error;
    ASSERT_TRUE(RecordJson::FromText(R"({"name":null,"inners":[null,{"small":3}],"dict":null})", s, error))
        << error;
    EXPECT_EQ(s.name, "kept");
    // A null array element still takes its place, as a default Inner {1, 0.5}. The second element
    // sets small to 3 and keeps the default ratio.
    EXPECT_EQ(s.inners, (std::vector<Inner>{{1, 0.5f}, {3, 0.5f}}));
}

TEST(RecordJsonTest, WrongValuesFailWithTheirPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The range cases would otherwise turn into plausible values: 4294967296 is 2^32 and would
    // truncate to 0, which is CALM, and 2^64 - 1 would wrap to -1. 1e39 fits a double but not a
    // float. A null is refused inside dictionary lists, although it is accepted as an element of a
    // plain vector.
    const Case cases[] = {
        {R"({"mood":"ANGRY"})", "/mood: expected an integer, got a string"},
        {R"({"mood":4294967296})", "/mood: integer out of range"},
        {R"({"inners":[{"small":true}]})", "/inners/0/small: expected an integer, got a boolean"},
        {R"({"inners":{}})", "/inners: expected an array, got an object"},
        {R"({"big":[18446744073709551615]})", "/big/0: integer out of range"},
        {R"({"dict":{"keys":["a"],"values":[]}})", "/dict: there are 1 keys and 0 values after "
                                                   "deserialization. Make sure that both key and value types "
                                                   "are serializable."},
        {R"({"precise":"0.1"})", "/precise: expected a number, got a string"},
        {R"(7)", "/: expected an object, got an integer"},
        {R"({"inners":[{"ratio":1e39}]})", "/inners/0/ratio: number out of range"},
        {R"({"dict":{"keys":["a",null],"values":[1,2]}})", "/dict/keys/1: expected a value, got null"},
        {R"({"dict":{"keys":["a"],"values":[null]}})", "/dict/values/0: expected a value, got null"},
    };
    for (const Case& c : cases) {
        Sample s;
        std::string error;
        EXPECT_FALSE(RecordJson::FromText(c.json, s, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(RecordJsonTest, DeeplyNestedInputIsRejectedWithoutCrashing) {
    // 200,000 open brackets would exhaust the stack of a reader that recurses once per level
    // without a limit.
    const std::string deep = "{\"inners\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    Sample s;
    std::string error;
    EXPECT_FALSE(RecordJson::FromText(deep, s, error));
}

TEST(DateTicksTest, TheUnixEpochAndCalendarDates) {
    EXPECT_EQ(DateTicks::FromUnixSeconds(0), 621355968000000000);
    EXPECT_EQ(DateTicks::FromDateTime({1970, 1, 1, 0, 0, 0}), 621355968000000000);
    EXPECT_EQ(DateTicks::FromDateTime({2026, 1, 1, 0, 0, 0}), 621355968000000000 + 1767225600LL * 10000000);
    EXPECT_EQ(DateTicks::ToDateTime(DateTicks::FromDateTime({2025, 3, 9, 23, 59, 58})),
              (DateTime{2025, 3, 9, 23, 59, 58}));
    // Ticks are ten millionths of a second counted from the start of year 1. One tick before the
    // Unix epoch gives -1, not 0, so the division rounds down instead of towards zero.
    EXPECT_EQ(DateTicks::ToUnixSeconds(621355968000000000 - 1), -1);
    EXPECT_EQ(DateTicks::ToUnixSeconds(0), -62135596800);
}

} // namespace
} // namespace sb
