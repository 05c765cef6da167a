#include "engine/scene/Scene.h"
#include "src/persistence/PersistentDataUtils.h"
#include "src/persistence/SavedDataController.h"
#include "tests/src/persistence/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sb {
namespace {

using Persistence::RecordWriter;

constexpr const char* RecordName = "player.json";

// Stands in for the disk on the writer's thread: records every write, can hold writes until the
// test opens it, and can fail the next ones. Writes that are let through reach the real file.
class TestDisk {
public:
    RecordWriter::WriteFile Writer() {
        return [this](const std::filesystem::path& file, std::string_view bytes, std::string& error) {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            written_.emplace_back(bytes);
            bool ok = false;
            if (failures_ > 0) {
                --failures_;
                error = "no space left on device";
            } else {
                ok = ReplaceFileAtomically(file, bytes, error);
            }
            ++finished_;
            changed_.notify_all();
            return ok;
        };
    }
    void Hold() {
        Set([this] { open_ = false; });
    }
    void Open() {
        Set([this] { open_ = true; });
    }
    void FailNext(int count) {
        Set([&] { failures_ = count; });
    }
    void WaitUntilStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    void WaitUntilFinished(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ >= count; });
    }
    int Started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    template <class F>
    void Set(F&& change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int failures_ = 0;
    int started_ = 0;
    int finished_ = 0;
    std::vector<std::string> written_;
};

class DeferredSaveTest : public testing::DataFolderFixture {
protected:
    DeferredSaveTest() : scene(std::make_unique<Scene>(&clock, "Saves")) {
        holder = scene->CreateObject("Persistence");
        controller = holder->AddComponent<SavedDataController>();
        controller->dataPath = RecordName;
        controller->SetFileWriter(disk.Writer());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceReal(1.0 / 60.0);
            scene->Frame(1.0 / 60.0);
        }
    }
    // Outcomes reach the main thread at its frames, whenever the writer's thread gets to them.
    void StepUntilErrors(std::size_t count) {
        for (int i = 0; i < 2000 && log.Count(LogLevel::ERROR) < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        ASSERT_EQ(log.Count(LogLevel::ERROR), count);
    }
    static std::string TextOf(SavedData data) { return RecordJson::ToText(data); }
    SavedData Seeded(std::int32_t seed) {
        SavedData data;
        data.lastLevelSeed = seed;
        return data;
    }
    // The record the file holds, read as the next launch would.
    std::optional<SavedData> OnDisk() {
        std::string error;
        const std::optional<std::string> text = ReadWholeFile(PathOf(RecordName), error);
        SavedData data;
        if (!text || !PersistentDataUtils::ParseData(*text, data, error))
            return std::nullopt;
        return data;
    }

    TestDisk disk;
    ManualClock clock;
    std::unique_ptr<Scene> scene;
    SceneObject* holder = nullptr;
    SavedDataController* controller = nullptr;
};

TEST_F(DeferredSaveTest, ANewerSnapshotReplacesOneThatIsStillWaiting) {
    controller->SetSavedData(Seeded(1));
    disk.Hold();
    controller->RequestSave();
    disk.WaitUntilStarted(1);
    for (std::int32_t seed : {2, 3, 4}) {
        controller->SavedData().lastLevelSeed = seed;
        controller->RequestSave();
    }
    EXPECT_TRUE(controller->HasUnsavedChanges());
    disk.Open();
    EXPECT_TRUE(controller->Flush());
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{TextOf(Seeded(1)), TextOf(Seeded(4))}));
    EXPECT_EQ(OnDisk(), Seeded(4));
}

// Whatever is under way or waiting when the controller goes, the file ends with the last record.
TEST_F(DeferredSaveTest, TeardownWritesWhatIsPendingAndWaitsForIt) {
    const struct {
        const char* how;
        bool destroyScene; // else the controller is deleted on its own, as outside a scene
    } cases[] = {{"scene teardown", true}, {"controller deleted", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::filesystem::remove(PathOf(RecordName));
        std::unique_ptr<SavedDataController> bare;
        SavedDataController* saved = controller;
        if (!c.destroyScene) {
            bare = std::make_unique<SavedDataController>();
            bare->dataPath = RecordName;
            bare->SetFileWriter(disk.Writer());
            saved = bare.get();
        }
        saved->SetSavedData(Seeded(10));
        disk.Hold();
        saved->RequestSave();
        disk.WaitUntilStarted(static_cast<int>(disk.Written().size()) + 1);
        saved->SavedData().lastLevelSeed = 11;
        saved->RequestSave(); // waiting behind the write under way
        saved->SavedData().lastLevelSeed = 12;
        saved->SetDirty(); // not handed over yet
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            disk.Open();
        });
        if (c.destroyScene)
            scene.reset();
        else
            bare.reset();
        opener.join();
        EXPECT_EQ(OnDisk(), Seeded(12));
        EXPECT_EQ(disk.Written().back(), TextOf(Seeded(12)));
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    }
}

