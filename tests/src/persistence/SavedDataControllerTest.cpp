/*
 * Drives SavedDataController against real files in a temporary data folder and checks three
 * things: the record in memory, the bytes on disk and the messages logged. A controller reads its
 * file at the first SavedData() call, hands out one shared record by reference, and writes it with
 * SaveData(); a new record is also written on its own, and Flush() is called before that write is
 * checked. Most cases therefore write or save a file, then open a second controller on it or
 * compare text. The failure cases expect a usable initial record, a logged reason and the player's
 * bytes left intact.
 */
#include "src/persistence/SavedDataController.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Event.h"
#include "src/persistence/PersistenceTypes.h"
#include "src/persistence/PersistentDataUtils.h"
#include "tests/src/persistence/DataFolderFixture.h"
#include "tests/src/persistence/Golden.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sb {
namespace {

constexpr const char* RecordName = "player.json";

class SavedDataControllerTest : public testing::DataFolderFixture {
protected:
    // The path is set before anyone asks for the record, since the load takes place at the first
    // access and uses the path held then.
    std::unique_ptr<SavedDataController> MakeController() const {
        auto controller = std::make_unique<SavedDataController>();
        controller->dataPath = RecordName;
        return controller;
    }
    // Built with the same helper as the kept copies' paths, so the result can be compared with
    // logged messages character for character.
    std::string RecordPath() const { return PathOf(RecordName).string(); }
    std::string LoadingMessage() const { return "Loading " + RecordPath(); }
};

TEST_F(SavedDataControllerTest, AFirstLaunchWritesTheInitialRecordByteForByte) {
    auto controller = MakeController();
    EXPECT_FALSE(controller->IsLoaded());
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));

    // This first access is what loads: no file exists, so the record keeps its initial values and
    // a write of them is started. Flush() comes before the file is read because that write may
    // still be under way.
    const SavedData& data = controller->SavedData();
    EXPECT_EQ(data, SavedData{});
    EXPECT_TRUE(controller->Flush());
    EXPECT_EQ(ReadText(RecordName), Golden("first_launch.json"));
    // A missing file is a normal first launch: the loading message is the only information logged,
    // with no warning or error.
    EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{LoadingMessage()});
    EXPECT_EQ(log.Count(LogLevel::WARNING) + log.Count(LogLevel::ERROR), 0u);
}

TEST_F(SavedDataControllerTest, TheRecordIsLoadedOnceAndSharedUntilReplaced) {
    auto controller = MakeController();
    // The change goes through the returned reference, so it shows in the next call without a save.
    // Had the second call reloaded, the skin would be lost and a second loading message logged.
    controller->SavedData().cannonSkin = "golden_cannon";
    EXPECT_EQ(controller->SavedData().cannonSkin, "golden_cannon");
    EXPECT_EQ(log.Messages(LogLevel::INFO).size(), 1u);

    SavedData other;
    other.lastLevelSeed = 12;
    controller->SetSavedData(other);
    EXPECT_EQ(controller->SavedData().lastLevelSeed, 12);
    // Replacing is not merging: the skin set earlier goes back to empty because the new record did
    // not set it.
    EXPECT_EQ(controller->SavedData().cannonSkin, "");
}

