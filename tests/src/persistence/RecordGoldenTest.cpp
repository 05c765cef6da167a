/*
 * Pins the saved record's JSON text and the messages given for damaged input. One test compares a
 * fully filled record with a golden file, then reads that file back and writes it again, so writer
 * and reader are each held to the same fixed text. The other feeds in faulty texts one at a time
 * and checks the reported path and reason.
 */
#include "engine/platform/AtomicFile.h"
#include "src/persistence/PersistentDataUtils.h"
#include "src/persistence/RecordJson.h"
#include "src/persistence/SavedData.h"
#include "tests/src/persistence/Golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

namespace sb {
namespace {

// A record that has been played a long while: every kind of member holds something, extremes
// included (a 64-bit tick count past a double's precision, a category this build does not name,
// texts that need escaping).
SavedData Seasoned() {
    SavedData d;
    d.inventory.SetCount(SavedDataTUType::CURRENCY, 12345);
    d.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, std::numeric_limits<std::int64_t>::max());
    d.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 42);
    d.inventory.SetCount(SavedDataTUType{SavedDataTUCategory::SKIN, "canon_ruby"}, 1);
    d.inventory.SetCount(SavedDataTUType{static_cast<SavedDataTUCategory>(77), "from a newer build"}, -3);
    d.achievements.states = {{"first_win", 1}, {"combo_\"10\"", 7}};
    d.cannonSkin = "canon_ruby";
    d.ambianceSkin = "ambiance_neon";
    d.purchasedSkins = {"canon_ruby", "ambiance_neon", "caf\xc3\xa9\n"};
    // A double near this size can only step by 128, so a trip through one would turn this into
    // 638400000000000000 and lose the final 1. The challenge event's tick count below would round
    // to that same number.
    d.consecutiveDays = {638400000000000001, 5};
    d.lastLevelSeed = 987654321;
    d.challengeEvent = {"sniper_01", 638399999999999999, true, false};
    d.vibrationEnabled = false;
    d.audioEnabled = true;
    d.fireModeTutoSeen = true;
    d.machineGunTutoSeen = true;
    d.eventButtonTutoSeen = false;
    return d;
}

TEST(RecordGolden, ASeasonedRecordIsWrittenByteForByteAndReadsBackTheSame) {
    SavedData d = Seasoned();
    const std::string text = RecordJson::ToText(d);
    // Golden drops trailing line ends, so the file may end with a newline. If it cannot be read,
    // the reason takes the place of the text and shows in the failed comparison.
    EXPECT_EQ(text, Golden("seasoned.json"));
    SavedData back;
    std::string error;
    ASSERT_TRUE(RecordJson::FromText(Golden("seasoned.json"), back, error)) << error;
    EXPECT_EQ(back, Seasoned());
    EXPECT_EQ(RecordJson::ToText(back), text);
}

// What a damaged record says: the JSON path of the member at fault and what was wrong with it.
TEST(RecordGolden, ErrorsNameTheJsonPathOfTheMemberAtFault) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Array positions in a path count from zero, so the 7 in ["a",7] is /purchasedSkins/1. The
    // range cases would otherwise change silently: 4294967296 cut to 32 bits is 0, and
    // 18446744073709551615 taken as signed 64-bit is -1.
    const Case cases[] = {
        {R"({"canonSkin":3})", "/canonSkin: expected a string, got an integer"},
        {R"({"lastLevelSeed":4294967296})", "/lastLevelSeed: integer out of range"},
        {R"({"lastLevelSeed":1.5})", "/lastLevelSeed: expected an integer, got a number"},
        {R"({"vibrationEnabled":"yes"})", "/vibrationEnabled: expected a boolean, got a string"},
        {R"({"purchasedSkins":"cannon"})", "/purchasedSkins: expected an array, got a string"},
        {R"({"purchasedSkins":["a",7]})", "/purchasedSkins/1: expected a string, got an integer"},
        {R"({"achievements":{"states":[{"id":"x","progress":true}]}})",
         "/achievements/states/0/progress: expected an integer, got a boolean"},
        {R"({"consecutiveDays":{"lastDayStartTime":18446744073709551615}})",
         "/consecutiveDays/lastDayStartTime: integer out of range"},
        {R"({"challengeEvent":[]})", "/challengeEvent: expected an object, got an array"},
        {R"({"inventory":{"keys":[{"type":1,"id":"a"}],"values":[]}})", ""},
        {R"({"inventory":{"keys":[{"type":99999999999,"id":"a"}],"values":[1]}})",
         "/inventory/keys/0/type: integer out of range"},
        {R"([])", "/: expected an object, got an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SavedData d;
        std::string error;
        EXPECT_FALSE(RecordJson::FromText(c.json, d, error));
        // An empty expectation marks the case of one key with no matching value: it must fail with
        // some message, but the wording is left open.
        if (*c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace sb