TEST_F(DeferredSaveTest, AFailedWriteIsToldAndRetriedByTheNextSave) {
    controller->SetSavedData(Seeded(5));
    disk.FailNext(1);
    controller->RequestSave();
    StepUntilErrors(1);
    EXPECT_EQ(
        log.Messages(LogLevel::ERROR),
        std::vector<std::string>{"Cannot save " + PathOf(RecordName).string() + ": no space left on device"});
    EXPECT_TRUE(controller->HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(PathOf(RecordName)));
    Step(120);
    EXPECT_EQ(disk.Written().size(), 1u) << "no retry on a timer: the next save retries";

    // The same record again: written, because the last write of it failed.
    controller->RequestSave();
    EXPECT_TRUE(controller->Flush());
    EXPECT_EQ(disk.Written().size(), 2u);
    EXPECT_EQ(OnDisk(), Seeded(5));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);

    // A failure at a flush (teardown's) is also told, and leaves the changes unsaved.
    controller->SavedData().lastLevelSeed = 6;
    controller->SetDirty();
    disk.FailNext(1);
    EXPECT_FALSE(controller->Flush());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2u);
    EXPECT_EQ(OnDisk(), Seeded(5)) << "the old record stays whole";
    EXPECT_TRUE(controller->Flush());
    EXPECT_EQ(OnDisk(), Seeded(6));

    // A failed write still under way when a flush begins is retried by that flush, as one that
    // had already finished is: the result does not depend on the writer's pace.
    for (bool heldUntilFlush : {false, true}) {
        SCOPED_TRACE(heldUntilFlush ? "under way" : "finished");
        controller->SavedData().lastLevelSeed = heldUntilFlush ? 8 : 7;
        disk.FailNext(1);
        if (heldUntilFlush)
            disk.Hold();
        const int started = disk.Started();
        controller->RequestSave();
        if (heldUntilFlush) {
            disk.WaitUntilStarted(started + 1);
            std::thread opener([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                disk.Open();
            });
            EXPECT_TRUE(controller->Flush());
            opener.join();
        } else {
            StepUntilErrors(log.Count(LogLevel::ERROR) + 1);
            EXPECT_TRUE(controller->HasUnsavedChanges());
            EXPECT_TRUE(controller->Flush());
        }
        EXPECT_EQ(OnDisk(), Seeded(heldUntilFlush ? 8 : 7));
    }
}

// The writer's thread logs nothing: its outcomes wait for the thread that submitted.
TEST_F(DeferredSaveTest, TheWriterKeepsItsOutcomesForTheMainThread) {
    std::vector<std::filesystem::path> files;
    {
        RecordWriter writer([&](const std::filesystem::path& file, std::string_view, std::string& error) {
            files.push_back(file); // only the writer's thread touches it until the join
            error = "read-only file system";
            return file.filename() == "b.json";
        });
        EXPECT_TRUE(writer.Idle());
        EXPECT_EQ(writer.Submit(PathOf("a.json"), "1"), 1u);
        EXPECT_EQ(writer.Submit(PathOf("b.json"), "2"), 2u);
        writer.Wait();
        EXPECT_TRUE(writer.Idle());
        EXPECT_EQ(log.Count(LogLevel::ERROR) + log.Count(LogLevel::WARNING), 0u);
        const std::vector<RecordWriter::Outcome> outcomes = writer.TakeOutcomes();
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes[0].ticket, 1u);
        EXPECT_FALSE(outcomes[0].ok);
        EXPECT_EQ(outcomes[0].error, "read-only file system");
        EXPECT_EQ(outcomes[1].ticket, 2u);
        EXPECT_TRUE(outcomes[1].ok);
        EXPECT_TRUE(writer.TakeOutcomes().empty());
        // Handed over and not waited for: the writer's end still writes it.
        writer.Submit(PathOf("c.json"), "3");
    }
    EXPECT_EQ(files,
              (std::vector<std::filesystem::path>{PathOf("a.json"), PathOf("b.json"), PathOf("c.json")}));
}