TEST_F(SavedDataControllerTest, EveryFieldSurvivesASaveAndALoad) {
    SavedData saved;
    saved.inventory.AddReward(SavedDataTUType::LEVEL_IDX, 3);
    saved.inventory.AddReward(SavedDataTUType::CURRENCY, 40);
    // A key made of a category and a name, with a non-ASCII letter, so the text encoding is tested
    // along with the pairing of keys and counts.
    saved.inventory.AddReward(SavedDataTUType(SavedDataTUCategory::SKIN, "cannon_é"), 1);
    saved.achievements.states = {{"balls_100", 57}, {"days_7", 2}};
    // Quotes and a backslash have to be escaped in JSON and restored on reading.
    saved.cannonSkin = "cannon \"quoted\" \\ name";
    saved.ambianceSkin = "neon";
    saved.purchasedSkins = {"neon", "sunset"};
    saved.consecutiveDays = {638'000'000'000'000'000, 6};
    saved.lastLevelSeed = -2'000'000'000;
    // The final 1 matters: doubles near this size are 128 apart, so a detour through one would
    // give 638'000'000'000'000'000. The two flags differ so that swapping them would show.
    saved.challengeEvent = {"sniper_2", 638'000'000'000'000'001, true, false};
    // Starts out true, so reading back false proves that the value came from the file.
    saved.vibrationEnabled = false;
    saved.audioEnabled = false;
    saved.fireModeTutoSeen = true;
    saved.machineGunTutoSeen = true;
    saved.eventButtonTutoSeen = true;
    {
        // The inner scope ends this controller before the next one is made, which leaves the file
        // as the only way for the values to get across.
        auto controller = MakeController();
        controller->SetSavedData(saved);
        controller->SaveData();
    }
    auto reloaded = MakeController();
    EXPECT_EQ(reloaded->SavedData(), saved);
}

TEST_F(SavedDataControllerTest, TickCountsBeyondDoublePrecisionStayExact) {
    // 2^53 + 1 is 9007199254740993, the first positive integer a double cannot hold; it would come
    // back as 9007199254740992. The last two values are the ends of the 64-bit range.
    const std::int64_t ticks[] = {638'000'000'000'000'000, (std::int64_t{1} << 53) + 1,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t t : ticks) {
        {
            auto controller = MakeController();
            controller->SavedData().consecutiveDays.lastDayStartTime = t;
            controller->SavedData().challengeEvent.currentEventStartDate = t;
            controller->SaveData();
        }
        // Looks for the digits right after the colon, so a quoted value or one with an exponent
        // fails here even if it would load correctly.
        EXPECT_NE(ReadText(RecordName).find("\"lastDayStartTime\":" + std::to_string(t)), std::string::npos);
        auto reloaded = MakeController();
        EXPECT_EQ(reloaded->SavedData().consecutiveDays.lastDayStartTime, t);
        EXPECT_EQ(reloaded->SavedData().challengeEvent.currentEventStartDate, t);
    }
}

TEST_F(SavedDataControllerTest, InventoryPairsAreWrittenInTheOrderKeysWereFirstAdded) {
    auto controller = MakeController();
    auto& inventory = controller->SavedData().inventory;
    // The level index is written as type 11 and the currency as type 0. Adding 11 first makes the
    // expected order differ from a sorted one.
    inventory.AddReward(SavedDataTUType::LEVEL_IDX, 3);
    inventory.AddReward(SavedDataTUType::CURRENCY, 40);
    controller->SaveData();
    EXPECT_NE(
        ReadText(RecordName)
            .find(
                R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[3,40]},"achievements")"),
        std::string::npos)
        << ReadText(RecordName);

    // Setting the count of a known key changes it in place: 3 becomes 4 in the first position,
    // while the new key, type 10, goes to the end. Keys and values are parallel lists, so both
    // must keep the same order.
    inventory.SetCount(SavedDataTUType::LEVEL_IDX, 4);
    inventory.AddReward(SavedDataTUType::BEST_SCORE_DEFAULT, 900);
    controller->SaveData();
    EXPECT_NE(
        ReadText(RecordName)
            .find(
                R"("keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":10,"id":""}],"values":[4,40,900])"),
        std::string::npos)
        << ReadText(RecordName);
}

TEST_F(SavedDataControllerTest, MembersAreReadByNameWhateverTheirOrderAndUnknownOnesAreIgnored) {
    // Starts with a UTF-8 byte order mark, which the loader has to skip. The values come before
    // their keys, so pairs can only be formed once both lists are read.
    WriteText(RecordName, "\xEF\xBB\xBF"
                          R"({"future":{"x":[1,2]},"audioEnabled":false,"lastLevelSeed":77,)"
                          R"("inventory":{"values":[5],"keys":[{"id":"","type":0,"extra":1}]}})");
    auto controller = MakeController();
    const SavedData& data = controller->SavedData();
    EXPECT_FALSE(data.audioEnabled);
    EXPECT_EQ(data.lastLevelSeed, 77);
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::CURRENCY), 5);
    // Members the file does not hold keep their initial values.
    EXPECT_TRUE(data.vibrationEnabled);
    EXPECT_EQ(data.challengeEvent, ChallengeEventSavedData{});
    // Unknown members are not a fault; an error here would mean the record was treated as
    // unreadable and reset.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

TEST_F(SavedDataControllerTest, CategoriesThisBuildDoesNotNameAreCarriedThrough) {
    WriteText(RecordName, R"({"inventory":{"keys":[{"type":77,"id":"later"}],"values":[9]}})");
    auto controller = MakeController();
    // Makes the key by casting the raw number, as no enumerator stands for 77. If loading dropped
    // such a key, the next save would erase the player's count of 9.
    const SavedDataTUType later(static_cast<SavedDataTUCategory>(77), "later");
    EXPECT_EQ(controller->SavedData().inventory.GetCount(later), 9);
    controller->SaveData();
    EXPECT_NE(ReadText(RecordName).find(R"("keys":[{"type":77,"id":"later"}],"values":[9])"),
              std::string::npos);
}