TEST_F(DeferredSaveTest, DirtyChangesAreWrittenAtMostOncePerIntervalAndNoneIsLeftBehind) {
    controller->SetSavedData(Seeded(0));
    Step();
    ASSERT_EQ(controller->HandedOverCount(), 1u);
    // A counter that changes every frame for three seconds, as a burst of shots does.
    for (int frame = 1; frame <= 180; ++frame) {
        controller->SavedData().achievements.states = {{"balls", frame}};
        controller->SetDirty();
        Step();
    }
    // The last change reaches the file within the interval without any further save.
    Step(static_cast<int>(60 * SavedDataController::DirtyWriteInterval) + 1);
    const std::uint64_t handedOver = controller->HandedOverCount() - 1;
    EXPECT_GE(handedOver, 3u);
    EXPECT_LE(handedOver, 4u);
    controller->Flush();
    EXPECT_EQ(controller->HandedOverCount() - 1, handedOver) << "nothing was left for the flush";
    EXPECT_LE(disk.Written().size(), handedOver + 1) << "a write replaced is never done";
    ASSERT_TRUE(OnDisk());
    EXPECT_EQ(OnDisk()->achievements.states, (std::vector<AchievementState>{{"balls", 180}}));
}

TEST_F(DeferredSaveTest, TheFileHoldsAWholeRecordWhileWritesGoOn) {
    controller->SetFileWriter({}); // the real atomic replace
    SavedData data;
    for (int i = 0; i < 40; ++i)
        data.achievements.states.push_back({"achievement_" + std::to_string(i), i});
    controller->SetSavedData(data);
    for (std::int32_t seed = 1; seed <= 300; ++seed) {
        controller->SavedData().lastLevelSeed = seed;
        controller->RequestSave();
        if (std::filesystem::exists(PathOf(RecordName))) {
            const std::optional<SavedData> seen = OnDisk();
            ASSERT_TRUE(seen) << "a torn record after " << seed << " saves";
            EXPECT_LE(seen->lastLevelSeed, seed);
        }
    }
    EXPECT_TRUE(controller->Flush());
    EXPECT_EQ(OnDisk(), controller->SavedData());
    EXPECT_TRUE(FilesStartingWith(AtomicTemporaryPrefix(PathOf(RecordName))).empty());
}

TEST_F(DeferredSaveTest, AnUnchangedRecordIsNotRewrittenButSaveDataAlwaysWrites) {
    controller->SavedData(); // the first launch writes the initial record
    controller->Flush();
    ASSERT_EQ(disk.Written().size(), 1u);
    controller->RequestSave();
    controller->SetDirty();
    Step(120);
    controller->Flush();
    EXPECT_EQ(disk.Written().size(), 1u);
    controller->SaveData();
    EXPECT_EQ(disk.Written().size(), 2u);

    // A record loaded from its file needs no write until it changes.
    scene.reset();
    auto reloaded = std::make_unique<SavedDataController>();
    reloaded->dataPath = RecordName;
    reloaded->SetFileWriter(disk.Writer());
    reloaded->SavedData();
    reloaded->RequestSave();
    reloaded->Flush();
    EXPECT_EQ(disk.Written().size(), 2u);
}

TEST_F(DeferredSaveTest, ARecordKeptInMemoryReadsAndWritesNothing) {
    Persistence::ScopedRecordStorage memory(Persistence::RecordStorage::MEMORY);
    WriteText(RecordName, R"({"lastLevelSeed":77})");
    auto saved = std::make_unique<SavedDataController>();
    saved->dataPath = RecordName;
    saved->SetFileWriter(disk.Writer());
    EXPECT_TRUE(saved->InMemory());
    int updates = 0;
    saved->onStoredPlayerDataUpdated.AddListener([&] { ++updates; });
    EXPECT_EQ(saved->SavedData(), SavedData{}) << "the file is not read";
    saved->SavedData().lastLevelSeed = 3;
    saved->RequestSave();
    saved->SaveData();
    saved->SetDirty();
    EXPECT_TRUE(saved->Flush());
    saved.reset();
    EXPECT_EQ(updates, 4) << "listeners still hear of every save";
    EXPECT_TRUE(disk.Written().empty());
    EXPECT_EQ(ReadText(RecordName), R"({"lastLevelSeed":77})");
    EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{});
}

} // namespace
} // namespace sb