// One unreadable record. The text is a std::string because a case holds a NUL byte, which would
// cut a C string short.
struct BrokenFile {
    const char* what;
    std::string text;
    std::string error; // part of the logged reason
};

TEST_F(SavedDataControllerTest, AnUnreadableRecordIsKeptAsideThenResetAndRewritten) {
    // One bad member discards the whole record: the first case also holds a valid seed of 5, yet
    // the initial record is expected. The range cases sit one past the limit: 2147483648 is 2^31
    // and 9223372036854775808 is 2^63. In the NUL case the object fills offsets 0 to 18, so the
    // NUL is at 19; the explicit length of 21 keeps it and one byte after it. Cut at the NUL, that
    // text would be valid JSON.
    const BrokenFile cases[] = {
        {"unequal inventory lists",
         R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":10,"id":""}],"values":[3,40]},"lastLevelSeed":5})",
         "/inventory: there are 3 keys and 2 values after deserialization. Make sure that both key and value "
         "types are serializable."},
        {"a repeated key", R"({"inventory":{"keys":[{"type":0,"id":""},{"type":0,"id":""}],"values":[1,2]}})",
         "/inventory: key 1 repeats an earlier key after deserialization"},
        {"not JSON", R"({"inventory":)", "parse error"},
        {"an empty file", "", "parse error"},
        {"not an object", "[1,2,3]", "expected an object, got an array"},
        {"a wrong member type", R"({"audioEnabled":"no"})",
         "/audioEnabled: expected a boolean, got a string"},
        {"a 32-bit value out of range", R"({"lastLevelSeed":2147483648})",
         "/lastLevelSeed: integer out of range"},
        {"a fraction for a count", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1.5]}})",
         "/inventory/values/0: expected an integer, got a number"},
        {"a 64-bit value out of range", R"({"consecutiveDays":{"lastDayStartTime":9223372036854775808}})",
         "/consecutiveDays/lastDayStartTime: integer out of range"},
        {"invalid UTF-8", "{\"canonSkin\":\"\xC3\x28\"}", "parse error"},
        {"a null inventory key", R"({"inventory":{"keys":[null],"values":[7]}})",
         "/inventory/keys/0: expected a value, got null"},
        {"a repeated member", R"({"lastLevelSeed":1,"lastLevelSeed":2})", "/lastLevelSeed: duplicate key"},
        {"a number past a double", R"({"lastLevelSeed":1e999})", "/lastLevelSeed: number overflow"},
        {"a NUL byte", std::string("{\"lastLevelSeed\":1}\0{}", 21), "/: a NUL byte at offset 19"},
        // About 100 KB: it used to overflow the stack on every launch, before it could be kept aside.
        {"a value nested 50,000 deep, then a member",
         "{\"purchasedSkins\":" + std::string(50000, '[') + std::string(50000, ']') + ",\"lastLevelSeed\":3}",
         ": nested deeper than 256 levels"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copies kept by the previous case, so that finding exactly one below says
        // something about this case.
        for (const auto& kept : FilesStartingWith(std::string(RecordName) + ".unreadable-"))
            std::filesystem::remove(kept);
        WriteText(RecordName, c.text);
        log.Clear();

        auto controller = MakeController();
        EXPECT_EQ(controller->SavedData(), SavedData{});
        // After a failed load the initial record is written over the bad one, with the same bytes
        // as on a first launch, so the next launch can read it.
        EXPECT_TRUE(controller->Flush());
        EXPECT_EQ(ReadText(RecordName), Golden("first_launch.json"));

        const auto errors = log.Messages(LogLevel::ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Cannot load " + RecordPath() + ": ")) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];

        const auto kept = FilesStartingWith(std::string(RecordName) + ".unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        std::string error;
        // The copy must hold the original bytes, including the NUL and the invalid UTF-8, since
        // the record's own path has already been overwritten.
        EXPECT_EQ(ReadWholeFile(kept[0], error), c.text);
        EXPECT_EQ(log.Messages(LogLevel::WARNING),
                  std::vector<std::string>{"The unreadable record was kept as " + kept[0].string()});
    }
}

TEST_F(SavedDataControllerTest, TheKeptCopyIsStampedWithTheInjectedClock) {
    ManualClock clock;
    // A one-digit month and day show the zero padding: the stamp reads 20260309-235958.
    clock.SetUtc(DateTime{2026, 3, 9, 23, 59, 58});
    Clock::SetCurrent(&clock);
    WriteText(RecordName, "broken");
    MakeController()->SavedData();
    // The current clock is held by pointer, so it is reset before the local clock goes out of
    // scope.
    Clock::SetCurrent(nullptr);
    EXPECT_EQ(
        FilesStartingWith(std::string(RecordName) + ".unreadable-"),
        std::vector<std::filesystem::path>{PathOf(std::string(RecordName) + ".unreadable-20260309-235958")});
}

// The stamp only goes down to seconds and these three failures can fall within the same one, so
// copies named by the stamp alone could replace each other.
TEST_F(SavedDataControllerTest, RepeatedFailuresKeepEveryUnreadableCopy) {
    for (int i = 0; i < 3; ++i) {
        WriteText(RecordName, "broken " + std::to_string(i));
        MakeController()->SavedData();
    }
    EXPECT_EQ(FilesStartingWith(std::string(RecordName) + ".unreadable-").size(), 3u);
}

TEST_F(SavedDataControllerTest, AFolderInPlaceOfTheRecordIsLeftAlone) {
    // The inner folder makes this one non-empty, so a lost or moved folder would show. Unlike a
    // broken file, it gets no kept copy.
    std::filesystem::create_directories(PathOf(RecordName) / "something");
    auto controller = MakeController();
    EXPECT_EQ(controller->SavedData(), SavedData{});
    EXPECT_TRUE(std::filesystem::is_directory(PathOf(RecordName) / "something"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Cannot load " + RecordPath() + ": not a file"));
    EXPECT_TRUE(FilesStartingWith(std::string(RecordName) + ".unreadable-").empty());
}

TEST_F(SavedDataControllerTest, SavingRaisesTheUpdateFirstAndAFailingListenerDoesNotStopIt) {
    auto controller = MakeController();
    // Loads up front, so the log cleared below holds only what the save reports.
    controller->SavedData();
    std::vector<std::string> order;
    // The listener reads the record through the controller in the middle of a save, so SavedData()
    // must work while the event is raised. It sees 8, the value about to be written, and its
    // exception is logged without stopping the write.
    controller->onStoredPlayerDataUpdated.AddListener([&] {
        order.push_back("listener sees " + std::to_string(controller->SavedData().lastLevelSeed));
        throw std::runtime_error("listener broke");
    });
    controller->SavedData().lastLevelSeed = 8;
    log.Clear();
    controller->SaveData();
    EXPECT_EQ(order, std::vector<std::string>{"listener sees 8"});
    EXPECT_EQ(log.Messages(LogLevel::ERROR),
              std::vector<std::string>{"A listener of onStoredPlayerDataUpdated failed: listener broke"});
    EXPECT_NE(ReadText(RecordName).find("\"lastLevelSeed\":8"), std::string::npos);
}

TEST_F(SavedDataControllerTest, AFailedWriteIsLoggedAndTheNextSaveTriesAgain) {
    auto controller = MakeController();
    // The new record's own first write goes to the old path before the path changes: the failure
    // counted below is the save's alone, not a race with that write.
    controller->SavedData();
    ASSERT_TRUE(controller->Flush());
    // The path is read again at each save, so changing it redirects a controller that is already
    // loaded. The folder does not exist and saving does not create it, which makes the write fail.
    controller->dataPath = "missing/player.json";
    controller->SavedData().lastLevelSeed = 3;
    log.Clear();
    controller->SaveData();
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1u);
    EXPECT_TRUE(log.Messages(LogLevel::ERROR)[0].starts_with("Cannot save " +
                                                             PathOf("missing/player.json").string()));
    EXPECT_EQ(controller->SavedData().lastLevelSeed, 3);

    std::filesystem::create_directories(PathOf("missing"));
    // Nothing changed since the failed save, yet this one has to write: a failure must not mark
    // the record as stored.
    controller->SaveData();
    EXPECT_NE(ReadText("missing/player.json").find("\"lastLevelSeed\":3"), std::string::npos);
}

TEST_F(SavedDataControllerTest, ResetGoesBackToTheInitialRecordAndWritesIt) {
    auto controller = MakeController();
    controller->SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 500);
    controller->SavedData().purchasedSkins.push_back("neon");
    controller->SaveData();
    int raised = 0;
    // Added after the first save, so the count covers the reset alone, which raises the event
    // once.
    controller->onStoredPlayerDataUpdated.AddListener([&] { ++raised; });
    controller->ResetData();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(controller->SavedData(), SavedData{});
    EXPECT_EQ(ReadText(RecordName), Golden("first_launch.json"));
}

TEST_F(SavedDataControllerTest, PathsAndRemoval) {
    EXPECT_EQ(PersistentDataUtils::GetFullPersistentPath("a.json"), temp.Path().string() + "/a.json");
    WriteText("a.json", "{}");
    PersistentDataUtils::RemoveData("a.json");
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.json")));
    // Removing a file that is already gone is not an error.
    PersistentDataUtils::RemoveData("a.json");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);

    SavedData out;
    out.lastLevelSeed = 42;
    // Loading a missing file returns false and leaves the output as it was, here with its seed of
    // 42.
    EXPECT_FALSE(PersistentDataUtils::LoadData("a.json", out));
    EXPECT_EQ(out.lastLevelSeed, 42);
    EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{"Loading " + PathOf("a.json").string()});
}

TEST_F(SavedDataControllerTest, AScenesControllerNamesItsFileAndExposesItsMethods) {
    // The types are registered before the template is loaded, so that the type name in its JSON
    // can be turned into a component.
    RegisterPersistenceTypes();
    testing::TempFolder content;
    std::ofstream(content / "persistence.json")
        << R"({"name":"Persistence","components":[{"type":"SavedDataController","dataPath":"career.json"}]})";
    ContentDatabase db(content.Path());
    const auto root = db.LoadTemplate("persistence");
    ASSERT_NE(root, nullptr);
    auto* controller = root->GetComponent<SavedDataController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->dataPath, "career.json");
    // The call goes by method name on a controller whose record was not accessed before; the save
    // still writes a full initial record.
    EXPECT_TRUE(Methods::Call(*controller, "SaveData"));
    EXPECT_EQ(ReadText("career.json"), Golden("first_launch.json"));
    EXPECT_NE(Methods::Find(SavedDataController::StaticType(), "ResetData"), nullptr);
}

} // namespace
} // namespace sb

namespace sb {
namespace {

TEST_F(SavedDataControllerTest, ADataPathThatLeavesTheDataFolderIsRefused) {
    // The data folder sits in a temporary folder of its own; a victim file sits beside it.
    const std::filesystem::path outside =
        temp.Path().parent_path() / (temp.Path().filename().string() + "-victim");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "notes.txt") << "the player's own notes";
    const std::string victim = "../" + outside.filename().string() + "/notes.txt";
    // Climbs out through a parent folder, by an absolute path, and by "sub/../../x", which goes
    // down one level and up two, ending beside the data folder. The single dot is refused as well:
    // it names the folder itself, not a file in it.
    for (const std::string& dataPath : {victim, (outside / "notes.txt").string(), std::string("sub/../../x"),
                                        std::string(""), std::string(".")}) {
        SCOPED_TRACE(dataPath);
        log.Clear();
        auto controller = std::make_unique<SavedDataController>();
        controller->dataPath = dataPath;
        EXPECT_EQ(controller->SavedData(), SavedData{});
        // A refused path still leaves a record that can be changed in memory; only loading and
        // saving it fail, each with its own message.
        controller->SavedData().lastLevelSeed = 9;
        controller->SaveData();
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Cannot load " +
                                                      PersistentDataUtils::GetFullPersistentPath(dataPath) +
                                                      ": the path leaves the data folder"));
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Cannot save " +
                                                      PersistentDataUtils::GetFullPersistentPath(dataPath) +
                                                      ": the path leaves the data folder"));
    }
    std::string error;
    // The notes are not JSON, so a load that followed the path would have set them aside as
    // unreadable. Unchanged text and a single entry in the folder rule out a move, an overwrite
    // and a stray copy.
    EXPECT_EQ(ReadWholeFile(outside / "notes.txt", error), "the player's own notes");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(outside), std::filesystem::directory_iterator()),
        1);
    // This folder sits beside the temporary one, not inside it, so it is removed here.
    std::filesystem::remove_all(outside);
    // A plain sub-folder is fine.
    std::filesystem::create_directories(PathOf("profiles"));
    auto controller = std::make_unique<SavedDataController>();
    // The "." step stays inside the data folder and resolves to profiles/player.json, so the check
    // must judge where a path ends up and not reject each dot.
    controller->dataPath = "profiles/./player.json";
    controller->SaveData();
    EXPECT_TRUE(std::filesystem::exists(PathOf("profiles") / "player.json"));
}

} // namespace
} // namespace sb
